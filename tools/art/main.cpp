// Draws every interface picture into the resource folder, and the contact sheet beside it. With SEASON_DIR,
// also writes each season pack's pictures under SEASON_DIR/<season>/ at the path of the picture they replace,
// for the pack builder.
// Usage: quimpa_art RESOURCE_DIR CONTACT_SHEET_PATH [SEASON_DIR]

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "draw.h"
#include "sheets.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: " << argv[0] << " RESOURCE_DIR CONTACT_SHEET_PATH [SEASON_DIR]\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::vector<art::Canvas> canvases;
    canvases.reserve(art::sheets().size());
    std::vector<art::Drawn_sheet> drawn;
    for (const art::Sheet& sheet : art::sheets()) {
        const art::Canvas& canvas = canvases.emplace_back(sheet.picture.width, sheet.picture.height);
        sheet.draw(canvas.cr());
        const std::filesystem::path file = out / sheet.picture.path;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS || !canvas.write_png(file.string())) {
            std::cerr << "cannot draw or write " << file << '\n';
            return 1;
        }
        drawn.push_back({sheet.picture, &canvas});
        if (argc != 4) continue;
        for (const art::playground::Seasonal& seasonal : art::playground::by_season) {
            if (seasonal.picture.path != sheet.picture.path) continue;
            const std::filesystem::path packed =
                std::filesystem::path(argv[3]) / seasonal.season / seasonal.base.path;
            std::filesystem::create_directories(packed.parent_path(), error);
            if (!canvas.write_png(packed.string())) {
                std::cerr << "cannot write " << packed << '\n';
                return 1;
            }
        }
    }
    if (!art::write_contact_sheet(drawn, argv[2])) {
        std::cerr << "cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}

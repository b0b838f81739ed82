/*
 * Looks resources up across the mounted packs and one folder on disk. Reading and existence checks
 * validate the path, ask pack_with for the newest pack that holds it, and turn to the folder when
 * no pack does. Listing merges the sources instead of choosing one, since each can add names to
 * the same folder.
 */
#include "engine/resources/resource_tree.h"

#include <set>
#include <system_error>

#include "engine/os/file.h"
#include "engine/resources/resource_path.h"

namespace fs = std::filesystem;

Resource_tree::Resource_tree(fs::path base_folder) : base_folder_(std::move(base_folder)) {}

void Resource_tree::mount(Resource_pack pack) {
    packs_.push_back(std::move(pack));
}

Status Resource_tree::mount_file(const fs::path& pack_file, const Pack_limits& limits) {
    Result<Resource_pack> pack = Resource_pack::open_file(pack_file, limits);
    if (!pack) return Status::failure(pack.error(), pack.message());
    mount(pack.take());
    return Status::success();
}

// Walks backwards so the latest mounted pack wins. The result points into packs_, so a later mount
// can invalidate it.
const Resource_pack* Resource_tree::pack_with(std::string_view path) const {
    for (auto pack = packs_.rbegin(); pack != packs_.rend(); ++pack) {
        if (pack->find(path) != nullptr) return &*pack;
    }
    return nullptr;
}

bool Resource_tree::exists(std::string_view path) const {
    if (!check_resource_path(path)) return false;
    if (pack_with(path) != nullptr) return true;
    std::error_code ignored;
    return fs::is_regular_file(base_folder_ / path, ignored);
}

Result<std::string> Resource_tree::read(std::string_view path, size_t max_size) const {
    // Must come before the path is joined to the base folder: joining an absolute path would
    // replace the base, and ".." would climb out of it.
    if (const Status valid = check_resource_path(path); !valid) return {valid.error, valid.message};
    // A pack that has the path settles the result: its read error is returned, with no second try
    // in the folder.
    if (const Resource_pack* pack = pack_with(path)) return pack->read(path, max_size);
    return read_file(base_folder_ / path, max_size);
}

Result<std::vector<std::string>> Resource_tree::list(std::string_view folder) const {
    if (!folder.empty()) {
        if (const Status valid = check_resource_path(folder); !valid) return {valid.error, valid.message};
    }
    // The added slash keeps "ui" from matching "uix/a.png". The root's empty prefix matches every
    // entry.
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::set<std::string> names;
    bool found = false;

    std::error_code error;
    const fs::path on_disk = base_folder_ / folder;
    if (fs::is_directory(on_disk, error)) {
        found = true;
        for (const auto& item : fs::directory_iterator(on_disk, error)) {
            std::error_code ignored;
            const std::string name = item.path().filename().string();
            if (item.is_directory(ignored)) {
                names.insert(name + "/");
            } else if (item.is_regular_file(ignored)) {
                names.insert(name);
            }
        }
    }
    for (const Resource_pack& pack : packs_) {
        const auto& entries = pack.entries();
        // The map is sorted by path, so the entries sharing the prefix form one run that starts
        // here.
        for (auto entry = entries.lower_bound(prefix);
             entry != entries.end() && entry->first.starts_with(prefix); ++entry) {
            found = true;
            const std::string_view rest = std::string_view(entry->first).substr(prefix.size());
            const size_t slash = rest.find('/');
            // Cuts after the first slash: under "ui/", the entry "ui/menu/a.png" gives "menu/" and
            // "ui/b.png" gives "b.png". The set drops repeats.
            names.insert(std::string(slash == std::string_view::npos ? rest : rest.substr(0, slash + 1)));
        }
    }
    if (!found) return {Error::ERR_FILE_NOT_FOUND, "no resource folder \"" + std::string(folder) + "\""};
    return std::vector<std::string>(names.begin(), names.end());
}

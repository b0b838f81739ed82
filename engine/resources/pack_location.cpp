#include "engine/resources/pack_location.h"

std::filesystem::path resource_pack_file(const Pack_location& where, std::string_view name) {
    if (where.release && !where.mobile) {
        const std::string file =
            "quimpa-" + std::string(name) + "-resource-pack" + std::string(RESOURCE_PACK_EXTENSION);
        // Joined as a path, so a folder given without its final separator works too.
        if (where.pack_path.empty()) return where.resource_dir / file;
        return std::filesystem::path(where.pack_path) / file;
    }
    return where.resource_dir / DEVELOPMENT_PACK_FOLDER /
           (std::string(name) + std::string(RESOURCE_PACK_EXTENSION));
}

// Resource pack files of any shape, as a modified or damaged game folder would hold them. Input: the pack.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/resources/resource_pack.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resource_tree.h"

namespace {

constexpr size_t MAX_READ = 1 << 20;

// Whatever reads back whole builds into a pack that reads back the same.
void check_rebuild(const std::vector<Pack_file>& files) {
    Result<std::string> bytes = build_pack(files);
    if (!bytes) std::abort();
    const Result<Resource_pack> again = Resource_pack::open_memory(bytes.take());
    if (!again || again.value().entries().size() != files.size()) std::abort();
    for (const Pack_file& file : files) {
        const Result<std::string> read = again.value().read(file.path, file.contents.size());
        if (!read || read.value() != file.contents) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Pack_limits limits{.max_entries = 256, .max_path_length = 256, .max_entry_size = MAX_READ};
    Result<Resource_pack> pack = Resource_pack::open_memory(std::string(data, data + size), limits);
    if (!pack) return 0;
    std::vector<Pack_file> readable;
    for (const auto& [path, entry] : pack.value().entries()) {
        if (!check_resource_path(path)) std::abort();  // the index lets no unsound path through
        Result<std::string> read = pack.value().read(path, MAX_READ);
        if (!read) continue;
        if (read.value().size() != entry.size) std::abort();
        readable.push_back({path, read.take()});
    }
    check_rebuild(readable);

    Resource_tree tree("/nonexistent-resource-folder");
    tree.mount(pack.take());
    (void)tree.list("");
    return 0;
}

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/resource_pack.h"

// The game's resources as one tree of files: a folder on disk, with resource packs mounted on top. A file
// of a pack stands in for the folder's file of the same path, and a later pack for an earlier one.
// Paths are relative and '/'-separated (see check_resource_path). Reads may come from several threads at
// once; mounting may not run beside them.
class Resource_tree {
  public:
    explicit Resource_tree(std::filesystem::path base_folder);

    void mount(Resource_pack pack);
    // A pack that cannot be opened or whose index is unsound is not mounted.
    Status mount_file(const std::filesystem::path& pack_file, const Pack_limits& limits = {});
    const std::vector<Resource_pack>& packs() const { return packs_; }

    bool exists(std::string_view path) const;  // a file, not a folder
    // The whole file from the last pack that has it, else from the folder. ERR_INVALID_PARAMETER for a path
    // that is not a resource path; otherwise the errors of read_file and Resource_pack::read.
    Result<std::string> read(std::string_view path, size_t max_size) const;
    // The names directly inside a folder ("" is the root) in the folder and every pack, each once, sorted;
    // folders end in '/'. ERR_FILE_NOT_FOUND when neither the folder nor any pack has that folder.
    Result<std::vector<std::string>> list(std::string_view folder) const;

  private:
    const Resource_pack* pack_with(std::string_view path) const;

    std::filesystem::path base_folder_;
    std::vector<Resource_pack> packs_;  // mount order
};

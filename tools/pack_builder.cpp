// Builds a resource pack from a folder: every file below it, under its path relative to the folder.
//   quimpa_pack_builder <source folder> <pack file>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "engine/os/file.h"
#include "engine/resources/resource_pack.h"

namespace fs = std::filesystem;

namespace {

Result<std::vector<Pack_file>> collect(const fs::path& source) {
    std::vector<Pack_file> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(source, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        Result<std::string> contents = read_file(it->path());
        if (!contents) return {contents.error(), contents.message()};
        files.push_back({fs::relative(it->path(), source).generic_string(), contents.take()});
    }
    if (error)
        return {Error::ERR_FILE_CANT_READ, "cannot walk \"" + source.string() + "\": " + error.message()};
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <source folder> <pack file>\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path target = argv[2];
    Result<std::vector<Pack_file>> files = collect(source);
    Result<std::string> pack =
        files ? build_pack(files.take()) : Result<std::string>(files.error(), files.message());
    Status written =
        pack ? ensure_directory(target.parent_path()) : Status::failure(pack.error(), pack.message());
    if (written) written = write_file_atomic(target, pack.value());
    if (!written) {
        std::cerr << "cannot build \"" << target.string() << "\": " << written.message << "\n";
        return 1;
    }
    return 0;
}

// Builds a resource pack from a folder: every file below it, under its path relative to the folder. Further
// folders (the generated art of the season) add their files the same way; a path found again takes the later
// folder's file.
//   quimpa_pack_builder <source folder> <pack file> [<further source folder>...]
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/os/file.h"
#include "engine/resources/resource_pack.h"

namespace fs = std::filesystem;

namespace {

Status collect(const fs::path& source, std::map<std::string, std::string>& files) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(source, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        Result<std::string> contents = read_file(it->path());
        if (!contents) return Status::failure(contents.error(), contents.message());
        files[fs::relative(it->path(), source).generic_string()] = contents.take();
    }
    if (error)
        return Status::failure(Error::ERR_FILE_CANT_READ,
                               "cannot walk \"" + source.string() + "\": " + error.message());
    return Status::success();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <source folder> <pack file> [<further source folder>...]\n";
        return 2;
    }
    const fs::path target = argv[2];
    std::map<std::string, std::string> found;
    Status collected = collect(argv[1], found);
    for (int i = 3; collected && i < argc; ++i)
        collected = collect(argv[i], found);
    std::vector<Pack_file> files;
    for (auto& [path, contents] : found)
        files.push_back({path, std::move(contents)});
    Result<std::string> pack =
        collected ? build_pack(std::move(files)) : Result<std::string>(collected.error, collected.message);
    Status written =
        pack ? ensure_directory(target.parent_path()) : Status::failure(pack.error(), pack.message());
    if (written) written = write_file_atomic(target, pack.value());
    if (!written) {
        std::cerr << "cannot build \"" << target.string() << "\": " << written.message << "\n";
        return 1;
    }
    return 0;
}

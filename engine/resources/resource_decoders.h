#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/decoded_resource.h"

class Resource_tree;

// Bytes of a file into its resource; may run on a loader thread, so it touches nothing shared.
using Resource_decoder = std::function<Result<Decoded_resource>(std::string bytes, std::string_view path)>;
// Runs on the main thread when a load is taken: where pixels become textures.
using Resource_finisher =
    std::function<Result<Decoded_resource>(Decoded_resource decoded, std::string_view path)>;

struct Resource_codec {
    Resource_decoder decode;   // empty: the file's bytes as a std::string
    Resource_finisher finish;  // empty: kept as decoded
};

// The largest file a load reads.
inline constexpr size_t MAX_RESOURCE_FILE_SIZE = size_t{256} << 20;

// How each kind of file is decoded, by the extension of its name (".ogg", matched without regard to case).
// Filled on the main thread; each load takes its own copy of what it needs when it is requested.
class Decoder_registry {
  public:
    void add(std::string_view extension, Resource_decoder decode);  // replaces an earlier decoder
    void set_finisher(std::string_view extension, Resource_finisher finish);
    Resource_codec codec_for(std::string_view path) const;

    // ".ogg" for "a/b.OGG"; "" without an extension.
    static std::string extension_of(std::string_view path);

  private:
    std::map<std::string, Resource_codec, std::less<>> codecs_;
};

// The resources of one load, by path.
struct Loaded_files {
    std::map<std::string, Decoded_resource, std::less<>> files;

    const Decoded_resource* find(std::string_view path) const;
    template <class T>
    const T* get(std::string_view path) const {
        const Decoded_resource* found = find(path);
        return found ? found->get<T>() : nullptr;
    }
};

// A load's files with the codecs chosen when it was requested.
using Load_plan = std::vector<std::pair<std::string, Resource_codec>>;

Load_plan plan_load(const Decoder_registry& decoders, const std::vector<std::string>& paths);
// The part that may run off the main thread. The first file that cannot be read or decoded fails the load.
Result<Loaded_files> read_and_decode(const Resource_tree& tree, const Load_plan& plan);
// The main thread's part, once the files are read.
Result<Loaded_files> finish_load(Result<Loaded_files> read, const Load_plan& plan);
// Both parts at once, on the caller's thread.
Result<Loaded_files> load_now(const Resource_tree& tree, const Decoder_registry& decoders,
                              const std::vector<std::string>& paths);

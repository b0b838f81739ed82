/*
 * Maps file extensions to codecs and runs a load in three steps. plan_load() copies the codecs out
 * of the registry, read_and_decode() turns each file into a resource, and finish_load() passes the
 * results through their finishers. The steps share only the plan, so the middle one can run on
 * another thread without touching the registry. An error ends its step at once and carries the
 * path in its message.
 */
#include "engine/resources/resource_decoders.h"

#include <cctype>

#include "engine/resources/resource_tree.h"

namespace {

std::string lower_case(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// "ogg", ".ogg" and ".OGG" name the same files.
std::string registered_extension(std::string_view extension) {
    const std::string lowered = lower_case(extension);
    return lowered.starts_with('.') ? lowered : "." + lowered;
}

}  // namespace

// Only the last path component counts, so "a.b/c" has no extension and "a/x.tar.gz" has ".gz". A
// name whose only dot comes first, such as ".ogg", has none either.
std::string Decoder_registry::extension_of(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return lower_case(name.substr(dot));
}

void Decoder_registry::add(std::string_view extension, Resource_decoder decode) {
    // operator[] makes the codec if it is new, so add() and set_finisher() may come in either
    // order and leave each other's half alone.
    codecs_[registered_extension(extension)].decode = std::move(decode);
}

void Decoder_registry::set_finisher(std::string_view extension, Resource_finisher finish) {
    codecs_[registered_extension(extension)].finish = std::move(finish);
}

Resource_codec Decoder_registry::codec_for(std::string_view path) const {
    const std::string extension = extension_of(path);
    if (extension.empty()) return {};
    const auto found = codecs_.find(extension);
    return found == codecs_.end() ? Resource_codec{} : found->second;
}

// The pointer goes into the map, so it lasts no longer than this Loaded_files and its entry.
const Decoded_resource* Loaded_files::find(std::string_view path) const {
    const auto found = files.find(path);
    return found == files.end() ? nullptr : &found->second;
}

Load_plan plan_load(const Decoder_registry& decoders, const std::vector<std::string>& paths) {
    Load_plan plan;
    plan.reserve(paths.size());
    for (const std::string& path : paths)
        plan.emplace_back(path, decoders.codec_for(path));
    return plan;
}

Result<Loaded_files> read_and_decode(const Resource_tree& tree, const Load_plan& plan) {
    Loaded_files loaded;
    for (const auto& [path, codec] : plan) {
        Result<std::string> bytes = tree.read(path, MAX_RESOURCE_FILE_SIZE);
        if (!bytes) return {bytes.error(), path + ": " + bytes.message()};
        // No decoder, as for an unknown extension: the bytes themselves become the resource.
        if (!codec.decode) {
            loaded.files[path] = Decoded_resource::make(bytes.take());
            continue;
        }
        Result<Decoded_resource> decoded = codec.decode(bytes.take(), path);
        if (!decoded) return {decoded.error(), path + ": " + decoded.message()};
        loaded.files[path] = decoded.take();
    }
    return loaded;
}

// Takes the plan that `read` was made from; a failed read passes through unchanged and no finisher
// runs.
Result<Loaded_files> finish_load(Result<Loaded_files> read, const Load_plan& plan) {
    if (!read) return read;
    Loaded_files loaded = read.take();
    for (const auto& [path, codec] : plan) {
        if (!codec.finish) continue;
        // Already there, since a successful read stored one resource for each path in the plan.
        // The finished one replaces it in place.
        Decoded_resource& resource = loaded.files[path];
        Result<Decoded_resource> finished = codec.finish(std::move(resource), path);
        if (!finished) return {finished.error(), path + ": " + finished.message()};
        resource = finished.take();
    }
    return loaded;
}

Result<Loaded_files> load_now(const Resource_tree& tree, const Decoder_registry& decoders,
                              const std::vector<std::string>& paths) {
    const Load_plan plan = plan_load(decoders, paths);
    return finish_load(read_and_decode(tree, plan), plan);
}

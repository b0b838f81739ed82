/*
 * Decides whether a string may name a resource and words the refusal. Checks on the whole string
 * run first, then a walk over its '/'-separated parts, and the first rule broken picks the
 * message.
 */
#include "engine/resources/resource_path.h"

#include <string>

namespace {

Status refuse(std::string_view path, const char* why) {
    std::string shown;
    for (const char c : path)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return Status::failure(Error::ERR_INVALID_PARAMETER, "resource path \"" + shown + "\" " + why);
}

}  // namespace

Status check_resource_path(std::string_view path) {
    if (path.empty()) return refuse(path, "is empty");
    if (path.find('\0') != std::string_view::npos) return refuse(path, "holds a NUL character");
    if (path.find('\\') != std::string_view::npos) return refuse(path, "holds a backslash");
    if (path.front() == '/') return refuse(path, "is absolute");
    size_t start = 0;
    // The `<=` lets the walk reach the empty part after a trailing slash: for "a/" start becomes
    // 2, the size, and the empty part found there is refused.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..") return refuse(path, "climbs out with \"..\"");
        if (part.empty() || part == ".") return refuse(path, "has an empty or \".\" part");
        start = slash + 1;
    }
    return Status::success();
}

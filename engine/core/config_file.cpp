/*
 * Keeps sections of key=value pairs in insertion order and reads and writes them as text. Each
 * ordered vector has a name index holding positions into it, and the two must change together.
 * load() replaces the contents and moves a file it cannot use aside; if that fails too, the path
 * is marked as protected and save() refuses to overwrite it. That mark lives only in this object,
 * so loading and saving have to go through the same one.
 */
#include "engine/core/config_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "engine/os/file.h"

namespace fs = std::filesystem;

namespace {

// Keys need more escaping than section names, as they are ended by '=' and can be mistaken for a
// header or comment.
enum class Name_kind { SECTION, KEY };

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Stripping '\r' as well lets files with CRLF line endings parse. The result is a view into the
// caller's text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (is_blank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Any name survives the line-based layout: characters that would change a line's meaning become %XX.
std::string escape_name(std::string_view name, Name_kind kind) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up are not taken for control characters; UTF-8 names
        // pass through unchanged.
        const auto c = static_cast<unsigned char>(name[i]);
        const bool at_edge = i == 0 || i + 1 == name.size();
        // Spaces at either edge would be lost to trimmed() on reading. '%' has to be escaped too,
        // or a name that contains "%41" would come back as "A".
        bool escape = c == '%' || c < 0x20 || c == 0x7f || (at_edge && c == ' ');
        // The key "a=b" is written as "a%3Db". A ']' in a section name needs no escape, because
        // the parser takes only the last character of the line as the closing bracket.
        if (kind == Name_kind::KEY)
            escape = escape || c == '=' || (i == 0 && (c == '[' || c == ';' || c == '#'));
        if (escape) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape_name(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both hex digits must be there: "%3D" passes with i = 0 and size 3, while "%3" fails. On
        // failure out holds only part of the name.
        if (i + 2 >= text.size()) return false;
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return false;
        // "%3D" gives 3 * 16 + 13 = 61, which is '='.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Same file under another spelling (symlink, hard link); std::filesystem::equivalent gives up on pipes.
bool same_file(const fs::path& a, const fs::path& b) {
    // Compares device and inode numbers after following symlinks. If either path cannot be
    // examined, the answer is false.
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Makes the path absolute and resolves "." and ".." by text alone, so it also works for a file
// that doesn't exist. Symlinks are left as they are.
fs::path comparable(const fs::path& file) {
    std::error_code ignored;
    fs::path absolute = fs::absolute(file, ignored);
    return (absolute.empty() ? file : absolute).lexically_normal();
}

// Removes a named entry from an ordered vector and its name index, keeping both in step.
template <class Entries, class Index>
void erase_indexed(Entries& entries, Index& index, std::string_view name) {
    const auto it = index.find(name);
    if (it == index.end()) return;
    const size_t position = it->second;
    index.erase(it);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the erased one have moved down by one. With a, b, c at 0, 1, 2, erasing b
    // must change c's position to 1, or lookups would hit the wrong entry.
    for (auto& [other, at] : index) {
        if (at > position) --at;
    }
}

}  // namespace

// The pointer leads into the values vector, so a later set() or erase() on this section can
// invalidate it.
const Variant* ConfigFile::Section::find(std::string_view key) const {
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : &values[it->second].second;
}

void ConfigFile::Section::set(std::string_view key, Variant value) {
    if (const auto it = keys.find(key); it != keys.end()) {
        // An existing key keeps its place, so changing a value does not reorder the saved file.
        values[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will get, so the index is updated
    // first.
    keys.emplace(std::string(key), values.size());
    values.emplace_back(std::string(key), std::move(value));
}

void ConfigFile::Section::erase(std::string_view key) {
    erase_indexed(values, keys, key);
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    const auto it = section_index_.find(name);
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

ConfigFile::Section* ConfigFile::find_section(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).find_section(name));
}

bool ConfigFile::has_section(std::string_view section) const {
    return find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
    const Section* found = find_section(section);
    return found != nullptr && found->find(key) != nullptr;
}

Variant ConfigFile::get_value(std::string_view section, std::string_view key, const Variant& fallback) const {
    if (const Section* found = find_section(section)) {
        if (const Variant* value = found->find(key)) return *value;
    }
    return fallback;
}

void ConfigFile::set_value(std::string_view section, std::string_view key, Variant value) {
    // Storing null means removing the key, so a null value never enters through here, and the
    // section goes too if that was its last key.
    if (value.is_null()) {
        erase_section_key(section, key);
        return;
    }
    Section* found = find_section(section);
    if (found == nullptr) {
        section_index_.emplace(std::string(section), sections_.size());
        // Adding a section may move the others in memory, so pointers from an earlier
        // find_section() can go stale here.
        found = &sections_.emplace_back(Section{std::string(section), {}, {}});
    }
    found->set(key, std::move(value));
}

void ConfigFile::erase_section(std::string_view section) {
    erase_indexed(sections_, section_index_, section);
}

void ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
    Section* found = find_section(section);
    if (found == nullptr) return;
    found->erase(key);
    // A section disappears with its last key, so has_section() and get_sections() don't report
    // empty ones.
    if (found->values.empty()) erase_section(section);
}

std::vector<std::string> ConfigFile::get_sections() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> ConfigFile::get_section_keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* found = find_section(section)) {
        for (const auto& pair : found->values)
            keys.push_back(pair.first);
    }
    return keys;
}

void ConfigFile::clear() {
    sections_.clear();
    section_index_.clear();
}

bool ConfigFile::empty() const {
    return sections_.empty();
}

std::string ConfigFile::encode_text() const {
    std::string out;
    for (const Section& section : sections_) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += escape_name(section.name, Name_kind::SECTION);
        out += "]\n";
        // Each value takes one line, because parse_text() splits on newlines before it looks at
        // values; the storage text must therefore contain no raw newline.
        for (const auto& [key, value] : section.values) {
            out += escape_name(key, Name_kind::KEY);
            out += '=';
            out += value.to_storage_text();
            out += '\n';
        }
    }
    return out;
}

Result<ConfigFile> ConfigFile::parse_text(std::string_view text) {
    // A byte order mark left by some editors.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    ConfigFile config;
    std::string section;
    bool in_section = false;
    std::string key;
    size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline is still parsed; the remaining text then becomes empty and
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto fail = [&](const std::string& why) {
            return Result<ConfigFile>(Error::ERR_PARSE_ERROR,
                                      "line " + std::to_string(line_number) + ": " + why);
        };

        // Comments and blank lines are not stored, so loading and then saving a file drops them.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']') return fail("a section header must end with ']'");
            if (!unescape_name(line.substr(1, line.size() - 2), section))
                return fail("bad %-escape in section name");
            // The header only sets the name for the lines that follow. The section itself appears
            // with its first value, so an empty one is not kept, and a repeated header adds to the
            // earlier section.
            in_section = true;
            continue;
        }
        if (!in_section) return fail("a value before any [section]");
        // Splits at the first '=', so a value may contain more of them, while one inside a key
        // must be written as %3D.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("expected key=value");
        // Trimming comes before unescaping, so spaces written as %20 at the edges of a key
        // survive.
        if (!unescape_name(trimmed(line.substr(0, equals)), key)) return fail("bad %-escape in key");
        Result<Variant> value = Variant::parse_storage_text(line.substr(equals + 1));
        if (!value.ok()) return fail("value of \"" + key + "\": " + value.message());
        // A key repeated within a section takes the later value, and a null value removes the
        // earlier one.
        config.set_value(section, key, value.take());
    }
    return config;
}

bool ConfigFile::is_protected(const fs::path& file) const {
    const fs::path wanted = comparable(file);
    for (const fs::path& kept : protected_files_) {
        // The text comparison works even when the file cannot be examined; same_file() catches
        // links that reach it under another name.
        if (kept == wanted || same_file(kept, wanted)) return true;
    }
    return false;
}

void ConfigFile::set_protected(const fs::path& file, bool protect) {
    const fs::path wanted = comparable(file);
    // Erasing first keeps a path from being listed twice, however often loading fails.
    std::erase(protected_files_, wanted);
    if (protect) protected_files_.push_back(wanted);
}

ConfigFile::Load_report ConfigFile::load(const fs::path& file, int64_t now_unix) {
    // Emptied up front, so every outcome but LOADED leaves no sections behind.
    clear();
    Result<std::string> contents = read_file(file, MAX_FILE_SIZE);
    // With nothing at this path there is nothing to overwrite, so an earlier protection is lifted.
    if (contents.error() == Error::ERR_FILE_NOT_FOUND) {
        set_protected(file, false);
        return {Load_outcome::MISSING, {}, {}};
    }
    std::string problem;
    if (contents.ok()) {
        Result<ConfigFile> parsed = parse_text(contents.value());
        if (parsed.ok()) {
            // Only the sections and their index are taken over. Assigning the whole parsed object
            // would also replace protected_files_ with its empty list and forget other protected
            // paths.
            sections_ = std::move(parsed.value().sections_);
            section_index_ = std::move(parsed.value().section_index_);
            set_protected(file, false);
            return {Load_outcome::LOADED, {}, {}};
        }
        problem = "cannot parse \"" + file.string() + "\": " + parsed.message();
    } else {
        problem = contents.message();
    }

    Result<fs::path> moved = move_aside(file, now_unix);
    if (moved.ok()) {
        set_protected(file, false);
        return {Load_outcome::SET_ASIDE, moved.value(),
                problem + "; starting afresh, the old file was kept as \"" + moved.value().string() + "\""};
    }
    // The unusable file is still in place, so this makes save() refuse the path until a later
    // load() finds it missing, reads it or moves it aside.
    set_protected(file, true);
    return {Load_outcome::UNREADABLE,
            {},
            problem + "; it could not be moved aside either (" + moved.message() +
                "), so it will not be overwritten"};
}

Status ConfigFile::save(const fs::path& file, const File_ops& ops) const {
    // Checked before anything touches the disk, so a refused save does not even create the
    // directory.
    if (is_protected(file)) {
        return Status::failure(
            Error::ERR_FILE_CANT_WRITE,
            "not saving over \"" + file.string() +
                "\": it could not be read or moved aside, and may hold data worth keeping");
    }
    // A bare file name has no parent path, so there is no directory to create.
    if (file.has_parent_path()) {
        if (Status made = ensure_directory(file.parent_path()); !made) {
            return Status::failure(made.error, "cannot save \"" + file.string() + "\": " + made.message);
        }
    }
    return write_file_atomic(file, encode_text(), ops);
}

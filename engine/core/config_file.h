#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"
#include "engine/os/file.h"

// Settings and small saves as "[section]" headers followed by "key=value" lines, values in the Variant
// storage text form. Sections and keys keep the order they were first set in, and are indexed by name so
// that a large file loads in time proportional to its size. Nothing touches the disk until save(), so a
// fresh ConfigFile can stand in for a file that does not exist yet.
class ConfigFile {
  public:
    // Settings and saves are small; a larger file is not ours and is set aside unread.
    static constexpr size_t MAX_FILE_SIZE = 64 * 1024 * 1024;

    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    Variant get_value(std::string_view section, std::string_view key, const Variant& fallback = {}) const;
    // A null value erases the key, and the section with it once empty.
    void set_value(std::string_view section, std::string_view key, Variant value);
    void erase_section(std::string_view section);
    void erase_section_key(std::string_view section, std::string_view key);
    std::vector<std::string> get_sections() const;
    std::vector<std::string> get_section_keys(std::string_view section) const;
    void clear();
    bool empty() const;

    std::string encode_text() const;
    static Result<ConfigFile> parse_text(std::string_view text);

    enum class Load_outcome {
        LOADED,      // read and parsed
        MISSING,     // no file yet: start empty, nothing to report
        SET_ASIDE,   // unreadable or unparsable: renamed to set_aside_as, start empty, report message
        UNREADABLE,  // unusable and could not be renamed either: start empty, and save() will not overwrite
                     // it
    };
    struct Load_report {
        Load_outcome outcome = Load_outcome::MISSING;
        std::filesystem::path set_aside_as;
        std::string message;  // for the log; empty when LOADED or MISSING
    };
    // Replaces the contents with the file's. now_unix names the set-aside copy.
    Load_report load(const std::filesystem::path& file, int64_t now_unix);
    // Atomic, creating the parent folder when needed. On failure the values stay as they are in memory.
    // A symbolic link is kept: its target is what gets replaced.
    Status save(const std::filesystem::path& file, const File_ops& ops = system_file_ops()) const;

  private:
    struct Name_hash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Positions into a vector, so that copies of a ConfigFile stay valid without fixing anything up.
    using Index = std::unordered_map<std::string, size_t, Name_hash, std::equal_to<>>;

    struct Section {
        std::string name;
        std::vector<std::pair<std::string, Variant>> values;
        Index keys;

        const Variant* find(std::string_view key) const;
        void set(std::string_view key, Variant value);
        void erase(std::string_view key);
    };

    const Section* find_section(std::string_view name) const;
    Section* find_section(std::string_view name);
    bool is_protected(const std::filesystem::path& file) const;
    void set_protected(const std::filesystem::path& file, bool protect);

    std::vector<Section> sections_;
    Index section_index_;
    // Files that load() found unusable and could not move aside: they may hold the player's only copy.
    std::vector<std::filesystem::path> protected_files_;
};

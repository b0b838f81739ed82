#pragma once

// Shared by the file tests: a fresh folder per test and environment variables put back afterwards.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

class Test_folder {
  public:
    Test_folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Test_folder() {
        if (path_.empty()) return;
        std::error_code ignored;
        // A test may have taken permissions away; give them back so everything can go.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    Test_folder(const Test_folder&) = delete;
    Test_folder& operator=(const Test_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names directly inside a folder, to catch leftovers such as temporary files.
    static std::set<std::string> entries(const std::filesystem::path& folder) {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::set<std::string> entries() const { return entries(path_); }

    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

  private:
    std::filesystem::path path_;
};

// Sets or unsets one environment variable for the life of the object.
class Scoped_environment {
  public:
    Scoped_environment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = ::getenv(name_.c_str())) old_ = old;
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ~Scoped_environment() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    Scoped_environment(const Scoped_environment&) = delete;
    Scoped_environment& operator=(const Scoped_environment&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Root ignores permission bits, so tests that rely on them check first.
inline bool permissions_are_enforced(const std::filesystem::path& read_only_folder) {
    const std::filesystem::path probe = read_only_folder / "probe";
    std::ofstream out(probe);
    if (!out) return true;
    out.close();
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return false;
}

// Makes writes beyond `bytes` fail with EFBIG, which works even for root (unlike permissions).
class File_size_limit {
  public:
    explicit File_size_limit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_limit_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~File_size_limit() {
        ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        ::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_limit_{};
    sighandler_t old_handler_ = SIG_DFL;
};

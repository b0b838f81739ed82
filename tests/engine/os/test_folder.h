#pragma once

// Shared by the file tests: a fresh folder per test and environment variables put back afterwards.

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Root ignores permission bits. So that tests of them run in CI, which runs as root, the body runs in a
// child process that has become "nobody" and owns the folder's files (a mode of 0 still locks out their
// owner); the text it returns comes back. As an ordinary user it simply runs here. nullopt when no
// process without privileges could be made.
inline std::optional<std::string> run_unprivileged(const std::filesystem::path& folder,
                                                   const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    constexpr uid_t NOBODY = 65534;
    std::error_code ignored;
    if (::lchown(folder.c_str(), NOBODY, NOBODY) != 0) return std::nullopt;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (::lchown(it->path().c_str(), NOBODY, NOBODY) != 0) return std::nullopt;
    }
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipe_ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
            ::setresuid(NOBODY, NOBODY, NOBODY) != 0) {
            ::_exit(2);
        }
        const std::string answer = body();
        const bool sent =
            ::write(pipe_ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

// A tmpfs of a few kilobytes mounted on a fresh folder, to fill a disk for real. Needs root; mounted()
// says whether it worked.
class Small_tmpfs {
  public:
    Small_tmpfs(const std::filesystem::path& where, size_t kilobytes) : path_(where) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Small_tmpfs() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    Small_tmpfs(const Small_tmpfs&) = delete;
    Small_tmpfs& operator=(const Small_tmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

    // Takes every free byte, so that the next write fails for want of room.
    void fill() const {
        std::ofstream out(path_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
        out.clear();
        for (int i = 0; i < 4096 && out.put('f'); ++i)
            out.flush();
    }

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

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

/*
 * Exercises the file helpers on real files: reading, atomic replacement, setting damaged files
 * aside and making folders. Most tests prepare a temporary folder, call one helper, then check
 * both its result and the exact set of names left in the folder, since a leftover temporary file
 * is as much a failure as wrong contents. Failures are provoked by odd paths, permissions, a size
 * limit, a small full disk, or by replacing single system calls through File_ops.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <functional>

#include "engine/os/os.h"
#include "tests/engine/os/test_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new instance and with it a folder of its own, which is why tests can compare
// complete listings. The ASSERT in SetUp keeps the test body from running when no folder could be
// made.
class File_test : public ::testing::Test {
  protected:
    Test_folder folder;
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
};

}  // namespace

TEST_F(File_test, ReadFileTellsMissingFromUnreadable) {
    Test_folder::write(folder / "plain", "x");
    fs::create_directory(folder / "a_folder");
    struct Case {
        const char* what;
        fs::path path;
        Error expected;
    };
    // The third case is the subtle one: the system reports a path below a regular file with a
    // different code than a missing file, yet callers are to see the same ERR_FILE_NOT_FOUND. A
    // folder does exist, so it counts as unreadable.
    const std::vector<Case> cases = {
        {"missing file", folder / "nothing", Error::ERR_FILE_NOT_FOUND},
        {"missing parent folder", folder / "no_such" / "file", Error::ERR_FILE_NOT_FOUND},
        {"parent is a regular file", folder / "plain" / "file", Error::ERR_FILE_NOT_FOUND},
        {"a folder", folder / "a_folder", Error::ERR_FILE_CANT_READ},
    };
    for (const Case& c : cases) {
        Result<std::string> result = read_file(c.path);
        EXPECT_EQ(result.error(), c.expected) << c.what << ": " << result.message();
        EXPECT_FALSE(result.message().empty()) << c.what;
    }
}

TEST_F(File_test, ReadFileWithoutPermissionIsUnreadable) {
    const fs::path file = folder / "secret";
    Test_folder::write(file, "x");
    fs::permissions(file, fs::perms::none);
    // A privileged user may read a file whatever its permission bits say, so the read has to run
    // without privileges. Its result comes back as text, hence the error code is turned into a
    // number and compared as a string.
    const std::optional<std::string> error = run_unprivileged(
        folder.path(), [&] { return std::to_string(static_cast<int>(read_file(file).error())); });
    ASSERT_TRUE(error) << "could not run without privileges";
    EXPECT_EQ(*error, std::to_string(static_cast<int>(Error::ERR_FILE_CANT_READ)));
}

TEST_F(File_test, ReadFileReturnsEveryByte) {
    // Larger than one read, with NULs and bytes that are not text.
    std::string bytes;
    // 7919 is odd, so its multiples pass through all 256 byte values before repeating: 0, 239, 222
    // and so on. The largest product, about 1.58 billion, still fits in an int.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>((i * 7919) & 0xff));
    Test_folder::write(folder / "blob", bytes);
    Test_folder::write(folder / "empty", "");

    Result<std::string> blob = read_file(folder / "blob");
    ASSERT_TRUE(blob.ok()) << blob.message();
    EXPECT_EQ(blob.value(), bytes);
    // An empty file is a success with an empty string, which callers can tell from a failed read.
    Result<std::string> empty = read_file(folder / "empty");
    ASSERT_TRUE(empty.ok()) << empty.message();
    EXPECT_EQ(empty.value(), "");
}

TEST_F(File_test, ReadFileRefusesMoreThanItsLimit) {
    Test_folder::write(folder / "big", std::string(200 * 1024, 'x'));
    // A file over the limit is an error, not a shortened result: 204800 bytes against a limit of
    // 102400 is refused, and a limit of exactly 204800 lets it through.
    EXPECT_EQ(read_file(folder / "big", 100 * 1024).error(), Error::ERR_FILE_CANT_READ);
    EXPECT_EQ(read_file(folder / "big", 200 * 1024).value().size(), 200u * 1024u)
        << "the limit itself is allowed";
}

TEST_F(File_test, WriteFileAtomicReplacesAndLeavesNothingBehind) {
    const fs::path file = folder / "settings.cfg";
    ASSERT_TRUE(write_file_atomic(file, "first"));
    // The length is given because a plain literal would end at the NUL after 6 characters; 15
    // covers "second", the NUL and "with nul".
    ASSERT_TRUE(write_file_atomic(file, std::string("second\0with nul", 15)));
    EXPECT_EQ(Test_folder::read(file), std::string("second\0with nul", 15));
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.cfg"});
}

TEST_F(File_test, WriteFileAtomicKeepsPermissionsOfTheReplacedFile) {
    const fs::path file = folder / "private";
    Test_folder::write(file, "old");
    // The write puts a new file in the old one's place, and a new file gets default permissions.
    // Without carrying the old ones over, a file private to its owner could become readable by
    // others after a save.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_atomic(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(File_test, FailedWriteLeavesOldContentsAndNoTemporaryFile) {
    struct Case {
        const char* what;
        fs::path target;
        // Run in the loop right before its case, so that the listing taken afterwards includes
        // what it made.
        std::function<void()> prepare;
        fs::path untouched;  // what must still hold its old bytes afterwards
        fs::path folder;     // where no temporary file may be left
    };
    const fs::path old_file = folder / "old.cfg";
    const fs::path dir_target = folder / "is_a_folder";
    // The first target cannot be replaced because a file cannot be renamed over a folder. The
    // second lies below a regular file, so there is no folder in which even a temporary file could
    // be created.
    const std::vector<Case> cases = {
        {"target is a non-empty folder", dir_target,
         [&] {
             fs::create_directory(dir_target);
             Test_folder::write(dir_target / "inside", "old");
         },
         dir_target / "inside", folder.path()},
        {"parent is a regular file", old_file / "child", [&] { Test_folder::write(old_file, "old"); },
         old_file, folder.path()},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Taken after prepare, so files from the earlier case are in both listings and do not
        // matter.
        const auto before = Test_folder::entries(c.folder);
        Status status = write_file_atomic(c.target, "new contents");
        EXPECT_FALSE(status.ok()) << c.what;
        EXPECT_FALSE(status.message.empty()) << c.what;
        EXPECT_EQ(Test_folder::read(c.untouched), "old") << c.what;
        EXPECT_EQ(Test_folder::entries(c.folder), before) << c.what;
    }
}

TEST_F(File_test, WriteCutShortByFullDiskKeepsOldFile) {
    const fs::path file = folder / "save.dat";
    Test_folder::write(file, "old contents");
    Status status;
    {
        // The limit is meant for the write alone, so it lives in a scope of its own and status is
        // declared outside. 100000 bytes cannot fit under 1024, so the write stops partway.
        File_size_limit limit(1024);
        status = write_file_atomic(file, std::string(100000, 'n'));
    }
    EXPECT_EQ(status.error, Error::ERR_FILE_CANT_WRITE);
    EXPECT_NE(status.message.find("save.dat"), std::string::npos) << status.message;
    EXPECT_EQ(Test_folder::read(file), "old contents");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"save.dat"});
}

TEST_F(File_test, WriteIntoReadOnlyFolderFails) {
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    Test_folder::write(locked / "file", "old");
    // Without write permission on the folder no entry can be created or renamed in it, so an
    // atomic replacement cannot even start. Read and execute stay, so the contents can still be
    // checked.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<std::string> error = run_unprivileged(folder.path(), [&] {
        return std::to_string(static_cast<int>(write_file_atomic(locked / "file", "new").error));
    });
    ASSERT_TRUE(error) << "could not run without privileges";
    EXPECT_EQ(*error, std::to_string(static_cast<int>(Error::ERR_FILE_CANT_WRITE)));
    EXPECT_EQ(Test_folder::read(locked / "file"), "old");
    EXPECT_EQ(Test_folder::entries(locked), std::set<std::string>{"file"});
}

TEST_F(File_test, MoveAsideNumbersCopiesAndKeepsBytes) {
    const fs::path file = folder / "settings.cfg";
    // The stamp is passed in, so names are predictable, and using the same one three times forces
    // a clash: the first copy has no number and the next ones get -2 and -3.
    const std::vector<std::string> expected_names = {
        "settings.cfg.corrupt-1700000000",
        "settings.cfg.corrupt-1700000000-2",
        "settings.cfg.corrupt-1700000000-3",
    };
    for (size_t i = 0; i < expected_names.size(); ++i) {
        const std::string bytes = "garbage " + std::to_string(i) + std::string("\0\xff", 2);
        // Written again in each round, because the move before it took the file away.
        Test_folder::write(file, bytes);
        Result<fs::path> moved = move_aside(file, 1700000000);
        ASSERT_TRUE(moved.ok()) << moved.message();
        EXPECT_EQ(moved.value(), folder / expected_names[i]);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Test_folder::read(moved.value()), bytes);
    }
    // Earlier copies were not overwritten by later ones.
    EXPECT_EQ(Test_folder::read(folder / expected_names[0]), "garbage 0" + std::string("\0\xff", 2));
}

TEST_F(File_test, CopyAsideKeepsTheFileAndNeverOverwritesAnEarlierCopy) {
    const fs::path file = folder / "save.cfg";
    // Unlike a move, the copy leaves the original in place. The second round has other bytes, so
    // an overwritten first copy would show up as "second" below.
    for (const char* bytes : {"first", "second"}) {
        Test_folder::write(file, bytes);
        Result<fs::path> copied = copy_aside(file, 1700000000);
        ASSERT_TRUE(copied.ok()) << copied.message();
        EXPECT_EQ(Test_folder::read(copied.value()), bytes);
        EXPECT_EQ(Test_folder::read(file), bytes);
    }
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"save.cfg", "save.cfg.corrupt-1700000000",
                                                       "save.cfg.corrupt-1700000000-2"}));
    EXPECT_EQ(Test_folder::read(folder / "save.cfg.corrupt-1700000000"), "first");
    EXPECT_EQ(copy_aside(folder / "nothing", 5).error(), Error::ERR_FILE_NOT_FOUND);
}

TEST_F(File_test, MoveAsideRefusesWhatIsNotAFile) {
    fs::create_directory(folder / "a_folder");
    EXPECT_EQ(move_aside(folder / "nothing", 5).error(), Error::ERR_FILE_NOT_FOUND);
    // A folder is refused and keeps its name; the listing shows that nothing was renamed.
    EXPECT_FALSE(move_aside(folder / "a_folder", 5).ok());
    EXPECT_TRUE(fs::is_directory(folder / "a_folder"));
    EXPECT_EQ(folder.entries(), std::set<std::string>{"a_folder"});
}

TEST_F(File_test, EnsureDirectory) {
    // None of the three levels exists, so the parents have to be created too.
    const fs::path nested = folder / "a" / "b" / "c";
    EXPECT_TRUE(ensure_directory(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(ensure_directory(nested)) << "already there is fine";

    Test_folder::write(folder / "plain", "x");
    // A regular file in the way, at the path itself or above it, is an error and must not be
    // removed to make room.
    EXPECT_FALSE(ensure_directory(folder / "plain"));
    EXPECT_FALSE(ensure_directory(folder / "plain" / "below"));
    EXPECT_EQ(Test_folder::read(folder / "plain"), "x");
}

namespace {

// A process id that no process has any more.
pid_t finished_process() {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent, which could print test output twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now. Without that it would remain as a zombie, its id would
    // still be taken, and a check for a running process would find it.
    return child;
}

}  // namespace

TEST_F(File_test, SaveRemovesWhatInterruptedSavesOfThatFileLeft) {
    const fs::path file = folder / "settings.cfg";
    // Saves cut short before the rename, as a crash or a kill would leave them.
    File_ops crashing = system_file_ops();
    crashing.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    crashing.unlink = [](const char*) { return 0; };
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(write_file_atomic(file, "lost", crashing).ok());
    // Three leftovers mean that each attempt picked a new name and that settings.cfg itself was
    // never created.
    ASSERT_EQ(folder.entries().size(), 3u);

    const std::string dead = std::to_string(finished_process());
    const std::string alive = std::to_string(::getppid());  // another copy of the game, mid-save
    // Names that look close but must stay: one belongs to a running process, one to another file,
    // and two do not fit the pattern of a process id followed by two numbers. With a dead id, -1-0
    // fits and -1-0-extra does not.
    const std::set<std::string> kept = {
        ".settings.cfg.tmp-" + alive + "-7-0",
        ".other.cfg.tmp-" + dead + "-1-0",  // another file's: its own next save clears it
        ".settings.cfg.tmp-notours",
        ".settings.cfg.tmp-" + dead + "-1-0-extra",
    };
    for (const std::string& name : kept)
        Test_folder::write(folder / name, "x");
    // The one planted file that must go: right file name, complete pattern, dead process.
    Test_folder::write(folder / (".settings.cfg.tmp-" + dead + "-123-0"), "stale");
    // Its name fits as well, but it is a folder, and the cleanup leaves folders alone.
    fs::create_directory(folder / (".settings.cfg.tmp-" + dead + "-9-0"));

    // This save uses the real calls, so it also clears the three leftovers above, though the
    // process that made them, this one, is still running.
    ASSERT_TRUE(write_file_atomic(file, "saved"));
    std::set<std::string> expected = kept;
    expected.insert({"settings.cfg", ".settings.cfg.tmp-" + dead + "-9-0"});
    EXPECT_EQ(folder.entries(), expected) << "only stale temporary files of settings.cfg go";
    EXPECT_EQ(Test_folder::read(file), "saved");
}

TEST_F(File_test, FailingSystemCallsAreReportedAndKeepTheFileWhole) {
    struct Case {
        const char* what;
        bool fail_write, fail_file_sync, fail_folder_sync;
        int error;
        bool ok;
        const char* contents;  // of the file afterwards
        const char* said;      // in the message
    };
    // The folder is flushed after the rename, so a failure there is reported while the file
    // already holds "new"; earlier failures leave "old". EINVAL from that flush means folders
    // cannot be synced here, and the save still counts as done.
    const std::vector<Case> cases = {
        {"disk full while writing", true, false, false, ENOSPC, false, "old", "write failed"},
        {"temporary file cannot be flushed", false, true, false, EIO, false, "old", "flush to disk failed"},
        {"folder cannot be flushed", false, false, true, EIO, false, "new", "folder"},
        {"folder syncing unsupported", false, false, true, EINVAL, true, "new", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "settings.cfg";
        Test_folder::write(file, "old");
        File_ops ops = system_file_ops();
        // The real call, unless this step is the one made to fail.
        const auto proceed = [&c](bool failing) {
            if (failing) errno = c.error;
            return !failing;
        };
        ops.write = [&](int fd, const void* data, size_t size) -> ssize_t {
            return proceed(c.fail_write) ? ::write(fd, data, size) : -1;
        };
        // Files and folders are flushed through the same call, so the descriptor's type decides
        // which flag applies. The type is looked up first, so fstat cannot disturb the errno set
        // by proceed.
        ops.fsync = [&](int fd) {
            struct stat info {};
            ::fstat(fd, &info);
            return proceed(S_ISDIR(info.st_mode) ? c.fail_folder_sync : c.fail_file_sync) ? ::fsync(fd) : -1;
        };
        const Status status = write_file_atomic(file, "new", ops);
        EXPECT_EQ(status.ok(), c.ok) << status.message;
        if (!c.ok) {
            EXPECT_EQ(status.error, Error::ERR_FILE_CANT_WRITE);
            EXPECT_NE(status.message.find(c.said), std::string::npos) << status.message;
            EXPECT_NE(status.message.find(std::strerror(c.error)), std::string::npos) << status.message;
        }
        EXPECT_EQ(Test_folder::read(file), c.contents);
        // No temporary file may remain in any case, including the one where the rename had already
        // happened.
        EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.cfg"});
    }
}

TEST_F(File_test, FullDiskKeepsOldFile) {
    Small_tmpfs disk(folder / "disk", 64);
    // Mounting usually needs privileges, so a machine that refuses it skips the test instead of
    // failing it.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here; the failing writer case covers it";
    const fs::path file = disk.path() / "save.cfg";
    // Saved before the disk is filled, so there is an old version to lose. After fill() the 131072
    // new bytes find no room, and the error comes from the system itself, not from a replaced
    // call.
    ASSERT_TRUE(write_file_atomic(file, "old contents"));
    disk.fill();
    const Status status = write_file_atomic(file, std::string(128 * 1024, 'n'));
    EXPECT_EQ(status.error, Error::ERR_FILE_CANT_WRITE);
    EXPECT_NE(status.message.find(std::strerror(ENOSPC)), std::string::npos) << status.message;
    EXPECT_EQ(Test_folder::read(file), "old contents");
    EXPECT_EQ(Test_folder::entries(disk.path()), (std::set<std::string>{"filler", "save.cfg"}));
}

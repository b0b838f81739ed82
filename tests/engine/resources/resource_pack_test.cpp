/*
 * Tests the pack builder and the reader against each other, then feeds the reader packs spoiled on
 * purpose. Faults that the header and index reveal must make opening fail as a whole. Faults that
 * show only when data is read must fail that one entry and leave its neighbour readable. The
 * spoiled packs come from Raw_pack, since build_pack refuses bad paths itself.
 */
#include "engine/resources/resource_pack.h"

#include <gtest/gtest.h>

#include <functional>

#include "raw_pack.h"
#include "tests/engine/os/test_folder.h"

namespace {

constexpr uint64_t HUGE_SIZE = uint64_t{1} << 41;  // asking ASan for this much would abort the test

// Small limits, so that a reader trusting a declared number would show it.
constexpr Pack_limits SMALL_LIMITS{.max_entries = 8, .max_path_length = 64, .max_entry_size = 4096};

// Encoding comes after the change, so fields that spoil leaves unset still fit the rest: a longer
// path, say, also gives a larger index size and later offsets.
std::string spoiled(const std::function<void(Raw_pack&)>& spoil) {
    Raw_pack pack = good_raw_pack();
    spoil(pack);
    return pack.encode();
}

TEST(ResourcePackTest, BuiltPackRoundTrips) {
    // Raw bytes with a NUL, an empty file and one that compresses well, given out of path order.
    const std::vector<Pack_file> files = {
        {"z/last.bin", std::string("\0\x01\xff", 3)}, {"empty", ""}, {"a/b/c.txt", std::string(10000, 'x')}};
    Result<std::string> bytes = build_pack(files);
    ASSERT_TRUE(bytes) << bytes.message();
    EXPECT_EQ(build_pack({files[2], files[0], files[1]}).value(), bytes.value()) << "order must not matter";

    Result<Resource_pack> pack = Resource_pack::open_memory(bytes.take());
    ASSERT_TRUE(pack) << pack.message();
    std::vector<std::string> paths;
    for (const auto& [path, entry] : pack.value().entries())
        paths.push_back(path);
    EXPECT_EQ(paths, (std::vector<std::string>{"a/b/c.txt", "empty", "z/last.bin"}));
    for (const Pack_file& file : files) {
        // The limit equals the size, so a file of exactly the allowed length must pass, even with
        // a limit of 0.
        Result<std::string> read = pack.value().read(file.path, file.contents.size());
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(read.value(), file.contents) << file.path;
    }
    EXPECT_LT(pack.value().find("a/b/c.txt")->stored_size, 100u) << "entries are compressed";
    EXPECT_EQ(pack.value().read("missing", 100).error(), Error::ERR_FILE_NOT_FOUND);
}

TEST(ResourcePackTest, BuilderRefusesWhatTheReaderWould) {
    for (const std::string& path :
         std::vector<std::string>{"../x", "/abs", "a\\b", std::string("a\0b", 3), "a//b", ""}) {
        EXPECT_FALSE(build_pack({{path, "x"}})) << path;
    }
    EXPECT_EQ(build_pack({{"same", "1"}, {"same", "2"}}).error(), Error::ERR_ALREADY_EXISTS);
}

TEST(ResourcePackTest, PackFileIsReadFromDisk) {
    Test_folder folder;
    Test_folder::write(folder / "p.pck", good_raw_pack().encode());
    Result<Resource_pack> pack = Resource_pack::open_file(folder / "p.pck");
    ASSERT_TRUE(pack) << pack.message();
    EXPECT_EQ(pack.value().read("folder/b.txt", 1000).value(), std::string(300, 'b') + "end");

    EXPECT_EQ(Resource_pack::open_file(folder / "none.pck").error(), Error::ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(Resource_pack::open_file(folder.path()));
    // A pack cut short after mounting fails its reads rather than reading past the end.
    Test_folder::write(folder / "p.pck", good_raw_pack().encode().substr(0, 80));
    // Byte 80 falls inside the index, which takes 77 bytes behind the header, so no stored data is
    // left. The pack was opened before the cut, and the read fails because it goes back to the
    // file.
    EXPECT_EQ(pack.value().read("folder/b.txt", 1000).error(), Error::ERR_FILE_CORRUPT);
}

TEST(ResourcePackTest, HostilePacksAreRefusedWhole) {
    const std::string good = good_raw_pack().encode();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message_part;
    };
    // The good index has 77 bytes, while three entries need at least 3 * 30 = 90, so a count of 3
    // does not fit it. An offset of 4 points at bytes before the data. With an offset of 2^64 - 1,
    // adding a stored size of, say, 7 wraps round to 6, which a plain sum would take for a place
    // inside the pack.
    const std::vector<Case> cases = {
        {"empty file", "", "too short for a header"},
        {"truncated header", good.substr(0, 10), "too short for a header"},
        {"truncated index", good.substr(0, 30), "index runs past the end"},
        {"bad magic", spoiled([](Raw_pack& p) { p.magic = "QPAX"; }), "not a resource pack"},
        {"unknown version", spoiled([](Raw_pack& p) { p.version = 2; }), "version 2"},
        {"huge index count", spoiled([](Raw_pack& p) { p.count = 0xffffffff; }), "more than the 8"},
        {"count beyond index", spoiled([](Raw_pack& p) { p.count = 3; }), "too short for its 3 files"},
        {"huge index size", spoiled([](Raw_pack& p) { p.index_size = 0xffffffff; }), "runs past the end"},
        {"entry cut short", spoiled([](Raw_pack& p) {
             // Length 5, the name x.txt and 24 of the 28 bytes that must follow. At 77 + 31 = 108
             // bytes the index is past the minimum of 90 for three files, so the fault shows only
             // in the third entry, number 2 counted from zero.
             p.index_tail = std::string("\x05\0x.txt", 7) + std::string(24, '\0');
             p.count = 3;
         }),
         "index entry 2 is cut short"},
        {"index larger than its files", spoiled([](Raw_pack& p) {
             // With paths of at most 64 bytes an entry fills at most 94, so three fill 282, and
             // this index has 477.
             p.index_tail = std::string(400, '\0');
             p.count = 3;
         }),
         "larger than its 3 files can fill"},
        {"bytes after index", spoiled([](Raw_pack& p) { p.index_tail = "x"; }), "after its last file"},
        {"path too long", spoiled([](Raw_pack& p) { p.entries[0].path = std::string(65, 'a'); }),
         "cut short"},
        {"offset past the end", spoiled([](Raw_pack& p) { p.entries[1].offset = 100000; }),
         "outside the pack"},
        {"offset in the index", spoiled([](Raw_pack& p) { p.entries[0].offset = 4; }), "outside the pack"},
        {"huge offset", spoiled([](Raw_pack& p) { p.entries[0].offset = ~uint64_t{0}; }), "outside the pack"},
        {"stored past the end", spoiled([](Raw_pack& p) { p.entries[1].stored_size = 1000; }),
         "outside the pack"},
        {"huge stored size", spoiled([](Raw_pack& p) { p.entries[0].stored_size = HUGE_SIZE; }),
         "outside the pack"},
        {"huge size", spoiled([](Raw_pack& p) { p.entries[0].size = HUGE_SIZE; }), "more than the 4096"},
        {"size no stream reaches", spoiled([](Raw_pack& p) {
             // DEFLATE expands at most about 1032 to 1, so two bytes cannot become 4000. The size
             // stays under the limit of 4096 to keep that check from answering first.
             p.entries[0].stream = std::string("\x03\0", 2);
             p.entries[0].size = 4000;
         }),
         "no DEFLATE stream"},
        {"stored far over size", spoiled([](Raw_pack& p) { p.entries[0].stream = std::string(200, 'z'); }),
         "no DEFLATE stream"},
        {"climbing path", spoiled([](Raw_pack& p) { p.entries[0].path = "../x"; }), "\"..\""},
        {"inner climbing path", spoiled([](Raw_pack& p) { p.entries[0].path = "a/../../x"; }), "\"..\""},
        {"absolute path", spoiled([](Raw_pack& p) { p.entries[0].path = "/etc/x"; }), "absolute"},
        {"backslash", spoiled([](Raw_pack& p) { p.entries[0].path = "a\\b"; }), "backslash"},
        {"NUL", spoiled([](Raw_pack& p) { p.entries[0].path = std::string("a\0b", 3); }), "NUL"},
        {"empty path", spoiled([](Raw_pack& p) { p.entries[0].path = ""; }), "is empty"},
        {"empty part", spoiled([](Raw_pack& p) { p.entries[0].path = "a//b"; }), "empty or \".\""},
        {"dot part", spoiled([](Raw_pack& p) { p.entries[0].path = "./a"; }), "empty or \".\""},
        {"duplicate path", spoiled([](Raw_pack& p) { p.entries[1].path = "a.txt"; }), "twice"},
    };
    for (const Case& c : cases) {
        const Result<Resource_pack> pack = Resource_pack::open_memory(c.bytes, SMALL_LIMITS);
        EXPECT_EQ(pack.error(), Error::ERR_FILE_CORRUPT) << c.name;
        // The error code is the same for all cases, so only the message shows that the intended
        // check refused the pack.
        EXPECT_NE(pack.message().find(c.message_part), std::string::npos) << c.name << ": " << pack.message();
    }
    // Opened under the same limits, so the refusals above come from the spoiling and not from the
    // limits.
    ASSERT_TRUE(Resource_pack::open_memory(good, SMALL_LIMITS)) << "the unspoiled pack is fine";
}

TEST(ResourcePackTest, BadEntryFailsOnlyItsOwnRead) {
    struct Case {
        const char* name;
        std::function<void(Raw_entry&)> spoil;
        Error error;
        const char* message_part;
    };
    // These must all get past opening, as their sizes stay plausible: 302 or 304 declared for 303
    // bytes, or a 5-byte stream that could still expand to 303. The last pack is not damaged at
    // all: 1001 bytes is under the entry limit of 4096 but over the 1000 that the read allows,
    // hence ERR_FILE_CANT_READ.
    const std::vector<Case> cases = {
        {"bad CRC", [](Raw_entry& e) { e.crc32 = crc32_of(e.contents) ^ 1; }, Error::ERR_FILE_CORRUPT,
         "checksum"},
        {"size one short", [](Raw_entry& e) { e.size = e.contents.size() - 1; }, Error::ERR_FILE_CORRUPT,
         "past its declared size"},
        {"size one over", [](Raw_entry& e) { e.size = e.contents.size() + 1; }, Error::ERR_FILE_CORRUPT,
         "short of its declared size"},
        {"not DEFLATE", [](Raw_entry& e) { e.stream = std::string(20, '\xff'); }, Error::ERR_FILE_CORRUPT,
         "not a complete DEFLATE stream"},
        {"stream cut short", [](Raw_entry& e) { e.stream = deflate_raw(e.contents).substr(0, 5); },
         Error::ERR_FILE_CORRUPT, "not a complete DEFLATE stream"},
        {"data after stream", [](Raw_entry& e) { e.stream = deflate_raw(e.contents) + "junk"; },
         Error::ERR_FILE_CORRUPT, "runs on"},
        {"larger than asked", [](Raw_entry& e) { e.contents = std::string(1001, 'c'); },
         Error::ERR_FILE_CANT_READ, "larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        Raw_pack raw = good_raw_pack();
        c.spoil(raw.entries[1]);
        const Result<Resource_pack> pack = Resource_pack::open_memory(raw.encode(), SMALL_LIMITS);
        ASSERT_TRUE(pack) << c.name << ": " << pack.message();
        const Result<std::string> read = pack.value().read("folder/b.txt", 1000);
        EXPECT_EQ(read.error(), c.error) << c.name;
        EXPECT_NE(read.message().find(c.message_part), std::string::npos) << c.name << ": " << read.message();
        // Read after the failure, to show that a failed read leaves the open pack usable.
        EXPECT_EQ(pack.value().read("a.txt", 100).value(), "first") << c.name;
    }
}

}  // namespace

/*
 * Exercises loading from a folder tree through two loaders that share a ticket interface: one
 * decodes on other threads, the other ends loads when the test says so. A request returns a
 * ticket, status reports on it, and take hands over the files and uses the ticket up. The fixture
 * supplies a temporary folder and a decoder for .up files that upper-cases text, fails on empty
 * input and counts its calls off the main thread.
 */
#include "engine/resources/resource_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/resources/manual_loader.h"
#include "engine/resources/resource_tree.h"
#include "tests/engine/os/test_folder.h"

namespace {

// A type of its own, so that a decoded file can be told from the plain std::string an undecoded
// one gives.
struct Upper_text {
    std::string text;
};

class ResourceLoaderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(base / "ui/menu");
        Test_folder::write(base / "ui/menu/title.txt", "title");
        Test_folder::write(base / "ui/menu/words.up", "shout");
        Test_folder::write(base / "ui/menu/bad.up", "");
        // Registered in capitals and without a dot, yet the tests expect it to serve both .up and
        // .UP files.
        decoders.add("UP", [this](std::string bytes, std::string_view) -> Result<Decoded_resource> {
            // Counts decodes, not distinct threads. It is atomic because several loader threads
            // may get here at once.
            decoder_threads.fetch_add(std::this_thread::get_id() == main_thread ? 0 : 1);
            if (bytes.empty()) return {Error::ERR_FILE_CORRUPT, "nothing to shout"};
            for (char& c : bytes)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return Decoded_resource::make(Upper_text{bytes});
        });
    }

    // Has to stand before tree, which is built from its path: members are initialised in the order
    // they are declared.
    Test_folder base;
    Resource_tree tree{base.path()};
    Decoder_registry decoders;
    const std::thread::id main_thread = std::this_thread::get_id();
    std::atomic<int> decoder_threads = 0;
};

TEST_F(ResourceLoaderTest, ExtensionsChooseTheDecoder) {
    struct Case {
        const char* path;
        const char* extension;
        bool decoded;
    };
    // A dot counts only inside the file name and not at its start, so ui/.up and ui.up/menu have
    // no extension.
    const Case cases[] = {
        {"ui/menu/words.up", ".up", true},
        {"ui/menu/WORDS.UP", ".up", true},
        {"ui/menu/title.txt", ".txt", false},
        {"ui/menu/up", "", false},
        {"ui/.up", "", false},
        {"ui.up/menu", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decoder_registry::extension_of(c.path), c.extension) << c.path;
        EXPECT_EQ(static_cast<bool>(decoders.codec_for(c.path).decode), c.decoded) << c.path;
    }
}

TEST_F(ResourceLoaderTest, ThreadedLoadDecodesOffTheMainThreadAndFinishesOnIt) {
    // A default id matches no running thread, so the check below also fails if the finisher was
    // not called.
    std::thread::id finisher_thread;
    decoders.set_finisher(".up", [&](Decoded_resource decoded, std::string_view) -> Result<Decoded_resource> {
        finisher_thread = std::this_thread::get_id();
        return Decoded_resource::make(Upper_text{decoded.get<Upper_text>()->text + "!"});
    });
    Threaded_loader loader(tree, decoders);
    const Load_ticket ticket = loader.request({"ui/menu/title.txt", "ui/menu/words.up"});
    Result<Loaded_files> loaded = loader.take(ticket);
    ASSERT_TRUE(loaded) << loaded.message();
    EXPECT_EQ(*loaded.value().get<std::string>("ui/menu/title.txt"), "title");
    EXPECT_EQ(loaded.value().get<Upper_text>("ui/menu/words.up")->text, "SHOUT!");
    EXPECT_EQ(loaded.value().get<std::string>("ui/menu/words.up"), nullptr) << "only as the type it holds";
    EXPECT_EQ(decoder_threads.load(), 1);
    EXPECT_EQ(finisher_thread, main_thread);
    EXPECT_EQ(loader.status(ticket), Load_state::FAILED) << "a taken ticket is spent";
    EXPECT_EQ(loader.take(ticket).error(), Error::ERR_DOES_NOT_EXIST);
}

TEST_F(ResourceLoaderTest, ThreadedLoadFailsOnTheFirstBadFile) {
    Threaded_loader loader(tree, decoders);
    // The text in named shows which failure was reported: a path for files that cannot be read,
    // the decoder's own message for one it rejects. In the first case title.txt is fine, but one
    // bad file fails the whole load.
    const struct {
        std::vector<std::string> paths;
        const char* named;
    } cases[] = {{{"ui/menu/title.txt", "ui/menu/missing.txt"}, "ui/menu/missing.txt"},
                 {{"ui/menu/bad.up"}, "nothing to shout"},
                 {{"../outside.txt"}, "../outside.txt"}};
    for (const auto& c : cases) {
        const Load_ticket ticket = loader.request(c.paths);
        // Without this wait the status could still be RUNNING.
        loader.wait_idle();
        EXPECT_EQ(loader.status(ticket), Load_state::FAILED) << c.named;
        const Result<Loaded_files> loaded = loader.take(ticket);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.message().find(c.named), std::string::npos) << loaded.message();
    }
}

TEST_F(ResourceLoaderTest, ManyLoadsAtOnceEachGetTheirOwnFiles) {
    for (int i = 0; i < 40; ++i)
        Test_folder::write(base / ("file" + std::to_string(i) + ".txt"), std::to_string(i));
    Threaded_loader loader(tree, decoders, 4);
    // Each load has a numbered file of its own next to a shared one, so mixed-up results show in
    // the text.
    std::vector<Load_ticket> tickets;
    for (int i = 0; i < 40; ++i)
        tickets.push_back(loader.request({"file" + std::to_string(i) + ".txt", "ui/menu/words.up"}));
    // Dropped loads still run to their end without disturbing the others.
    for (size_t i = 0; i < tickets.size(); i += 3)
        loader.drop(tickets[i]);
    for (size_t i = 0; i < tickets.size(); ++i) {
        if (i % 3 == 0) continue;
        Result<Loaded_files> loaded = loader.take(tickets[i]);
        ASSERT_TRUE(loaded) << loaded.message();
        EXPECT_EQ(*loaded.value().get<std::string>("file" + std::to_string(i) + ".txt"), std::to_string(i));
    }
    // Dropped loads may still be decoding. The count of 40 is one for each request, the 14 dropped
    // ones included, so words.up is decoded afresh each time.
    loader.wait_idle();
    EXPECT_EQ(decoder_threads.load(), 40);
}

TEST_F(ResourceLoaderTest, WaitIdleLetsThePackBeMountedBetweenLoads) {
    Threaded_loader loader(tree, decoders);
    const Load_ticket before = loader.request({"ui/menu/title.txt"});
    loader.wait_idle();
    EXPECT_EQ(loader.status(before), Load_state::DONE);
    // Mounted while no load is running, since loads read the tree. From here on the pack's file
    // hides the folder's file of the same path.
    tree.mount(Resource_pack::open_memory(build_pack({{"ui/menu/title.txt", "spring"}}).take()).take());
    const Load_ticket after = loader.request({"ui/menu/title.txt"});
    // Taken after the mount but read before it, so it keeps the old text.
    EXPECT_EQ(*loader.take(before).value().get<std::string>("ui/menu/title.txt"), "title");
    EXPECT_EQ(*loader.take(after).value().get<std::string>("ui/menu/title.txt"), "spring");
}

TEST_F(ResourceLoaderTest, ManualLoadsEndWhenTold) {
    Manual_loader loader(tree, decoders);
    const Load_ticket first = loader.request({"ui/menu/words.up"});
    const Load_ticket second = loader.request({"ui/menu/title.txt"});
    const Load_ticket third = loader.request({"ui/menu/title.txt"});
    EXPECT_EQ(loader.status(first), Load_state::RUNNING);
    loader.complete(first);
    loader.fail(second, "told to fail");
    EXPECT_EQ(loader.status(first), Load_state::DONE);
    EXPECT_EQ(loader.status(second), Load_state::FAILED);
    EXPECT_EQ(loader.take(first).value().get<Upper_text>("ui/menu/words.up")->text, "SHOUT");
    EXPECT_EQ(loader.take(second).message(), "told to fail");
    EXPECT_EQ(loader.waits(), 0);
    // Nothing has ended the third load, so take has to finish it and counts one wait. The two
    // takes before it found their loads ended and counted none.
    EXPECT_TRUE(loader.take(third)) << "a take waits for a running load";
    EXPECT_EQ(loader.waits(), 1);
    EXPECT_TRUE(loader.tickets().empty());
}

}  // namespace

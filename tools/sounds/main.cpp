// Writes the game's placeholder sounds and music as Ogg Vorbis under the given resource folder.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ogg_encoder.h"
#include "sounds.h"

namespace {

using sounds::Song;
using synth::Wave;

// One file to produce. Jobs run on several threads at once, so make must not touch state that
// another job changes.
struct Job {
    std::string path;  // below the resource folder
    std::function<synth::Buffer()> make;
    float quality = 0.1f;
};

// Chords in semitones above the song's root, one per bar. The first number of each chord matters
// most: render also takes it as the bass note.
const std::vector<std::vector<int>> POP = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
const std::vector<std::vector<int>> FIFTIES = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
// The one progression here without the key's own chord {0, 4, 7}; {4, 7, 11} stands in its place.
const std::vector<std::vector<int>> WALTZING = {{5, 9, 12}, {7, 11, 14}, {4, 7, 11}, {9, 12, 16}};
const std::vector<std::vector<int>> MINOR = {{9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}};

// Copies POP while globals are being initialised, so it has to stay below it in this file.
const Song TITLE{.seed = 1, .bpm = 108, .bars = 12, .root = 62, .progression = POP, .lead = Wave::TRIANGLE};

// A job's place in this list decides its Ogg serial number. Inserting or moving an entry therefore
// changes the bytes of the files after it, even when their sound is the same; adding at the end
// leaves the others alone.
std::vector<Job> jobs() {
    std::vector<Job> list = {
        {"assets/sounds/clic.ogg", sounds::click},
        {"assets/sounds/playground_ambient.ogg", sounds::ambience},
        {"assets/sounds/ding.ogg", sounds::ding},
        {"assets/sounds/ding2.ogg", sounds::ding2},
        {"assets/sounds/bell.ogg", sounds::bell},
        {"assets/sounds/cheers.ogg", sounds::cheers},
        {"assets/musics/title_theme.ogg", [] { return sounds::render(TITLE); }, 0.2f},
        {"assets/musics/title_theme_calm.ogg", [] { return sounds::render(TITLE, true); }, 0.2f},
    };
    const std::vector<std::pair<std::string, Song>> songs = {
        {"menu_song", {.seed = 2, .bpm = 112, .bars = 12, .root = 60, .progression = FIFTIES, .drums = 0.6}},
        {"hopscotch",
         {.seed = 3, .bpm = 116, .bars = 12, .root = 64, .progression = POP, .lead = Wave::SQUARE}},
        {"marbles",
         {.seed = 4,
          .bpm = 104,
          .bars = 12,
          .root = 57,
          .progression = FIFTIES,
          .drums = 0.5,
          .density = 0.4}},
        {"skipping_rope",
         {.seed = 5,
          .bpm = 120,
          .bars = 12,
          .root = 65,
          .progression = WALTZING,
          .lead = Wave::SAW,
          .density = 0.8}},
        {"hide_and_seek",
         {.seed = 6,
          .bpm = 100,
          .bars = 12,
          .root = 55,
          .progression = MINOR,
          .lead = Wave::TRIANGLE,
          .drums = 0.4,
          .density = 0.5}},
        {"tag_along",
         {.seed = 7, .bpm = 112, .bars = 12, .root = 67, .progression = POP, .drums = 1.2, .density = 0.7}},
    };
    // The song is captured by copy, because the local table is gone by the time the job runs.
    for (const auto& [name, song] : songs)
        list.push_back({"assets/musics/" + name + ".ogg", [song] { return sounds::render(song); }, 0.2f});

    // Adds one job for each variant, numbered from 1 in both the file name and the call: slap
    // gives slap1.ogg to slap6.ogg.
    const auto bank = [&list](const std::string& name, int count, synth::Buffer (*make)(int)) {
        for (int i = 1; i <= count; ++i)
            list.push_back(
                {"assets/sounds/" + name + std::to_string(i) + ".ogg", [make, i] { return make(i); }});
    };
    bank("slap", 6, sounds::slap);
    bank("swing", 3, sounds::swing);
    bank("cry", 16, sounds::cry);
    bank("ice", 5, sounds::ice);
    return list;
}

// Written beside its place and renamed over it, so a stopped build never leaves half a file.
bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // needs no copy.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, as some systems refuse to rename an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::vector<Job> list = jobs();
    // Workers claim jobs through this counter: each increment hands out an index once, so no two
    // workers make the same file. A worker stops when its index passes the end of the list.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (size_t i = next++; i < list.size(); i = next++) {
            const synth::Buffer pcm = list[i].make();
            // The serial is the job's index: fixed, so every build writes the same bytes.
            const std::vector<uint8_t> bytes =
                encode_ogg_vorbis(pcm, 1, synth::RATE, list[i].quality, static_cast<int>(i + 1));
            // No bytes means that the encoder refused the settings. A failed job is reported and
            // the rest still run; only the exit code remembers it.
            if (bytes.empty() || !write(root / list[i].path, bytes)) {
                std::fprintf(stderr, "could not write %s\n", list[i].path.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::jthread> workers;
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound still
    // starts one worker.
    for (unsigned w = 0; w < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++w)
        workers.emplace_back(work);
    // Destroying a jthread joins it, so all jobs are finished before failed is read.
    workers.clear();
    return failed ? 1 : 0;
}

#pragma once

#include <vector>

#include "synth.h"

// The game's placeholder sounds. Variants are numbered from 1 as the game names them.
namespace sounds {

synth::Buffer click();
synth::Buffer ambience();  // loops without a seam
synth::Buffer slap(int variant);
synth::Buffer swing(int variant);
synth::Buffer cry(int variant);
synth::Buffer ice(int variant);
synth::Buffer ding();
synth::Buffer ding2();
synth::Buffer bell();
synth::Buffer cheers();

// A looping tune: bass, chords, a whistled melody and drums over a repeated progression.
struct Song {
    unsigned seed = 1;
    double bpm = 110;
    int bars = 12;
    int root = 60;                              // MIDI note of the key
    std::vector<std::vector<int>> progression;  // one chord a bar, semitones above the root
    synth::Wave lead = synth::Wave::SINE;
    double drums = 1.0;    // 0: none
    double density = 0.6;  // share of eighths that start a melody note
};
// A calm rendering has the same length and tempo: no drums, soft bass, a gentle melody.
synth::Buffer render(const Song& song, bool calm = false);

}  // namespace sounds

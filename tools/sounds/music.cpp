/*
 * Renders a Song into a looping buffer, bar by bar: held chord, bass, then a random melody, with
 * drums laid over the whole afterwards. Everything is mixed with wrapping, and the closing filter
 * runs in loop mode, so the end flows into the beginning. The tune and the drum noise come from
 * separate generators seeded by the song, which keeps changes to the drums from altering the
 * melody.
 */
#include <algorithm>

#include "sounds.h"

using namespace synth;

namespace sounds {

namespace {

constexpr int MAJOR_SCALE[] = {0, 2, 4, 5, 7, 9, 11};

// The scale step nearest a chord tone, so that the melody moves by step around the harmony.
int scale_note(int degree) {
    // Rounds down for negative degrees too, where plain division would leave a negative index:
    // degree -1 gives octave -1 and step 6, so -12 + 11 = -1. Degree 9 gives 12 + 4 = 16.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return 12 * octave + MAJOR_SCALE[degree - 7 * octave];
}

// Even beats get a falling thump, odd beats a snare, and every half beat a short hiss.
void add_drums(Buffer& b, Rng& rng, double beat, int beats, double level) {
    for (int n = 0; n < beats; ++n) {
        const double t = n * beat;
        if (n % 2 == 0) {
            add(b,
                {.start = t,
                 .length = 0.25,
                 .hz = 70,
                 .amp = 0.7 * level,
                 .attack = 0.001,
                 .decay = 0.08,
                 .glide = -14},
                true);
        } else {
            // Snare: a noisy crack with a little body.
            const size_t first = frames_of(t);
            // Written sample by sample because add has no noise shape; the remainder does the work
            // of its wrap flag.
            for (size_t i = 0; i < frames_of(0.15); ++i)
                b[(first + i) % b.size()] +=
                    static_cast<float>(0.25 * level * rng.noise() * envelope(double(i) / RATE, 0.001, 0.04));
            add(b,
                {.start = t, .length = 0.15, .hz = 190, .amp = 0.2 * level, .attack = 0.001, .decay = 0.04},
                true);
        }
        for (int half = 0; half < 2; ++half) {
            const size_t first = frames_of(t + half * beat / 2);
            for (size_t i = 0; i < frames_of(0.03); ++i) {
                const double hiss = rng.noise() - rng.noise();  // differences of noise tilt it high
                b[(first + i) % b.size()] +=
                    static_cast<float>(0.06 * level * hiss * envelope(double(i) / RATE, 0.0005, 0.008));
            }
        }
    }
}

}  // namespace

Buffer render(const Song& song, bool calm) {
    // Every bar has four beats, so 12 bars at 108 bpm make 48 beats, or 26.67 s.
    const double beat = 60.0 / song.bpm;
    const int beats = song.bars * 4;
    Buffer b(frames_of(beats * beat));
    // The melody draws from the same seed in both renderings, so they play the same tune.
    Rng tune(song.seed);
    Rng noise(song.seed + 1000);

    for (int bar = 0; bar < song.bars; ++bar) {
        // The progression must not be empty, as its size is the divisor. Four chords over 12 bars
        // are played three times.
        const std::vector<int>& chord = song.progression[static_cast<size_t>(bar) % song.progression.size()];
        const double start = bar * 4 * beat;
        for (int tone : chord) {
            add(b,
                {.start = start,
                 .length = 4 * beat,
                 .hz = midi_hz(song.root + tone),
                 .amp = calm ? 0.07 : 0.05,
                 .shape = Wave::TRIANGLE,
                 .attack = calm ? 0.4 : 0.05,
                 .decay = calm ? 3.0 : 1.2},
                true);
        }
        for (int n = 0; n < 4; ++n) {
            const bool offbeat = n % 2 == 1;
            // The bass sits two octaves below the chord's first note and jumps up a fifth on beats
            // 1 and 3, counted from 0.
            add(b,
                {.start = start + n * beat,
                 .length = beat,
                 .hz = midi_hz(song.root - 24 + chord[0] + (offbeat ? 7 : 0)),
                 .amp = calm ? 0.12 : 0.3,
                 .shape = Wave::TRIANGLE,
                 .attack = 0.005,
                 .decay = calm ? 0.5 : 0.2},
                true);
        }
        // The melody walks the scale by small steps, from a high chord tone.
        int degree = 7 + tune.below(3) * 2;
        for (int eighth = 0; eighth < 8; ++eighth) {
            // The first eighth of a bar always sounds and draws no number for it. Later draws
            // depend on which notes play, so changing the density changes the tune as well as
            // thinning it.
            const bool plays = eighth == 0 || tune.uniform() < song.density;
            // The walk moves up to two steps either way, even through a rest, and stays within
            // degrees 3 to 14.
            degree = std::clamp(degree + tune.below(5) - 2, 3, 14);
            if (!plays) continue;
            const double length = beat / 2 * (1 + tune.below(2));
            add(b,
                {.start = start + eighth * beat / 2,
                 .length = length,
                 .hz = midi_hz(song.root + scale_note(degree)),
                 .amp = calm ? 0.08 : 0.16,
                 .shape = calm ? Wave::SINE : song.lead,
                 .attack = 0.02,
                 .decay = length,
                 .vibrato_hz = 5.5,
                 .vibrato_depth = 0.15},
                true);
        }
    }
    if (!calm && song.drums > 0.0) add_drums(b, noise, beat, beats, song.drums);
    low_pass(b, calm ? 2500 : 6000, true);
    scale_to_peak(b, 0.8);
    return b;
}

}  // namespace sounds

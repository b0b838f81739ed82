/*
 * Synthesises the short effects and the playground loop from plain notes, noise and simple
 * filters. Each sound starts as a silent buffer, has its layers mixed in and ends with
 * scale_to_peak. Because of that last step, the amplitudes inside a function only set the balance
 * between its layers; the peak given at the end sets the loudness. Sounds that need chance build
 * their own generator from a fixed seed, so calls share no changing state.
 */
#include <algorithm>

#include "sounds.h"

using namespace synth;

namespace sounds {

namespace {

// Noise that fades out fast: the hit of a slap, the tick of a click.
void add_burst(Buffer& b, Rng& rng, double length, double decay, double amp) {
    // A burst longer than the buffer is cut at its end, since the loop below writes without a
    // bounds check.
    const size_t count = std::min(frames_of(length), b.size());
    for (size_t i = 0; i < count; ++i)
        b[i] +=
            static_cast<float>(amp * rng.noise() * envelope(static_cast<double>(i) / RATE, 0.0005, decay));
}

// Partials at ratios of a base frequency, each decaying on its own: chimes and bells.
void add_partials(Buffer& b, double start, double hz, const std::vector<double>& ratios, double amp,
                  double decay) {
    for (size_t k = 0; k < ratios.size(); ++k) {
        // Higher partials die sooner: with a decay of 1.2 s the first falls in 1.2 s, the second
        // in 0.75 s. Six falls bring the envelope down to about 0.25 % before the note stops; add
        // drops what passes the buffer's end.
        const double fall = decay / (1.0 + 0.6 * static_cast<double>(k));
        add(b, {.start = start,
                .length = 6 * fall,
                .hz = hz * ratios[k],
                .amp = amp / (1.0 + k),
                .attack = 0.002,
                .decay = fall});
    }
}

}  // namespace

Buffer click() {
    Rng rng(11);
    Buffer b(frames_of(0.010));
    add(b, {.length = 0.010, .hz = 2400, .amp = 0.6, .attack = 0.0003, .decay = 0.0025});
    add_burst(b, rng, 0.004, 0.001, 0.3);
    scale_to_peak(b, 0.7);
    return b;
}

Buffer slap(int variant) {
    Rng rng(100 + variant);
    Buffer b(frames_of(0.09));
    add_burst(b, rng, 0.06, 0.010 + 0.002 * variant, 0.9);
    // Only the noise is filtered, because the low thump is added afterwards. The cutoff rises from
    // 2500 Hz for variant 1 to 5000 Hz for variant 6.
    low_pass(b, 2000 + 500 * variant);
    add(b, {.length = 0.09,
            .hz = 80.0 + 12 * variant,
            .amp = 0.8,
            .attack = 0.001,
            .decay = 0.025,
            .glide = -6});
    scale_to_peak(b, 0.9);
    return b;
}

Buffer swing(int variant) {
    Buffer b(frames_of(0.4));
    add(b, {.length = 0.4,
            .hz = 150.0 + 35 * variant,
            .amp = 0.5,
            .shape = Wave::SAW,
            .attack = 0.12,
            .decay = 0.12,
            .vibrato_hz = 11.0 + variant,
            .vibrato_depth = 1.5,
            .glide = 3});
    // Two runs of the one-pole filter fall off twice as steeply as one, which dulls the saw wave's
    // buzz.
    low_pass(b, 1200);
    low_pass(b, 1200);
    scale_to_peak(b, 0.5);
    return b;
}

Buffer cry(int variant) {
    // The remainders have different periods, so neighbouring variants differ in length, sob count
    // and pitch at once. Variant 1 gives 1.25 s, two sobs and 515 Hz; variant 3 gives 1.75 s, one
    // sob and 585 Hz.
    const double length = 1.0 + 0.25 * (variant % 5);
    const int sobs = 1 + variant % 3;
    const double hz = 480.0 + 35.0 * (variant % 7);
    Buffer b(frames_of(length));
    const double sob = length / sobs;
    for (int s = 0; s < sobs; ++s) {
        for (int harmonic = 1; harmonic <= 3; ++harmonic) {
            add(b, {.start = s * sob,
                    .length = sob,
                    .hz = hz * harmonic * (1.0 - 0.05 * s),
                    .amp = 0.4 / harmonic,
                    .attack = 0.06,
                    .decay = sob * 0.7,
                    .vibrato_hz = 5.0 + 0.2 * variant,
                    .vibrato_depth = 0.6,
                    .glide = -5.0 - (variant % 4)});
        }
    }
    low_pass(b, 3500);
    scale_to_peak(b, 0.7);
    return b;
}

Buffer ice(int variant) {
    static const std::vector<std::vector<int>> chords = {
        {0, 4, 7}, {0, 5, 9}, {0, 3, 7}, {0, 7, 12}, {0, 4, 9}};
    // Variants count from 1, and variant 6 would start the chords again. Variant 1 plays MIDI
    // notes 85, 89 and 92, each 0.07 s after the last.
    const std::vector<int>& chord = chords[static_cast<size_t>(variant - 1) % chords.size()];
    Buffer b(frames_of(1.2));
    for (size_t n = 0; n < chord.size(); ++n) {
        add_partials(b, 0.07 * static_cast<double>(n), midi_hz(84 + variant + chord[n]), {1.0, 2.76, 5.40},
                     0.4, 0.35);
    }
    scale_to_peak(b, 0.6);
    return b;
}

// The count-down's beat: lower and shorter than the final ding, which rings out on GO.
Buffer ding() {
    Buffer b(frames_of(0.3));
    add(b, {.length = 0.3, .hz = 660, .amp = 0.5, .attack = 0.002, .decay = 0.07});
    add(b, {.length = 0.3, .hz = 990, .amp = 0.3, .attack = 0.002, .decay = 0.05});
    scale_to_peak(b, 0.6);
    return b;
}

// Both tones lie a fourth above those of ding and keep its 2:3 ratio.
Buffer ding2() {
    Buffer b(frames_of(0.5));
    add(b, {.length = 0.5, .hz = 880, .amp = 0.5, .attack = 0.002, .decay = 0.12});
    add(b, {.length = 0.5, .hz = 1320, .amp = 0.4, .attack = 0.002, .decay = 0.10});
    scale_to_peak(b, 0.7);
    return b;
}

Buffer bell() {
    Buffer b(frames_of(3.5));
    add_partials(b, 0.0, 520, {0.56, 0.92, 1.19, 1.71, 2.0, 2.74, 3.0, 3.76, 4.07}, 0.5, 1.2);
    scale_to_peak(b, 0.7);
    return b;
}

Buffer cheers() {
    Rng rng(700);
    const double length = 2.5;
    Buffer b(frames_of(length));
    for (int voice = 0; voice < 10; ++voice) {
        Buffer band = noise_band(rng, b.size(), rng.range(400, 700), rng.range(1200, 2600));
        const double onset = rng.range(0.0, 0.4);
        // The envelope is zero for negative times, which keeps a voice silent until its onset.
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            b[i] += static_cast<float>(0.3 * band[i] * envelope(t - onset, 0.25, 0.9));
        }
        add(b, {.start = onset,
                .length = length - onset,
                .hz = rng.range(220, 380),
                .amp = 0.05,
                .shape = Wave::SAW,
                .attack = 0.2,
                .decay = 0.7,
                .vibrato_hz = rng.range(4, 7),
                .vibrato_depth = 0.8,
                .glide = 3});
    }
    low_pass(b, 5000);
    scale_to_peak(b, 0.8);
    return b;
}

Buffer ambience() {
    Rng rng(900);
    Buffer b(frames_of(24.0));
    for (float& s : b)
        s = static_cast<float>(rng.noise());
    // Filtered before the voices are mixed in, so that they only meet the milder 1800 Hz cut
    // below.
    low_pass(b, 250, true);
    // Far-off voices: short gliding formants scattered over the loop, their tails carried over the seam.
    for (int i = 0; i < 60; ++i) {
        add(b,
            {.start = rng.range(0.0, 24.0),
             .length = rng.range(0.15, 0.5),
             .hz = rng.range(200, 420),
             .amp = 0.008,
             .shape = Wave::SAW,
             .attack = 0.05,
             .decay = 0.15,
             .vibrato_hz = 6,
             .vibrato_depth = 0.5,
             .glide = rng.range(-4, 4)},
            true);
    }
    low_pass(b, 1800, true);
    scale_to_peak(b, 0.3);
    return b;
}

}  // namespace sounds

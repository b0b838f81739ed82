#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes float samples (interleaved when stereo) as Ogg Vorbis. The same samples, serial number and
// quality give the same bytes every time. Returns no bytes when libvorbisenc refuses the settings.
std::vector<uint8_t> encode_ogg_vorbis(const std::vector<float>& samples, int channels, int sample_rate,
                                       float quality, int serial);

// The pack's music and sound effects: synthesised tones and noise (44.1 kHz, mono,
// 16 bit), written as WAV and encoded to MP3 by Debian's `lame` program. Loops (the music,
// the rain and the thunder) are rendered periodic: whatever rings past the end is folded
// back onto the start, so the last sample leads straight into the first.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

/// The samples of one manifest sound, or an empty list for an unknown voice.
std::vector<int16_t> synthesize(const Sound& sound);

/// A complete mono 16-bit PCM WAV file.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples);

/// Runs `lame --quiet -b 64 --resample 44.1 wav mp3`; false with a message on failure.
bool encodeMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3, std::string& error);

}  // namespace assetgen

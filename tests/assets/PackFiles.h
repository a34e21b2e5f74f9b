// Readers the pack tests check the built files with: frame lists and particle descriptions
// (XML property lists), ".pvr.ccz" textures, PNG pictures, MP3 frame headers, and the
// game's file lookup (asset root first, then each launch search path).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace packfiles {

/// The search paths the game appends at launch, in order.
const std::vector<std::string>& searchPaths();
/// The pack file name resolves to ("" when none): the root first, then each search path.
std::string resolve(const std::string& packDir, const std::string& name);

/// The top dictionary of an XML property list; false with a message when malformed.
bool readPlist(const std::string& path, engine::ValueMap& out, std::string& error);

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
/// Decodes a ".pvr.ccz" file (zlib container of an RGBA8888 PVR v3 texture).
bool readPvrCcz(const std::string& path, Texture& out, std::string& error);
/// Decodes an image file through SDL_image.
bool readPng(const std::string& path, Texture& out, std::string& error);

struct Mp3Info {
    int frames = 0;
    int sampleRate = 0;  ///< of every frame; 0 when they differ
    double seconds = 0.0;
};
/// Walks every MPEG audio frame (after an optional ID3v2 tag); false when a frame is broken.
bool scanMp3(const std::string& path, Mp3Info& out, std::string& error);

/// Parses "{a,b}" and "{{a,b},{c,d}}" into their numbers.
std::vector<int> numbersOf(const std::string& text);

/// The whole file, or an empty string.
std::string readText(const std::string& path);

}  // namespace packfiles

// Helpers of the pack tests: property lists and pictures through the engine's readers, MP3
// frame headers, and the game's file lookup (asset root first, then each launch search path).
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

/// The top dictionary of the XML property list at path (engine reader); false when malformed.
bool readPlist(const std::string& path, engine::ValueMap& out, std::string& error);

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

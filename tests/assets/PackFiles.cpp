/*
 * Gives the pack tests their file access: finding a name in the pack, reading whole files, and
 * taking apart property lists and MP3 files. readText sits underneath both parsers and returns an
 * empty string for a file it cannot open, so a missing file shows up as a parse failure. The
 * parsers return false and describe the problem in error. Nothing is kept between calls except the
 * fixed list of search paths.
 */
#include "PackFiles.h"

#include "engine/io/PropertyList.h"

#include <SDL_image.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace packfiles {

const std::vector<std::string>& searchPaths() {
    // The order matters: resolve stops at the first folder that has the file.
    static const std::vector<std::string> paths = {"Resources", "fonts", "sound", "Map", "map1",
                                                   "map2",      "map3",  "map4",  "map5"};
    return paths;
}

// The result is relative to the pack: a file that exists only in Map comes back as "Map/" plus its
// name.
std::string resolve(const std::string& packDir, const std::string& name) {
    if (fs::is_regular_file(fs::path(packDir) / name)) return name;
    for (const std::string& p : searchPaths())
        if (fs::is_regular_file(fs::path(packDir) / p / name)) return p + "/" + name;
    return "";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool readPlist(const std::string& path, engine::ValueMap& out, std::string& error) {
    engine::Value v = engine::parsePropertyList(readText(path), path);
    // On failure only error is written; out keeps what it held.
    if (v.getType() != engine::Value::Type::Map) {
        error = path + ": not a property list with a dictionary at the top";
        return false;
    }
    out = v.asValueMap();
    return true;
}

// Hops from frame header to frame header using the length each header implies, so a wrong length
// or stray bytes show up as a missing header at the next stop.
bool scanMp3(const std::string& path, Mp3Info& out, std::string& error) {
    std::string b = readText(path);
    size_t at = 0;
    // An ID3v2 tag has a 10-byte header whose last four bytes hold the size, 7 bits in each. Size
    // bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at byte 267.
    if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0)
        at = 10 + ((size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) | (size_t(b[8] & 0x7F) << 7) |
                   size_t(b[9] & 0x7F));
    static const int kRates[3] = {44100, 48000, 32000};
    // In kbit/s, indexed by the upper four bits of the third header byte. The check in the loop
    // turns away 0 and 15, so the leading 0 is never used.
    static const int kBitrates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    out = Mp3Info{};
    int rate = -1;
    while (at + 4 <= b.size()) {
        uint8_t h1 = b[at], h2 = b[at + 1], h3 = b[at + 2];
        // MPEG-1 Layer III only: that is what lame writes at 44.1 kHz.
        if (h1 != 0xFF || (h2 & 0xFE) != 0xFA || (h3 >> 4) == 0 || (h3 >> 4) == 15 || ((h3 >> 2) & 3) == 3) {
            if (b.compare(at, 3, "TAG") == 0 && b.size() - at == 128) break;  // ID3v1 at the end
            error = path + ": no MPEG-1 Layer III frame header at byte " + std::to_string(at);
            return false;
        }
        int sr = kRates[(h3 >> 2) & 3];
        // Starts at -1, takes the first frame's rate, and falls to 0 at the first different one.
        // It stays 0 from then on, because no real rate equals 0.
        rate = (rate == -1 || rate == sr) ? sr : 0;
        // Frame length in bytes, rounded down, plus the padding bit. At 128 kbit/s and 44100 Hz it
        // is 18432000 / 44100 = 417, or 418 with padding.
        at += size_t(144 * kBitrates[h3 >> 4] * 1000 / sr + ((h3 >> 1) & 1));
        ++out.frames;
    }
    // at beyond the end means that the last header promised more bytes than the file has.
    if (out.frames == 0 || at > b.size()) {
        error = path + ": " + (out.frames == 0 ? "no frames" : "last frame cut short");
        return false;
    }
    out.sampleRate = rate;
    // A Layer III frame of MPEG-1 holds 1152 samples, so 100 frames at 44100 Hz last about 2.61 s.
    // Files with mixed rates are reckoned at 44100.
    out.seconds = out.frames * 1152.0 / (rate > 0 ? rate : 44100);
    return true;
}

std::vector<int> numbersOf(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    // The added comma ends a number that runs up to the end of the text.
    for (char c : text + ",") {
        // A minus sign counts only at the start of a number, so "{{2,-3},{4,5}}" gives 2, -3, 4,
        // 5.
        if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits += c;
        else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

}  // namespace packfiles

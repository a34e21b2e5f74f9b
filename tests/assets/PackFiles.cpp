#include "PackFiles.h"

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
    static const std::vector<std::string> paths = {"Resources", "fonts", "sound", "Map", "map1",
                                                   "map2",      "map3",  "map4",  "map5"};
    return paths;
}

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

namespace {

engine::Value plistValue(const pugi::xml_node& n) {
    std::string kind = n.name();
    if (kind == "dict") {
        engine::ValueMap map;
        for (pugi::xml_node k = n.child("key"); k; k = k.next_sibling("key"))
            map[k.text().get()] = plistValue(k.next_sibling());
        return map;
    }
    if (kind == "array") {
        engine::ValueVector list;
        for (pugi::xml_node c : n.children()) list.push_back(plistValue(c));
        return list;
    }
    if (kind == "true") return true;
    if (kind == "false") return false;
    if (kind == "integer") return n.text().as_int();
    if (kind == "real") return n.text().as_double();
    return std::string(n.text().get());
}

}  // namespace

bool readPlist(const std::string& path, engine::ValueMap& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) {
        error = path + ": " + r.description();
        return false;
    }
    pugi::xml_node top = doc.child("plist").child("dict");
    if (!top) {
        error = path + ": no <plist><dict>";
        return false;
    }
    out = plistValue(top).asValueMap();
    return true;
}

bool readPvrCcz(const std::string& path, Texture& out, std::string& error) {
    std::string bytes = readText(path);
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    if (bytes.size() < 16 || bytes.compare(0, 4, "CCZ!") != 0 || be32(4) != 2 || be32(8) != 0) {
        error = path + ": not a zlib CCZ container of version 2";
        return false;
    }
    uLongf size = be32(12);
    if (size < 52 || size > 4096u * 4096u * 4u + 52u) {
        error = path + ": implausible uncompressed size " + std::to_string(size);
        return false;
    }
    std::vector<uint8_t> pvr(size);
    uLongf got = size;
    if (uncompress(pvr.data(), &got, reinterpret_cast<const Bytef*>(bytes.data() + 16), uLong(bytes.size() - 16)) !=
            Z_OK ||
        got != size) {
        error = path + ": zlib stream does not inflate to the stated size";
        return false;
    }
    auto le32 = [&](size_t at) {
        return uint32_t(pvr[at]) | uint32_t(pvr[at + 1]) << 8 | uint32_t(pvr[at + 2]) << 16 | uint32_t(pvr[at + 3]) << 24;
    };
    if (le32(0) != 0x03525650 || le32(8) != 0x61626772 || le32(12) != 0x08080808 || le32(36) != 1 ||
        le32(40) != 1 || le32(44) != 1 || le32(48) != 0) {
        error = path + ": not a plain RGBA8888 PVR v3 texture";
        return false;
    }
    out.height = int(le32(24));
    out.width = int(le32(28));
    if (size != 52 + uint64_t(out.width) * out.height * 4) {
        error = path + ": pixel data does not match " + std::to_string(out.width) + " x " + std::to_string(out.height);
        return false;
    }
    out.rgba.assign(pvr.begin() + 52, pvr.end());
    return true;
}

bool readPng(const std::string& path, Texture& out, std::string& error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        error = path + ": cannot convert";
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[size_t(y) * out.width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(out.width) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

bool scanMp3(const std::string& path, Mp3Info& out, std::string& error) {
    std::string b = readText(path);
    size_t at = 0;
    if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0)
        at = 10 + ((size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) | (size_t(b[8] & 0x7F) << 7) |
                   size_t(b[9] & 0x7F));
    static const int kRates[3] = {44100, 48000, 32000};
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
        rate = (rate == -1 || rate == sr) ? sr : 0;
        at += size_t(144 * kBitrates[h3 >> 4] * 1000 / sr + ((h3 >> 1) & 1));
        ++out.frames;
    }
    if (out.frames == 0 || at > b.size()) {
        error = path + ": " + (out.frames == 0 ? "no frames" : "last frame cut short");
        return false;
    }
    out.sampleRate = rate;
    out.seconds = out.frames * 1152.0 / (rate > 0 ? rate : 44100);
    return true;
}

std::vector<int> numbersOf(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    for (char c : text + ",") {
        if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits += c;
        else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

}  // namespace packfiles

/*
 * Builds sprite sheet files in memory and writes them to disk. writeSheet() drives the rest: it
 * places the frames in rows, fills a texture of the resulting size with patternImage(), passes it
 * through makePvr() and makeCcz(), and describes the same rectangles with frameListXml(). The
 * steps can also be called alone, for instance to make a container with a wrong length. The PVR
 * fields are written little-endian and the container's header big-endian, hence the two families
 * of put helpers.
 */
#include "support/SheetWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testenv {

namespace {

// Lowest byte first: 0x03525650 becomes 50 56 52 03.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
    put32(out, uint32_t(v));
    put32(out, uint32_t(v >> 32));
}
void putBe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// Quotes stay as they are, which is enough for element text but not for attribute values. Each
// input character is looked at once, so an ampersand added here is not escaped again.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Drops the fraction, so that 2.0f is printed as "2" and not as "2.000000".
int num(float v) { return int(v); }

}  // namespace

// Values wrap at 256, so wide images repeat: pixel (300, 2) is {44, 2, 46, 211}.
engine::Image patternImage(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t((x + y) & 0xff);
            p[3] = uint8_t(255 - x);
        }
    return img;
}

std::vector<uint8_t> makePvr(const engine::Image& image, PvrFormat format) {
    std::vector<uint8_t> out;
    put32(out, 0x03525650u);
    put32(out, 0);
    // The upper four bytes give the bits per channel, lowest byte first: 0x00050605 means 5, 6, 5
    // and no alpha.
    switch (format) {
        case PvrFormat::RGBA8888: put64(out, 0x0808080861626772ull); break;
        case PvrFormat::RGBA4444: put64(out, 0x0404040461626772ull); break;
        case PvrFormat::RGB565: put64(out, 0x0005060500626772ull); break;
    }
    put32(out, 0);  // colour space
    put32(out, 0);  // channel type
    // Height comes before width in this header. The fields up to the pixels take 52 bytes.
    put32(out, uint32_t(image.height));
    put32(out, uint32_t(image.width));
    put32(out, 1);  // depth
    put32(out, 1);  // surfaces
    put32(out, 1);  // faces
    put32(out, 1);  // mipmaps
    put32(out, 0);  // metadata
    size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        if (format == PvrFormat::RGBA8888) {
            out.insert(out.end(), p, p + 4);
            continue;
        }
        // The top bits of each channel are kept. As RGBA4444 {0x12, 0x34, 0x56, 0x78} gives
        // 0x1357, stored as 57 13; as RGB565 {255, 128, 0, a} gives 0xFC00, whatever a is.
        uint16_t w = format == PvrFormat::RGBA4444
                         ? uint16_t((p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | (p[3] >> 4))
                         : uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

std::vector<uint8_t> makeCcz(const std::vector<uint8_t>& payload, int64_t declaredLength) {
    // The worst-case size goes in and compress2() replaces it with the real one, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(uLong(payload.size()));
    std::vector<uint8_t> packed(packedSize);
    int r = compress2(packed.data(), &packedSize, payload.data(), uLong(payload.size()), Z_BEST_COMPRESSION);
    // ASSERT_EQ cannot be used in a function that returns a value, so a failure is noted and the
    // code runs on.
    EXPECT_EQ(r, Z_OK) << "compress2 failed";
    packed.resize(packedSize);
    std::vector<uint8_t> out = {'C', 'C', 'Z', '!'};
    putBe16(out, 0);  // zlib
    putBe16(out, 2);  // version
    putBe32(out, 0);  // reserved
    // A length of 0 or more is written as given, even when it contradicts the payload.
    putBe32(out, uint32_t(declaredLength < 0 ? int64_t(payload.size()) : declaredLength));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // This ends writeFile() alone; the caller carries on with the test already marked as failed.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string frameListXml(const std::string& texture, const std::vector<FrameEntry>& frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const FrameEntry& f : frames) {
        int w = num(f.rect.size.width), h = num(f.rect.size.height);
        xml += "    <key>" + escape(f.name) + "</key>\n    <dict>\n";
        xml += "      <key>frame</key><string>{{" + std::to_string(num(f.rect.origin.x)) + "," +
               std::to_string(num(f.rect.origin.y)) + "},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string>\n";
        // A zero offset and a source size equal to the frame describe a picture with no trimmed
        // border.
        xml += "      <key>offset</key><string>{0,0}</string>\n";
        xml += std::string("      <key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        xml += "      <key>sourceSize</key><string>{" + std::to_string(w) + "," + std::to_string(h) +
               "}</string>\n    </dict>\n";
    }
    xml += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    xml += "    <key>textureFileName</key><string>" + escape(texture) + "</string>\n  </dict>\n</dict>\n</plist>\n";
    return xml;
}

std::vector<FrameEntry> writeSheet(const std::string& dir, const std::string& base,
                                   const std::vector<SheetFrame>& frames) {
    // Rows left to right, at most 1024 px wide, one pixel apart.
    std::vector<FrameEntry> entries;
    // Starting at 1 x 1 gives an empty frame list a valid texture.
    int x = 0, y = 0, rowHeight = 0, width = 1, height = 1;
    for (const SheetFrame& f : frames) {
        // After a 600 x 10 frame x is 601, so one 500 wide would end at 1101 and moves to x 0, y
        // 11. The test x > 0 lets a frame wider than 1024 stay at the start of its row, and the
        // texture grows to fit it.
        if (x > 0 && x + f.width > 1024) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        entries.push_back({f.name, engine::Rect(float(x), float(y), float(f.width), float(f.height)), false});
        width = std::max(width, x + f.width);
        height = std::max(height, y + f.height);
        rowHeight = std::max(rowHeight, f.height);
        x += f.width + 1;
    }
    std::string texture = base + ".pvr.ccz";
    writeFile(dir + "/" + texture, makeCcz(makePvr(patternImage(width, height))));
    writeText(dir + "/" + base + ".plist", frameListXml(texture, entries));
    return entries;
}

}  // namespace testenv

/*
 * Places sprite frames on a texture and turns the results into file bytes: the frame list, the
 * compressed texture and PNG pictures. packShelves runs first, since plistText needs its
 * positions, and the canvas given to pvrCcz must be drawn with the same Packing or the listed
 * rectangles miss their pictures. Positions are indexed by input order, not packing order, which
 * is what ties them to the sheet's frames. The encoders work in memory and writeFile does the disk
 * access.
 */
#include "SheetWriter.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Fills rows from left to right and returns the height used, or -1 when a frame is too wide for an
// empty row. With width 64 and padding 2, a 30 px frame sits at x 2 and moves x to 34; a second
// one would need 34 + 30 + 2 = 66, so it opens a new row. The row height is its tallest frame.
int packInto(const std::vector<Picture>& frames, const std::vector<size_t>& order, int width, int padding,
             std::vector<Vec>& at) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        int w = frames[i].width, h = frames[i].height;
        if (w + 2 * padding > width) return -1;
        if (x + w + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        // Stored under the original index, so the caller's frame order survives the sorted walk.
        at[i] = Vec{float(x), float(y)};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return y + shelf + padding;
}

// The two byte orders serve two headers: the PVR fields are little-endian, the CCZ ones
// big-endian. Shifting out single bytes gives the same file on any host.
void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

Packing packShelves(const std::vector<Picture>& frames, int padding, int maxSide) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Frames of like height share a row and waste less of it. The stable sort keeps equal sizes in
    // input order, so the same sheet packs the same way each time.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].width > frames[b].width;
    });
    Packing best;
    // Tries 64, 128, 256 and so on. A width that fits but leaves the texture taller than wide is
    // remembered while wider ones are tried; if no width fits, best keeps ok false.
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<Vec> at(frames.size());
        int height = packInto(frames, order, width, padding, at);
        if (height < 0 || height > maxSide) continue;
        // An odd height is rounded up, so 101 becomes 102, which stays within an even maxSide.
        best = Packing{width, height + (height & 1), at, true};
        if (height <= width) break;
    }
    return best;
}

// The packing must hold a position for each frame. A 30 x 40 frame at (2, 2) is listed as
// {{2,2},{30,40}}; its offset is zero and its source rectangle is the full size because nothing is
// trimmed.
std::string plistText(const Sheet& sheet, const Packing& p) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Picture& f = sheet.frames[i];
        std::string w = std::to_string(f.width), h = std::to_string(f.height);
        std::string x = std::to_string(int(p.at[i].x)), y = std::to_string(int(p.at[i].y));
        s += "        <key>" + xmlEscape(f.name) + "</key>\n        <dict>\n";
        s += "            <key>frame</key>\n            <string>{{" + x + "," + y + "},{" + w + "," + h + "}}</string>\n";
        s += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        s += "            <key>rotated</key>\n            <false/>\n";
        s += "            <key>sourceColorRect</key>\n            <string>{{0,0},{" + w + "," + h + "}}</string>\n";
        s += "            <key>sourceSize</key>\n            <string>{" + w + "," + h + "}</string>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    s += "        <key>format</key>\n        <integer>2</integer>\n";
    s += "        <key>size</key>\n        <string>{" + std::to_string(p.width) + "," + std::to_string(p.height) +
         "}</string>\n";
    // Only the base name is written, without the folder, as the texture lies beside its frame
    // list.
    s += "        <key>textureFileName</key>\n        <string>" + xmlEscape(sheet.base) + ".pvr.ccz</string>\n";
    s += "    </dict>\n</dict>\n</plist>\n";
    return s;
}

std::vector<uint8_t> pvrCcz(const Canvas& t) {
    std::vector<uint8_t> pvr;
    // The header is 13 fields of 4 bytes, 52 in all, and the pixels follow directly. Height comes
    // before width.
    pvr.reserve(52 + t.pixels().size());
    putLe32(pvr, 0x03525650);  // version
    putLe32(pvr, 0);           // flags
    putLe32(pvr, 0x61626772);  // pixel format, low word: channel order 'r','g','b','a'
    putLe32(pvr, 0x08080808);  // pixel format, high word: 8 bits per channel
    putLe32(pvr, 0);           // colour space: linear
    putLe32(pvr, 0);           // channel type: unsigned byte, normalised
    putLe32(pvr, uint32_t(t.height()));
    putLe32(pvr, uint32_t(t.width()));
    putLe32(pvr, 1);  // depth
    putLe32(pvr, 1);  // surfaces
    putLe32(pvr, 1);  // faces
    putLe32(pvr, 1);  // mipmaps
    putLe32(pvr, 0);  // metadata size
    pvr.insert(pvr.end(), t.pixels().begin(), t.pixels().end());

    // compressBound gives the worst case, so the buffer is sized for that first. compress2 then
    // replaces packed with the true length and the last resize cuts off the unused tail.
    uLongf packed = compressBound(uLong(pvr.size()));
    std::vector<uint8_t> out{'C', 'C', 'Z', '!', 0, 0, 0, 2};  // zlib, version 2
    putBe32(out, 0);
    // The unpacked length, header included, lets a reader allocate its buffer before inflating.
    putBe32(out, uint32_t(pvr.size()));
    size_t head = out.size();
    out.resize(head + packed);
    if (compress2(out.data() + head, &packed, pvr.data(), uLong(pvr.size()), 6) != Z_OK) return {};
    out.resize(head + packed);
    return out;
}

// The row stride is width * 4 bytes, so rows must lie without gaps. The encoder's buffer belongs
// to this function and is freed once copied; a failure returns an empty vector.
std::vector<uint8_t> pngBytes(const Canvas& picture) {
    int len = 0;
    unsigned char* data = stbi_write_png_to_mem(picture.pixels().data(), picture.width() * 4, picture.width(),
                                                picture.height(), 4, &len);
    if (!data) return {};
    std::vector<uint8_t> out(data, data + len);
    STBIW_FREE(data);
    return out;
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, opening the file below
    // fails and sets the message.
    fs::create_directories(path.parent_path(), ec);
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            // The extra parentheses keep this from being parsed as a function declaration.
            std::vector<uint8_t> was((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
            // Returning early keeps the file's modification time, so tools that go by it see no
            // change. The block around the reader closes it before the same path is opened for
            // writing.
            if (was == bytes) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace assetgen

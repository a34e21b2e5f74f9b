/*
 * Turns encoded tile data into 32-bit ids, either from CSV text directly or from bytes. The byte
 * steps chain by type: the result of decodeBase64 can go to inflateExactly or straight to
 * idsFromBytes. Each function keeps no state between calls and reports bad input by returning
 * nullopt, never a partial result.
 */
#include "engine/tilemap/TileData.h"

#include <zlib.h>

#include <climits>

namespace engine::tiledata {

namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    size_t digits = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // Nothing but padding and whitespace may follow the first '='.
        if (padding > 0) return std::nullopt;
        int d = base64Digit(c);
        if (d < 0) return std::nullopt;
        ++digits;
        // acc collects six bits per digit and bits counts those not yet written. "TW" gives 19 *
        // 64 + 22 = 1238 with 12 bits; shifting right by 4 yields 77, "M", and leaves 4 bits.
        // Older bits running off the top of acc have already been written.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // One digit left over holds only six bits, too few for a byte.
    if (padding > 2 || digits % 4 == 1) return std::nullopt;
    // Padding may be left out, but if present it must complete a group of four: "TQ" and "TQ=="
    // pass, "TQ=" does not.
    if (padding > 0 && (digits + static_cast<size_t>(padding)) % 4 != 0) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> inflateExactly(const std::vector<uint8_t>& compressed, size_t expectedSize) {
    // zlib counts in uInt, so both sizes must fit, including the spare byte added to expectedSize
    // below.
    if (compressed.empty() || compressed.size() > UINT_MAX || expectedSize >= UINT_MAX) return std::nullopt;
    // One spare byte tells a stream that is too long from one that fits exactly.
    std::vector<uint8_t> out(expectedSize + 1);
    z_stream zs{};
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    inflateEnd(&zs);
    // Both tests are needed: a stream one byte too long still ends normally in the spare byte, and
    // a truncated one never reaches its end.
    if (rc != Z_STREAM_END || produced != expectedSize) return std::nullopt;
    out.resize(expectedSize);
    return out;
}

std::optional<std::vector<uint32_t>> idsFromBytes(const std::vector<uint8_t>& bytes, size_t count) {
    // Dividing the size avoids multiplying count by 4, which could overflow.
    if (bytes.size() / 4 != count || bytes.size() % 4 != 0) return std::nullopt;
    std::vector<uint32_t> ids(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[i * 4];
        // Assembled byte by byte, so the host's byte order doesn't matter: 01 00 00 80 gives
        // 0x80000001.
        ids[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    }
    return ids;
}

// Whitespace around entries is skipped and one comma after the last entry is accepted; an empty
// entry between two commas is refused.
std::optional<std::vector<uint32_t>> idsFromCsv(std::string_view text, size_t count, std::string* why) {
    std::vector<uint32_t> ids;
    ids.reserve(count);
    size_t i = 0;
    const size_t n = text.size();
    auto fail = [&](std::string reason) -> std::optional<std::vector<uint32_t>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    while (true) {
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        if (text[i] < '0' || text[i] > '9') return fail("a CSV entry is not a number");
        uint64_t v = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            v = v * 10 + static_cast<uint64_t>(text[i] - '0');
            // Checked after every digit, so v can't wrap around 64 bits however long the number
            // is.
            if (v > 0xFFFFFFFFull) return fail("a CSV entry is too large");
            ++i;
        }
        // Checked before adding, so ids never grows beyond the reserved count.
        if (ids.size() == count) return fail("more CSV entries than the layer has tiles");
        ids.push_back(static_cast<uint32_t>(v));
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        if (text[i] != ',') return fail("a CSV entry is not a number");
        ++i;
    }
    if (ids.size() != count) return fail("fewer CSV entries than the layer has tiles");
    return ids;
}

}  // namespace engine::tiledata

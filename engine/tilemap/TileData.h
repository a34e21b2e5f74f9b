// Decoding of a tile layer's data as Tiled writes it: CSV, base64, and base64 compressed
// with zlib or gzip. Every decoder is told how many tile ids to expect and refuses data
// that would give more or fewer, before it allocates more than that count; input comes
// from files, so nothing here trusts a length it has not checked.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tiledata {

/// The bytes of base64 text (whitespace ignored); nullopt on a bad character or padding.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);
/// Inflates a zlib or gzip stream that must give exactly expectedSize bytes; nullopt otherwise.
std::optional<std::vector<uint8_t>> inflateExactly(const std::vector<uint8_t>& compressed, size_t expectedSize);
/// count little-endian 32-bit ids from bytes, which must hold exactly 4 x count bytes.
std::optional<std::vector<uint32_t>> idsFromBytes(const std::vector<uint8_t>& bytes, size_t count);
/// Exactly count comma-separated ids from CSV text; nullopt (with why) on anything else.
std::optional<std::vector<uint32_t>> idsFromCsv(std::string_view text, size_t count, std::string* why);

}  // namespace engine::tiledata

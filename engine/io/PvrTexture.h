// PVR textures, raw and inside the ".pvr.ccz" zlib container, for the image module.
// These report what went wrong in error and never log; Image.cpp turns a failure into
// the one warning naming the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "engine/io/Image.h"

namespace engine::pvr {

/// True when the bytes start like a ".pvr.ccz" container.
bool looksLikeCcz(const uint8_t* data, size_t size);
/// True when the bytes start like a PVR texture (version 3, or the older version 2).
bool looksLikePvr(const uint8_t* data, size_t size);

/// Decodes a whole ".pvr.ccz" file held in memory.
bool decodeCcz(const uint8_t* data, size_t size, Image& out, std::string& error);
/// Decodes a whole raw PVR file held in memory.
bool decodePvr(const uint8_t* data, size_t size, Image& out, std::string& error);

/// Size of a ".pvr.ccz" from its container and texture headers, inflating only those.
bool readCczSize(std::istream& in, int& w, int& h, std::string& error);
/// Size of a raw PVR from its header; fileSize is checked against what the header claims.
bool readPvrSize(std::istream& in, uint64_t fileSize, int& w, int& h, std::string& error);

}  // namespace engine::pvr

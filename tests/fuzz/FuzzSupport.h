// Shared pieces of the fuzz targets: a silent log, a scratch folder of the process's own,
// the split of one input into several files, and the check that stops a target on a
// broken promise (a crash is what both libFuzzer and the replay test report).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

/// Separates the files packed into one input (a tile map and its tileset, say).
inline constexpr const char* kPartMarker = "\n--8<--\n";

/// Sends the log nowhere from now on: a target runs millions of inputs.
void silenceLog();
/// An empty folder of this process's own, made on first use under $TMPDIR (or /tmp).
const std::string& scratchDir();
/// Removes everything inside the scratch folder.
void clearScratch();
/// Writes bytes to path, replacing it; aborts when it cannot (the target cannot go on).
void writeFile(const std::string& path, const uint8_t* data, size_t size);
/// The whole file, or an empty vector when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);
/// data cut at each kPartMarker into at most maxParts parts (the last keeps the rest).
std::vector<std::string> splitParts(const uint8_t* data, size_t size, size_t maxParts);
/// Prints what was broken and aborts, so that the input is kept as a crash.
[[noreturn]] void fail(const char* what);
/// fail(what) unless condition holds.
inline void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

}  // namespace fuzz

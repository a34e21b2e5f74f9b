/*
 * Gives the fuzz targets a silent log, a scratch folder, file access and the splitting of inputs.
 * The log sink and the folder are function-local statics, so each is made on the first call and
 * then shared by the whole process. What would make a run meaningless, such as a folder or file
 * that cannot be made, goes to fail and aborts, while readFile and clearScratch carry on without a
 * word.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace fuzz {

namespace {

class NullSink : public engine::LogSink {
public:
    void write(const std::string&) override {}
};

}  // namespace

void silenceLog() {
    // Static, so that the pointer handed to the log stays valid after this function returns.
    static NullSink sink;
    engine::setLogSink(&sink);
}

const std::string& scratchDir() {
    // Made on first use and removed when the process ends normally; a crashed run leaves
    // its folder for the next process of the same id, which empties it first.
    struct Scratch {
        std::string path;
        Scratch() {
            namespace fs = std::filesystem;
            const char* base = std::getenv("TMPDIR");
            const fs::path root = base && *base ? base : "/tmp";
            const fs::path d = root / ("brightfall-fuzz-" + std::to_string(getpid()));
            std::error_code ec;
            fs::remove_all(d, ec);
            fs::create_directories(d, ec);
            // create_directories overwrites what remove_all left in ec, so this tests the creation
            // alone.
            if (ec) fail("cannot make the scratch folder");
            path = d.string();
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Scratch scratch;
    return scratch.path;
}

void clearScratch() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratchDir(), ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so a write that fails late shows in the stream state tested
    // next.
    out.close();
    if (!out) fail("cannot write a scratch file");
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> splitParts(const uint8_t* data, size_t size, size_t maxParts) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::string marker = kPartMarker;
    std::vector<std::string> parts;
    size_t from = 0;
    // Stops one short of maxParts to leave room for the rest: with maxParts 2, three marked pieces
    // give the first, then the other two with their marker. Empty data gives one empty part.
    while (parts.size() + 1 < maxParts) {
        size_t at = all.find(marker, from);
        if (at == std::string::npos) break;
        parts.push_back(all.substr(from, at - from));
        from = at + marker.size();
    }
    parts.push_back(all.substr(from));
    return parts;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz

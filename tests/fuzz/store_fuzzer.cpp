// The save's open on arbitrary file bytes, the way the program opens it: the bytes are
// the save file in a save folder, the store opens it, the game reads a key, writes two
// and commits, and the store closes. Then the player must have lost nothing: the file the
// next start opens holds what this session wrote, a file the store would not use is still
// there, renamed, byte for byte, and a file no store could be opened on is untouched.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SaveLocation.h"
#include "engine/services/SqliteKeyValueStore.h"

namespace {

// The files of dir other than the save itself: what the store set aside.
std::vector<std::string> filesAside(const std::string& dir, const std::string& save) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string path = entry.path().string();
        if (path != save && path != save + "-journal") out.push_back(path);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::silenceLog(), true);
    (void)ready;
    fuzz::clearScratch();
    const std::string dir = fuzz::scratchDir() + "/save";
    std::filesystem::create_directory(dir);
    const std::string file = dir + "/" + engine::kSaveFileName;
    fuzz::writeFile(file, data, size);
    const std::vector<uint8_t> original(data, data + size);

    bool inMemory = false;
    {
        auto store = engine::openSaveStore(dir);
        inMemory = dynamic_cast<engine::SqliteKeyValueStore*>(store.get()) == nullptr;
        (void)store->getStringForKey("fuzz.key");
        (void)store->getIntegerForKey("fuzz.count");
        (void)store->entries();
        store->setStringForKey("fuzz.key", "written");
        store->setIntegerForKey("fuzz.count", 7);
        store->commit();
    }
    // A file no store could be had from (the game then runs without saving) is left as it was.
    if (inMemory) {
        fuzz::check(fuzz::readFile(file) == original && filesAside(dir, file).empty(),
                    "a save that cannot be opened is left untouched");
        return 0;
    }
    // A file the store would not use is renamed aside untouched.
    const auto aside = filesAside(dir, file);
    if (!aside.empty()) {
        bool kept = false;
        for (const auto& path : aside) kept = kept || fuzz::readFile(path) == original;
        fuzz::check(kept, "a save set aside keeps its bytes");
    }
    {
        auto again = engine::openSaveStore(dir);
        fuzz::check(again->getStringForKey("fuzz.key") == "written" && again->getIntegerForKey("fuzz.count") == 7,
                    "the next start reads what the session committed");
    }
    return 0;
}

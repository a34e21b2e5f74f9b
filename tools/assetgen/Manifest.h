// Reader of the stand-in pack's manifests (assets/*.txt, assets/sheets/*.txt, assets/static).
// Shared by the generator and by the pack's completeness tests, so that both agree on what
// the pack must hold. The line format is described in assets/README.md.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

/// The key=value settings of one manifest line.
class Params {
public:
    /// Sets key to value.
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    /// True when key was given.
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    /// The value of key, or fallback.
    std::string text(const std::string& key, const std::string& fallback = "") const;
    /// The value of key as a number, or fallback when missing or not a number.
    double number(const std::string& key, double fallback = 0.0) const;
    /// The value of key as "#rrggbb", or fallback when missing or malformed.
    Rgb color(const std::string& key, Rgb fallback = {}) const;
    /// True when key is "yes", "true" or "1".
    bool flag(const std::string& key) const;
    /// Every key and value, sorted by key.
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

/// One picture: a sheet frame or a picture file.
struct Picture {
    std::string name;  ///< frame name, or path inside the pack for picture files
    int width = 0;
    int height = 0;
    std::string look;  ///< the drawing routine
    Params params;
    int frame = 0;       ///< animation frame index
    int frameCount = 1;  ///< frames in its animation
    std::string source;  ///< manifest file and line, for messages
};

struct Sheet {
    std::string base;                ///< "Shop" for Shop.plist + Shop.pvr.ccz
    std::string folder = "Resources";  ///< folder inside the pack; "." is the root
    std::vector<Picture> frames;
    /// Path of the frame list inside the pack.
    std::string plistPath() const;
    /// Path of the texture inside the pack.
    std::string texturePath() const;
};

struct Sound {
    std::string name;  ///< file name inside sound/
    double seconds = 0.0;
    std::string voice;
    Params params;
    std::string source;
};

/// A file copied into the pack from outside the manifests (system fonts, static files).
struct Copy {
    std::string target;                ///< path inside the pack
    std::filesystem::path sourceFile;  ///< absolute path of the original
};

struct PackManifest {
    std::vector<Sheet> sheets;    ///< sorted by base name
    std::vector<Picture> images;  ///< picture files, path in name
    std::vector<Sound> sounds;
    std::vector<Copy> fonts;
    std::vector<Copy> statics;      ///< everything under assets/static, sorted
    std::vector<std::string> errors;  ///< one line per malformed entry; empty when all is well

    /// Every file path the pack holds, sorted.
    std::vector<std::string> files() const;
};

/// Reads every manifest below assetsDir (the source tree's assets/ folder).
PackManifest readPackManifest(const std::filesystem::path& assetsDir);

/// Splits a line into words; double quotes group words and are removed.
std::vector<std::string> splitWords(const std::string& line);

/// Expands every "{a..b}" of name (all take the same number); returns (name, number) pairs,
/// number -1 when name has no range. An empty list means a malformed range.
std::vector<std::pair<std::string, int>> expandRange(const std::string& name, int* upper = nullptr);

}  // namespace assetgen

/*
 * Reads the text manifests below an assets folder into one PackManifest and checks that no two
 * entries would write the same path. readPackManifest drives the work: lines are split into words,
 * a range in a picture name becomes one entry per number, and the trailing key=value words go into
 * Params. Problems are gathered as messages in one shared list while reading goes on, so a single
 * run reports many mistakes and the result may be partial. Params keeps plain text and converts it
 * on request, falling back when the text does not fit.
 */
#include "Manifest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace assetgen {

std::string Params::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// The whole value must be consumed, so "1e3" gives 1000 while "12px" gives the fallback. Empty
// text is tested first because strtod would leave end on the terminator there and the result would
// pass as 0.
double Params::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    return (end && *end == '\0') ? v : fallback;
}

// The length test refuses short forms such as "#fff". For "#ff8000" x is 0xff8000; the shifts and
// the narrowing casts then pick out 255, 128 and 0.
Rgb Params::color(const std::string& key, Rgb fallback) const {
    std::string v = text(key);
    if (v.size() != 7 || v[0] != '#') return fallback;
    char* end = nullptr;
    unsigned long x = std::strtoul(v.c_str() + 1, &end, 16);
    if (!end || *end != '\0') return fallback;
    return Rgb{uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(x)};
}

// The match is exact and case-sensitive, so "Yes" or "on" counts as not set.
bool Params::flag(const std::string& key) const {
    std::string v = text(key);
    return v == "yes" || v == "true" || v == "1";
}

// The root folder "." is dropped instead of written as "./", because these paths are compared as
// plain strings with those of other entries. A sheet "Shop" gives "Resources/Shop.plist" by
// default and "Shop.plist" in the root.
std::string Sheet::plistPath() const {
    return (folder == "." ? "" : folder + "/") + base + ".plist";
}

std::string Sheet::texturePath() const {
    return (folder == "." ? "" : folder + "/") + base + ".pvr.ccz";
}

// The set both sorts the paths and lists a path once even when two entries write it; that clash is
// reported by readPackManifest, not here.
std::vector<std::string> PackManifest::files() const {
    std::set<std::string> out;
    for (const Sheet& s : sheets) {
        out.insert(s.plistPath());
        out.insert(s.texturePath());
    }
    for (const Picture& p : images) out.insert(p.name);
    for (const Sound& s : sounds) out.insert("sound/" + s.name);
    for (const Copy& c : fonts) out.insert(c.target);
    for (const Copy& c : statics) out.insert(c.target);
    return {out.begin(), out.end()};
}

// inWord is kept apart from the word's length so that a pair of quotes with nothing between them
// still yields an empty word. Quotes may open in mid-word: label="a b" becomes the single word
// label=a b. An unclosed quote runs to the end of the line. Treating '\r' as a separator drops the
// leftover of Windows line ends.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// "walk{1..3}" gives walk1, walk2 and walk3 paired with 1, 2 and 3, and sets upper to 3. Numbers
// are printed without padding, so "{01..03}" gives the same names. On a malformed range upper
// keeps whatever the caller put there.
std::vector<std::pair<std::string, int>> expandRange(const std::string& name, int* upper) {
    size_t open = name.find('{');
    if (open == std::string::npos) {
        if (upper) *upper = -1;
        return {{name, -1}};
    }
    size_t close = name.find('}', open);
    if (close == std::string::npos) return {};
    std::string token = name.substr(open, close - open + 1);
    std::string inner = token.substr(1, token.size() - 2);
    size_t dots = inner.find("..");
    if (dots == std::string::npos) return {};
    std::string from = inner.substr(0, dots), to = inner.substr(dots + 2);
    char* end = nullptr;
    long a = std::strtol(from.c_str(), &end, 10);
    // *end is non-zero when text follows the digits, which refuses bounds such as "1x".
    if (from.empty() || *end) return {};
    long b = std::strtol(to.c_str(), &end, 10);
    // Reversed ranges are refused, and the cap keeps a mistyped bound from flooding the pack: a
    // range yields at most 1001 names.
    if (to.empty() || *end || b < a || b - a > 1000) return {};
    if (upper) *upper = int(b);
    std::vector<std::pair<std::string, int>> out;
    for (long i = a; i <= b; ++i) {
        std::string n = name;
        // The full token is the search text, so "a{1..2}_b{1..2}" becomes a1_b1 and a2_b2, not
        // four combinations. The digits put in hold no brace, so the search runs out.
        for (size_t at; (at = n.find(token)) != std::string::npos;) n.replace(at, token.size(), std::to_string(i));
        if (n.find('{') != std::string::npos) return {};  // a second, different range
        out.emplace_back(n, int(i));
    }
    return out;
}

namespace {

// An unreadable file adds one error and returns no lines, so the callers need no separate failure
// path.
std::vector<std::string> readLines(const fs::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) errors.push_back(file.string() + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// '#' starts a comment only as the first visible character; later in a line it is ordinary text,
// which lets values such as "#ff0000" through.
bool isBlankOrComment(const std::string& line) {
    size_t at = line.find_first_not_of(" \t\r");
    return at == std::string::npos || line[at] == '#';
}

bool parseSize(const std::string& word, int& w, int& h) {
    size_t x = word.find('x');
    if (x == std::string::npos) return false;
    w = std::atoi(word.substr(0, x).c_str());
    h = std::atoi(word.substr(x + 1).c_str());
    // atoi ignores trailing text and accepts leading zeros, so the size is printed back and
    // compared with the word. That refuses "064x32", "64x32px" and "64x32x2". w and h are already
    // overwritten when this returns false.
    return w > 0 && h > 0 && w <= 4096 && h <= 4096 && word == std::to_string(w) + "x" + std::to_string(h);
}

// Reads the words from index from onwards. The first '=' splits a word, so a value may hold
// further ones, and a repeated key keeps its last value. With number 3, "frame={n}" is stored as
// "3"; a negative number leaves "{n}" as it is. A bad word is reported and skipped while the rest
// of the line still counts.
Params parseParams(const std::vector<std::string>& words, size_t from, int number, const std::string& where,
                   std::vector<std::string>& errors) {
    Params params;
    for (size_t i = from; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            errors.push_back(where + ": expected key=value, got \"" + words[i] + "\"");
            continue;
        }
        std::string value = words[i].substr(eq + 1);
        for (size_t at; number >= 0 && (at = value.find("{n}")) != std::string::npos;)
            value.replace(at, 3, std::to_string(number));
        params.set(words[i].substr(0, eq), value);
    }
    return params;
}

// Reads "<name> <w>x<h> <look> [key=value...]" lines; "@folder" sets *folder when given.
std::vector<Picture> readPictures(const fs::path& file, std::string* folder, std::vector<std::string>& errors) {
    std::vector<Picture> out;
    std::vector<std::string> lines = readLines(file, errors);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (isBlankOrComment(lines[n])) continue;
        std::string where = file.filename().string() + ":" + std::to_string(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        // words[0] exists here: blank lines were skipped above, and one character that is not a
        // separator is enough to make a word.
        if (words[0] == "@folder") {
            // The picture file list passes a null folder, so an @folder line there is an error. In
            // a sheet file the last such line wins, and without one the default of Sheet stays.
            if (folder && words.size() == 2) *folder = words[1];
            else errors.push_back(where + ": bad @folder line");
            continue;
        }
        Picture base;
        if (words.size() < 3 || !parseSize(words[1], base.width, base.height)) {
            errors.push_back(where + ": expected <name> <w>x<h> <look> [key=value ...]");
            continue;
        }
        int upper = -1;
        auto names = expandRange(words[0], &upper);
        // An empty list makes the loop below add nothing, so the line is reported once and
        // dropped.
        if (names.empty()) errors.push_back(where + ": bad range in \"" + words[0] + "\"");
        for (auto& [name, number] : names) {
            Picture p = base;
            p.name = name;
            p.look = words[2];
            p.source = where;
            p.params = parseParams(words, 3, number, where, errors);
            // For "walk{1..8}" the frames are numbered 1 to 8 and each gets a count of 8. The
            // count is the upper bound, not the number of names, so "{5..8}" also gives 8; the
            // keys frame and of override both. The count is held at 1 or more.
            p.frame = int(p.params.number("frame", number < 0 ? 0 : number));
            p.frameCount = std::max(1, int(p.params.number("of", upper < 0 ? 1 : upper)));
            out.push_back(std::move(p));
        }
    }
    return out;
}

std::vector<Sound> readSounds(const fs::path& file, std::vector<std::string>& errors) {
    std::vector<Sound> out;
    std::vector<std::string> lines = readLines(file, errors);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (isBlankOrComment(lines[n])) continue;
        std::string where = file.filename().string() + ":" + std::to_string(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        Sound s;
        // Seconds stay 0 when words are missing, so words[1] is not touched on a short line. Text
        // that is not a number also becomes 0 and is refused below.
        s.seconds = words.size() >= 3 ? std::atof(words[1].c_str()) : 0.0;
        if (words.size() < 3 || s.seconds <= 0.0 || s.seconds > 120.0) {
            errors.push_back(where + ": expected <file> <seconds> <voice> [key=value ...]");
            continue;
        }
        s.name = words[0];
        s.voice = words[2];
        // Sound names are not expanded, so -1 is passed and "{n}" in a value is left alone.
        s.params = parseParams(words, 3, -1, where, errors);
        s.source = where;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<Copy> readCopies(const fs::path& file, std::vector<std::string>& errors) {
    std::vector<Copy> out;
    std::vector<std::string> lines = readLines(file, errors);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (isBlankOrComment(lines[n])) continue;
        std::vector<std::string> words = splitWords(lines[n]);
        // Exactly two words are needed, so a path with spaces must be quoted.
        if (words.size() != 2) {
            errors.push_back(file.filename().string() + ":" + std::to_string(n + 1) +
                             ": expected <pack path> <source file>");
            continue;
        }
        out.push_back(Copy{words[0], words[1]});
    }
    return out;
}

}  // namespace

PackManifest readPackManifest(const fs::path& assetsDir) {
    PackManifest m;
    std::vector<fs::path> sheetFiles;
    std::error_code ec;
    // With ec given, a missing folder makes this loop run zero times instead of throwing, and the
    // failure is reported just below.
    for (auto& e : fs::directory_iterator(assetsDir / "sheets", ec))
        if (e.path().extension() == ".txt") sheetFiles.push_back(e.path());
    if (ec) m.errors.push_back((assetsDir / "sheets").string() + ": " + ec.message());
    // Directory order is unspecified, so sorting makes the sheets and the error messages come out
    // alike on every machine.
    std::sort(sheetFiles.begin(), sheetFiles.end());
    for (const fs::path& f : sheetFiles) {
        Sheet s;
        s.base = f.stem().string();
        s.frames = readPictures(f, &s.folder, m.errors);
        m.sheets.push_back(std::move(s));
    }
    m.images = readPictures(assetsDir / "images.txt", nullptr, m.errors);
    m.sounds = readSounds(assetsDir / "sounds.txt", m.errors);
    m.fonts = readCopies(assetsDir / "fonts.txt", m.errors);

    fs::path staticDir = assetsDir / "static";
    // The static folder is optional: when it is absent, no error is added.
    if (fs::is_directory(staticDir)) {
        for (auto& e : fs::recursive_directory_iterator(staticDir))
            if (e.is_regular_file())
                m.statics.push_back(Copy{fs::relative(e.path(), staticDir).generic_string(), e.path()});
        std::sort(m.statics.begin(), m.statics.end(),
                  [](const Copy& a, const Copy& b) { return a.target < b.target; });
    }

    // Two entries writing one file would silently lose one of them.
    std::map<std::string, std::string> owners;
    // emplace keeps the first owner of a path, so a third writer is also reported against the
    // first.
    auto claim = [&](const std::string& path, const std::string& who) {
        auto [it, fresh] = owners.emplace(path, who);
        if (!fresh) m.errors.push_back(path + ": written by both " + it->second + " and " + who);
    };
    for (const Sheet& s : m.sheets) {
        claim(s.plistPath(), "sheet " + s.base);
        claim(s.texturePath(), "sheet " + s.base);
    }
    for (const Picture& p : m.images) claim(p.name, p.source);
    for (const Sound& s : m.sounds) claim("sound/" + s.name, s.source);
    for (const Copy& c : m.fonts) claim(c.target, "fonts.txt");
    for (const Copy& c : m.statics) claim(c.target, "static/");
    return m;
}

}  // namespace assetgen

/*
 * Walks source text character by character to collect quoted asset names with their places, then
 * tests each name against the frame names and the files of the pack. scanSources() sorts the files
 * and passes each to scanFile(), which appends to one shared list. missingNames() takes that list
 * and treats each entry as a glued fragment, a known format, another format or a plain name, and
 * writes a report line when something is absent. Between calls only two constant tables persist,
 * both built on first use.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>

#include "PackFiles.h"

namespace fs = std::filesystem;

namespace packfiles {

namespace {

// The name must be longer than its extension, so a bare ".plist" that gets glued to a variable is
// not taken for a name. The match is case-sensitive.
bool isAssetName(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".plist", ".mp3", ".ttf", ".tmx"})
        if (s.size() > std::string(ext).size() && s.ends_with(ext)) return true;
    return false;
}

// Pieces the game glues into names by rule rather than names it looks up as they stand.
const std::set<std::string>& ruleFragments() {
    static const std::set<std::string> fragments = {
        "khoa.png",  // shop icon state suffixes: base name + state + ".png"
        "an.png",
        "hien.png",
    };
    return fragments;
}

// Formats whose every expansion must exist; other formats need at least one match.
const std::map<std::string, std::vector<std::string>>& knownPatterns() {
    static const std::map<std::string, std::vector<std::string>> patterns = [] {
        std::map<std::string, std::vector<std::string>> p;
        for (int map = 1; map <= 7; ++map) {
            std::string m = std::to_string(map);
            // The key must equal the format in the source character for character. All chunks
            // share one key, so it collects 7 x 5 = 35 names, while the background format gets 7.
            for (int chunk = 1; chunk <= 5; ++chunk)  // "map%d/map%d_%d.tmx" (map, map, chunk)
                p["map%d/map%d_%d.tmx"].push_back("map" + m + "/map" + m + "_" + std::to_string(chunk) + ".tmx");
            p["map%d/map%d_bg1.png"].push_back("map" + m + "/map" + m + "_bg1.png");
        }
        return p;
    }();
    return patterns;
}

// Turns a printf format into a regex for whole names: "coin_%d.png" becomes "coin_[0-9]+\.png",
// which matches "coin_12.png" but not "coin_a.png". Width and precision are skipped, so "%03d"
// acts like "%d", and other conversions accept any text.
std::regex patternRegex(const std::string& format) {
    std::string re;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char k = format[++i];
            while ((k >= '0' && k <= '9') || k == '.') k = format[++i];
            re += (k == 'd' || k == 'i' || k == 'u') ? "[0-9]+" : ".*";
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            // Escaped so that the dot before an extension matches only a dot.
            re += std::string("\\") + c;
        } else {
            re += c;
        }
    }
    return std::regex(re);
}

// Files that name sprite sheets by their base name alone ("Shop" for "Shop.plist" with
// "Shop.pvr.ccz"): every bare word quoted there is checked as a sheet.
bool namesSheets(const fs::path& file) { return file.filename() == "PlistManager.cpp"; }

bool isBareWord(const std::string& s) {
    // The cast matters: isalnum() is undefined for negative values, which bytes of non-ASCII text
    // can have where char is signed.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum((unsigned char)c) || c == '_'; });
}

// One pass that keeps the line number as it goes. Comments and character literals are consumed
// whole, so a quote inside them cannot open a string.
void scanFile(const fs::path& file, std::vector<LookedUp>& out) {
    std::string text = readText(file.string());
    bool sheets = namesSheets(file);
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The loop stopped on the newline and the outer ++i steps over it, so it is counted
            // here.
            ++line;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) line += text[i] == '\n';
            // Moves from the '*' to the closing '/', which the outer loop then passes.
            ++i;
        } else if (c == '\'') {
            for (++i; i < text.size() && text[i] != '\''; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '"') {
            std::string s;
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
                // The escaped character is kept without its backslash, so \" does not end the
                // string.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                s += text[i];
            }
            std::string where = file.filename().string() + ":" + std::to_string(line);
            if (s.find('#') != std::string::npos) {
                // A "#"-joined frame list (the monsters store theirs so): each piece is a name.
                size_t from = 0;
                for (size_t hash; (hash = s.find('#', from)) != std::string::npos; from = hash + 1)
                    if (isAssetName(s.substr(from, hash - from))) out.push_back(LookedUp{s.substr(from, hash - from), where});
                // The piece after the last '#'. A list that ends in '#' leaves it empty, and
                // isAssetName() rejects it.
                if (isAssetName(s.substr(from))) out.push_back(LookedUp{s.substr(from), where});
            } else if (isAssetName(s)) {
                out.push_back(LookedUp{s, where});
            } else if (sheets && isBareWord(s)) {
                out.push_back(LookedUp{s + ".plist", where});
            }
        }
    }
}

}  // namespace

std::vector<LookedUp> scanSources(const std::string& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps reports the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<LookedUp> out;
    for (const fs::path& f : files) scanFile(f, out);
    return out;
}

std::vector<std::string> missingNames(const std::vector<LookedUp>& names, const std::set<std::string>& frames,
                                      const std::string& packDir) {
    std::vector<std::string> packFiles;
    // Forward slashes on every platform, so the paths can match patterns written like "map%d/...".
    for (auto& e : fs::recursive_directory_iterator(packDir))
        if (e.is_regular_file()) packFiles.push_back(fs::relative(e.path(), packDir).generic_string());
    auto exists = [&](const std::string& n) { return frames.count(n) || !resolve(packDir, n).empty(); };

    std::vector<std::string> missing;
    for (const LookedUp& n : names) {
        if (ruleFragments().count(n.name)) continue;
        std::string why;
        // Must come before the '%' test, because the known formats contain '%' too and would
        // otherwise pass on a single match.
        if (auto known = knownPatterns().find(n.name); known != knownPatterns().end()) {
            for (const std::string& e : known->second)
                if (!exists(e)) why += (why.empty() ? "lacks " : ", ") + e;
        } else if (n.name.find('%') != std::string::npos) {
            std::regex re = patternRegex(n.name);
            bool any = std::any_of(frames.begin(), frames.end(), [&](const std::string& f) { return std::regex_match(f, re); });
            for (const std::string& f : packFiles) {
                if (any) break;
                // The path without its first folder, for names the game finds through a search
                // path: "a/coin_1.png" is also tried as "coin_1.png".
                std::string tail = f.substr(f.find('/') == std::string::npos ? 0 : f.find('/') + 1);
                any = std::regex_match(f, re) || std::regex_match(tail, re);
            }
            if (!any) why = "no frame or file matches the pattern";
        } else if (!exists(n.name)) {
            why = "neither a frame nor a file of the pack";
        }
        // An empty reason means found. A name used in several places is reported once for each.
        if (!why.empty()) missing.push_back(n.where + ": " + n.name + " (" + why + ")");
    }
    return missing;
}

}  // namespace packfiles

/*
 * Resolves a relative name against a folder purely as text, without touching the file system.
 * Names of a refused form are turned away first; then both paths are fed through one segment list.
 */
#include "engine/tilemap/AssetPath.h"

#include <vector>

namespace engine::assetpath {

std::string folderOf(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// On success why is left untouched; it may be null.
std::optional<std::string> join(const std::string& folder, const std::string& relative, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (relative.empty()) return refuse("is empty");
    if (relative.front() == '/') return refuse("is absolute");
    if (relative.size() >= 2 && relative[1] == ':') return refuse("is absolute");
    if (relative.find('\\') != std::string::npos) return refuse("holds a backslash");
    if (relative.find('\0') != std::string::npos) return refuse("holds a NUL character");

    std::vector<std::string> parts;
    // Both calls share parts, so ".." in relative can remove folder segments: "maps/a" with
    // "../t.png" gives "maps/t.png". Empty and "." segments vanish, which also covers an empty
    // folder and doubled slashes.
    auto push = [&](const std::string& path) -> bool {
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string seg = path.substr(start, end - start);
            if (seg == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!seg.empty() && seg != ".") {
                parts.push_back(seg);
            }
            start = end + 1;
        }
        return true;
    };
    if (!push(folder) || !push(relative)) return refuse("leaves the asset root");
    // Reached when the segments cancel out, such as folder "a" with "..".
    if (parts.empty()) return refuse("names no file");
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

}  // namespace engine::assetpath

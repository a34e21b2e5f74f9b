/*
 * Keeps sprite frames by name, together with the sheet that owns each name. Loading a sheet runs
 * from path lookup through the property list, frame list and texture to put, which stores each
 * frame under its name and aliases. Three maps must stay in step: frames by name, the names each
 * sheet added, and the sheet names callers used, mapped to keys. The cache holds one reference per
 * stored name, taken in put and given back on replacement or removal.
 */
#include "engine/scene/FrameCache.h"

#include <filesystem>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/FrameList.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// Texture names come from the asset file; they must stay among the assets.
bool isSafeAssetName(const std::string& name) {
    std::filesystem::path p(name);
    if (p.is_absolute()) return false;
    // Whole path components are compared, so "a..b.png" passes while "ui/../../x.png" is refused.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The same name the texture cache resolves, so that removing "X.pvr.ccz" finds it; a
// texture beside its list is found too when the search paths do not reach it.
std::string textureLookupName(const std::string& textureName, const std::string& plistPath) {
    if (AssetLocator::instance().exists(textureName)) return textureName;
    std::filesystem::path beside = std::filesystem::path(plistPath).parent_path() / textureName;
    if (AssetLocator::instance().exists(beside.string())) return beside.string();
    return std::string();
}

// Touching the far edge counts as inside: a frame ending at x = 1024 fits a texture 1024 pixels
// wide.
bool inside(const Rect& r, const Texture& t) {
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= float(t.getPixelsWide()) &&
           r.getMaxY() <= float(t.getPixelsHigh());
}

}  // namespace

FrameCache& FrameCache::instance() {
    static FrameCache* cache = new FrameCache();
    return *cache;
}

// Aliases come first, so a name keeps the key it was registered under even if the locator would
// now resolve it differently. A name that resolves to nothing is its own key, which lets addFrame
// use an owner that has no file.
std::string FrameCache::sheetKey(const std::string& plistName) const {
    auto it = aliases_.find(plistName);
    if (it != aliases_.end()) return it->second;
    std::string path = AssetLocator::instance().resolve(plistName);
    return path.empty() ? plistName : path;
}

bool FrameCache::isSheetLoaded(const std::string& plistName) const {
    return sheets_.count(sheetKey(plistName)) > 0;
}

// Every check that can reject the whole sheet comes before the first put, so a rejected sheet
// leaves the three maps untouched. Frames refused one by one do not stop the rest, and the sheet
// still counts as loaded.
void FrameCache::addSheet(const std::string& plistName) {
    if (isSheetLoaded(plistName)) return;
    std::string path = AssetLocator::instance().resolve(plistName);
    if (path.empty()) {
        warn(WarningKind::MissingSheet, "missing sheet %s", plistName.c_str());
        return;
    }
    Value root = readPropertyList(path);
    if (root.isNull()) return;  // the reader has said why

    FrameList list;
    std::string error;
    if (!readFrameList(root, plistName, list, error)) {
        warn(WarningKind::MalformedAsset, "bad sheet %s: it %s", path.c_str(), error.c_str());
        return;
    }
    if (!isSafeAssetName(list.textureName)) {
        warn(WarningKind::MalformedAsset, "bad sheet %s: its texture name %s leaves the assets", path.c_str(),
             list.textureName.c_str());
        return;
    }
    std::string textureName = textureLookupName(list.textureName, path);
    if (textureName.empty()) {
        warn(WarningKind::MissingFile, "sheet %s names a missing texture %s", path.c_str(),
             list.textureName.c_str());
        return;
    }
    Texture* texture = TextureCache::instance().addImage(textureName);
    if (!texture) return;  // the texture cache has said why

    std::vector<std::string> refused = std::move(list.refused);
    std::vector<std::string> added;
    for (const FrameSpec& spec : list.frames) {
        // The footprint is tested, not the rect: a rotated 30 x 50 frame covers 50 x 30 in the
        // texture.
        if (!inside(spec.footprint(), *texture)) {
            refused.push_back("\"" + spec.name + "\" (outside its texture)");
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, spec.rect, spec.rotated, spec.offset, spec.originalSize);
        frame->setName(spec.name);
        put(spec.name, frame, path);
        added.push_back(spec.name);
        for (const std::string& alias : spec.aliases) {
            // An alias shares the frame object, which keeps its main name, but holds a reference
            // of its own.
            put(alias, frame, path);
            added.push_back(alias);
        }
    }
    if (!refused.empty()) {
        std::string names;
        for (size_t i = 0; i < refused.size() && i < 3; ++i) names += (i ? ", " : "") + refused[i];
        if (refused.size() > 3) names += ", ...";
        warn(WarningKind::MalformedAsset, "bad sheet %s: %zu frames left out: %s", path.c_str(), refused.size(),
             names.c_str());
    }
    sheets_[path] = std::move(added);
    aliases_[plistName] = path;
    recordEvent("addSheet " + plistName);
}

void FrameCache::removeSheet(const std::string& plistName) {
    // Recorded even when the sheet turns out not to be loaded, whereas addSheet records only a
    // completed load.
    recordEvent("removeSheet " + plistName);
    std::string key = sheetKey(plistName);
    auto sheet = sheets_.find(key);
    if (sheet == sheets_.end()) return;
    std::vector<std::string> names = std::move(sheet->second);
    sheets_.erase(sheet);
    // Several names may lead to the same key, and all of them must go, or sheetKey would keep
    // answering with a sheet that has been removed.
    for (auto it = aliases_.begin(); it != aliases_.end();) {
        if (it->second == key)
            it = aliases_.erase(it);
        else
            ++it;
    }
    for (const std::string& name : names) {
        auto it = frames_.find(name);
        // The list can be out of date: another sheet may have taken the name over since, or the
        // name may be listed twice and already be gone.
        if (it == frames_.end() || it->second.owner != key) continue;
        SpriteFrame* frame = it->second.frame;
        frames_.erase(it);
        frame->release();
    }
}

SpriteFrame* FrameCache::frame(const std::string& name) const {
    SpriteFrame* f = findFrame(name);
    if (!f) warn(WarningKind::MissingFrame, "missing frame %s", name.c_str());
    return f;
}

SpriteFrame* FrameCache::findFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame;
}

void FrameCache::addFrame(const std::string& name, SpriteFrame* frame, const std::string& ownerSheet) {
    if (!frame) {
        warn(WarningKind::RefusedNull, "FrameCache::addFrame refused a null frame for %s", name.c_str());
        return;
    }
    if (frame->getName().empty()) frame->setName(name);
    std::string owner;
    if (!ownerSheet.empty()) {
        // Registering the owner makes isSheetLoaded true for it, so a later addSheet of that name
        // returns at once.
        owner = sheetKey(ownerSheet);
        sheets_[owner].push_back(name);
        aliases_[ownerSheet] = owner;
    }
    put(name, frame, owner);
}

void FrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& owner) {
    // Retaining before releasing matters when the same frame is put again under its own name: the
    // other order could drop its last reference.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second.frame->release();
        it->second = Entry{frame, owner};
    } else {
        frames_.emplace(name, Entry{frame, owner});
    }
}

void FrameCache::removeAll() {
    // The maps are emptied before the first release, so anything that runs as a frame dies finds
    // the cache already cleared. A moved-from map has unspecified contents, hence the explicit
    // clear.
    auto old = std::move(frames_);
    frames_.clear();
    sheets_.clear();
    aliases_.clear();
    for (auto& [name, entry] : old) entry.frame->release();
}

}  // namespace engine

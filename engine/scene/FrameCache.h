// Sprite-frame cache: every named picture of the loaded sheets. A sheet is a frame list
// (".plist") plus the texture it names; frames keep their texture alive, so a sprite
// survives the unloading of the sheet it came from. Each frame name belongs to the sheet
// that added it last, and only that sheet's removal takes it away.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace engine {

class FrameCache {
public:
    /// The one cache of the process (never freed).
    static FrameCache& instance();

    /// Adds every frame of the sheet's frame list and caches the texture it names; a sheet
    /// already loaded is left as it is. A missing or malformed list is refused with one
    /// warning; frames that are malformed or lie outside the texture are left out, with one
    /// warning for the sheet.
    void addSheet(const std::string& plistName);
    /// Removes the frames this sheet added and still owns; a sheet not loaded: nothing.
    void removeSheet(const std::string& plistName);
    /// True when the sheet is loaded (by addSheet, or named as owner by addFrame).
    bool isSheetLoaded(const std::string& plistName) const;

    /// The frame of that name, or null with one warning naming it.
    SpriteFrame* frame(const std::string& name) const;
    /// The frame of that name, or null, silently.
    SpriteFrame* findFrame(const std::string& name) const;
    /// Registers frame (retained) under name, owned by ownerSheet ("" for none), replacing
    /// any frame of that name; a named owner counts as a loaded sheet.
    void addFrame(const std::string& name, SpriteFrame* frame, const std::string& ownerSheet = "");

    /// Drops every frame and forgets every sheet.
    void removeAll();
    /// Number of frame names held.
    size_t frameCount() const { return frames_.size(); }

private:
    struct Entry {
        SpriteFrame* frame = nullptr;
        std::string owner;
    };

    FrameCache() = default;
    std::string sheetKey(const std::string& plistName) const;
    void put(const std::string& name, SpriteFrame* frame, const std::string& owner);

    std::unordered_map<std::string, Entry> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_;  // key -> names it added
    std::unordered_map<std::string, std::string> aliases_;              // name as given -> key
};

}  // namespace engine

// Texture cache: one texture per picture file, keyed by the file's resolved full path.
// Loading and removal resolve a name through the asset locator in the same way, so
// removing "X.pvr.ccz" finds the texture that loading sheet "X.plist" cached.
//
// A run that draws turns decoding ahead on: every file texture loaded is then decoded on
// the background decoder's workers at once, and update() (once a frame, before drawing)
// hands the finished decodes to their textures and sends their pixels to the renderer in
// slices of at most the upload budget a frame. A loading screen asks loadsReady() before
// it shows what it loaded. With decoding ahead off (headless runs, most tests) loading
// reads headers only and a texture decodes when it is first drawn.
//
// A run at a fixed step that must give the same frames whatever the clock (a screenshot,
// a benchmark's recorded run) also sets waitForDecodes: loadsReady() then waits for the
// decodes under way and sends what is left of them at once instead of answering false, so
// a loading screen hands over after the same number of frames on any machine.
#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "engine/scene/Texture.h"

namespace engine {

class Renderer;

class TextureCache {
public:
    /// The one cache of the process (never freed).
    static TextureCache& instance();

    /// The texture of file name, loaded (headers only) and cached on first use; null with
    /// one warning when the file is missing or bad. The cache keeps the reference.
    Texture* addImage(const std::string& name);
    /// The cached texture of name (a name or a full path), or null; never loads.
    Texture* textureForKey(const std::string& name) const;
    /// Caches texture under key, replacing what was there (generated pictures).
    void addTexture(const std::string& key, Texture* texture);
    /// Drops the cached texture of name; an unknown name does nothing.
    void removeTextureForKey(const std::string& name);
    /// Drops every texture that only the cache holds.
    void removeUnusedTextures();
    /// Drops every texture (users keep theirs alive).
    void removeAllTextures();
    /// Number of cached textures.
    size_t textureCount() const { return textures_.size(); }

    /// Turns decoding ahead on or off (off at start); on, every texture addImage loads from
    /// now on starts its decode on a worker thread.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    /// True while decoding ahead is on.
    bool decodeAhead() const { return decodeAhead_; }
    /// Bytes of pixels update() sends to the renderer at most in one frame (a texture's
    /// upload is cut into slices of rows); at least one row goes each frame.
    void setUploadBudget(size_t bytesPerFrame) { uploadBudget_ = bytesPerFrame; }
    /// The upload budget a frame, in bytes.
    size_t uploadBudget() const { return uploadBudget_; }
    /// Once a frame, on the main thread: hands finished decodes to their textures, then
    /// uploads decoded textures to renderer (may be null) within the budget. A frame that
    /// has already run msIntoFrame past the busy limit (it built a screen, say) sends
    /// nothing, unless the frame before it sent nothing either.
    void update(Renderer* renderer, double msIntoFrame = 0);
    /// The busy limit in milliseconds: a quarter of a 60 Hz frame at start, since a slice
    /// costs a few; infinity never holds a slice back (tests, whose frames run on a clock
    /// of their own).
    void setBusyFrameMs(double ms) { busyFrameMs_ = ms; }
    /// True when every decode started has been handed back and, when the director has a
    /// renderer, every decoded cached texture is wholly uploaded to it. With waitForDecodes
    /// on it makes that so first, and is always true.
    bool loadsReady();
    /// Turns waiting in loadsReady() on or off (off at start).
    void setWaitForDecodes(bool on) { waitForDecodes_ = on; }
    /// True while loadsReady() waits rather than answering false.
    bool waitForDecodes() const { return waitForDecodes_; }
    /// Waits for every decode under way and hands it to its texture (at launch, say, so
    /// that the first screen's pictures are there for its first frame).
    void finishDecodes() { Texture::finishAllDecodes(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture*> textures_;
    bool decodeAhead_ = false;
    bool waitForDecodes_ = false;
    bool skippedLastFrame_ = false;
    double busyFrameMs_ = 1000.0 / 60 / 4;
    // 2 MiB: under a millisecond of copying on the software renderer; on Mesa's GL, whose
    // texture memory is fresh, about four.
    size_t uploadBudget_ = 2u * 1024u * 1024u;
};

}  // namespace engine

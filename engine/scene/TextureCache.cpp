/*
 * Keeps textures in a map where each entry owns one reference, and passes their pixels to the
 * renderer in slices. Loading, lookup and removal turn a name into its key through the same
 * helper, while addTexture takes its key as given. update() spreads uploads over frames;
 * loadsReady() tells whether they are done, or finishes them itself when waiting is on. Returned
 * pointers are borrowed, so a caller that keeps one past a removal must retain it.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A key already held wins: a generated texture has no file, and a file deleted since
    // it was loaded must still be removable.
    if (textures_.count(name)) return name;
    return AssetLocator::instance().resolve(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string key = keyFor(name);
    if (key.empty()) {
        warn(WarningKind::MissingFile, "missing texture file %s", name.c_str());
        return nullptr;
    }
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Texture* texture = Texture::createFromFile(key);
    if (!texture) return nullptr;
    // The count of 1 from createFromFile becomes the map's reference, so there is no retain here.
    textures_.emplace(key, texture);
    if (decodeAhead_) texture->startDecode();
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    std::string key = keyFor(name);
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) {
        warn(WarningKind::RefusedNull, "TextureCache::addTexture refused a null texture for %s", key.c_str());
        return;
    }
    // Retained before the old entry is released: re-adding the texture already held here at count
    // 1 would otherwise free it.
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second->release();
        it->second = texture;
    } else {
        textures_.emplace(key, texture);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    recordEvent("removeTexture " + name);
    auto it = textures_.find(keyFor(name));
    if (it == textures_.end()) return;
    Texture* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    recordEvent("removeUnusedTextures");
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            Texture* texture = it->second;
            it = textures_.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::update(Renderer* renderer, double msIntoFrame) {
    Texture::collectFinishedDecodes();
    if (!renderer) return;
    // Two calls with a renderer never both skip: at a limit of about 4.17 ms, frames that are all
    // 10 ms in send every second time.
    const bool busy = msIntoFrame > busyFrameMs_ && !skippedLastFrame_;
    skippedLastFrame_ = busy;
    if (busy) return;
    size_t budget = uploadBudget_;
    // In key order, so that runs repeat; a texture cut short goes on next frame.
    for (auto& [key, texture] : textures_) {
        if (!texture->isDecoded() || renderer->hasUploaded(*texture)) continue;
        // The min keeps the unsigned budget from wrapping when more bytes are reported than were
        // left.
        budget -= std::min(budget, renderer->uploadTexture(*texture, budget));
        if (budget == 0) break;
    }
}

bool TextureCache::loadsReady() {
    if (waitForDecodes_) Texture::finishAllDecodes();
    else Texture::collectFinishedDecodes();
    if (Texture::decodesInFlight() > 0) return false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) return true;
    for (auto& [key, texture] : textures_) {
        // Undecoded textures are passed over, so one whose decode failed does not hold up a
        // loading screen.
        if (!texture->isDecoded() || renderer->hasUploaded(*texture)) continue;
        if (!waitForDecodes_) return false;
        // Also ends when a call sends nothing and the texture is still incomplete, instead of
        // looping for ever.
        while (!renderer->hasUploaded(*texture))
            if (renderer->uploadTexture(*texture, SIZE_MAX) == 0 && !renderer->hasUploaded(*texture)) break;
    }
    return true;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture*> old;
    // Emptied first, so that code run by a release finds no entry about to be freed.
    old.swap(textures_);
    for (auto& [key, texture] : old) texture->release();
}

}  // namespace engine

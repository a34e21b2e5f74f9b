// Texture cache: one texture per picture file, keyed by the file's resolved full path.
// Loading and removal resolve a name through the asset locator in the same way, so
// removing "X.pvr.ccz" finds the texture that loading sheet "X.plist" cached.
#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "engine/scene/Texture.h"

namespace engine {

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

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture*> textures_;
};

}  // namespace engine

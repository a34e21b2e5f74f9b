// A texture: one picture file's size and, on first use, its pixels. Headless runs that
// never draw only read file headers, so loading a scene's sheets stays cheap. The
// renderer keeps its own data (a GPU texture, say) in an opaque slot freed with the texture.
#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/io/Image.h"

namespace engine {

class Texture : public Ref {
public:
    /// A texture for the file at fullPath, from its header only (count 1, not autoreleased);
    /// null with one warning when the file is missing or its header is bad.
    static Texture* createFromFile(const std::string& fullPath);
    /// A texture holding image already decoded (count 1, not autoreleased); null when empty.
    static Texture* createFromImage(Image image, const std::string& key);
    ~Texture() override;

    /// Width in pixels.
    int getPixelsWide() const { return width_; }
    /// Height in pixels.
    int getPixelsHigh() const { return height_; }
    /// Size in design pixels (the content scale is 1).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The resolved full path of the file, or the key given to createFromImage.
    const std::string& getKey() const { return key_; }

    /// The pixels, decoded on the first call; a file that fails to decode gives an empty
    /// image with one warning, and is not tried again.
    const Image& image() const;
    /// True once the pixels are held.
    bool isDecoded() const { return decoded_; }
    /// Frees the pixels (after the renderer has uploaded them); image() decodes again.
    void dropPixels();

    /// Stores the renderer's data; deleter (may be null) runs on it when replaced or destroyed.
    void setRendererData(void* data, void (*deleter)(void*));
    /// The renderer's data, or null.
    void* rendererData() const { return rendererData_; }

private:
    Texture() = default;

    std::string key_;
    int width_ = 0, height_ = 0;
    bool fromFile_ = false;
    mutable bool decoded_ = false;
    mutable bool failed_ = false;
    mutable Image image_;
    void* rendererData_ = nullptr;
    void (*rendererDeleter_)(void*) = nullptr;
};

}  // namespace engine

/*
 * Creates textures either from a file's header, with pixels decoded later, or from an image
 * already in memory. The flags for file origin, decoded and failed decide whether a request for
 * pixels reads the file. The renderer's data has its own lifetime, ended by its deleter on
 * replacement or destruction.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Log.h"

namespace engine {

Texture* Texture::createFromFile(const std::string& fullPath) {
    int w = 0, h = 0;
    if (!readImageSize(fullPath, w, h)) return nullptr;
    auto* t = new Texture();
    t->key_ = fullPath;
    t->width_ = w;
    t->height_ = h;
    t->fromFile_ = true;
    return t;
}

Texture* Texture::createFromImage(Image image, const std::string& key) {
    // Four bytes per pixel are required, so a 2 x 2 image needs exactly 16. Widening before the
    // multiplication keeps large sizes from overflowing int.
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        warn(WarningKind::MalformedAsset, "texture %s refused: empty or inconsistent image", key.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->key_ = key;
    // The sizes are read before the image is moved from.
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->decoded_ = true;
    return t;
}

Texture::~Texture() {
    if (rendererDeleter_ && rendererData_) rendererDeleter_(rendererData_);
}

const Image& Texture::image() const {
    // Returns at once when pixels are held, when an earlier decode failed, or when there is no
    // file to read.
    if (decoded_ || failed_ || !fromFile_) return image_;
    Image decoded = decodeImage(key_);
    if (decoded.empty()) {
        failed_ = true;
    } else if (decoded.width != width_ || decoded.height != height_) {
        // The file changed under us; frames were cut for the size read at load time.
        warn(WarningKind::MalformedAsset, "texture %s is %dx%d, its header said %dx%d", key_.c_str(),
             decoded.width, decoded.height, width_, height_);
        failed_ = true;
    } else {
        image_ = std::move(decoded);
        decoded_ = true;
    }
    return image_;
}

// The size and key stay valid, but a reference obtained earlier from image() now sees an empty
// image.
void Texture::dropPixels() {
    if (!fromFile_) return;  // nothing to decode it from again
    image_ = Image();
    decoded_ = false;
}

void Texture::setRendererData(void* data, void (*deleter)(void*)) {
    // Storing the same pointer again must not free it; only the deleter is updated then.
    if (rendererDeleter_ && rendererData_ && rendererData_ != data) rendererDeleter_(rendererData_);
    rendererData_ = data;
    rendererDeleter_ = deleter;
}

}  // namespace engine

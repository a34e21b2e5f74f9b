// A texture: one picture file's size and, once decoded, its pixels. Loading a texture reads
// the file's header only, so headless runs that never draw stay cheap; a run that draws
// asks for the decode ahead (startDecode) and gets the pixels from a worker thread some
// frames later, or decodes at once when the pixels are needed first. The renderer keeps
// its own data (a GPU texture, say) in an opaque slot freed with the texture.
//
// Everything here runs on the main thread: a decode on a worker is handed back through
// collectFinishedDecodes, never written into a texture from another thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/io/Image.h"

namespace engine {

class Texture : public Ref {
public:
    /// The byte order renderers take pixels in: a 32-bit ARGB word on little-endian
    /// machines, so that an upload needs no conversion.
    static constexpr PixelOrder kUploadOrder = PixelOrder::BGRA;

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

    /// The pixels in RGBA order, decoded on the first call (or taken from the decode under
    /// way); a file that fails to decode gives an empty image with one warning, and is not
    /// tried again.
    const Image& image() const;
    /// The pixels in kUploadOrder, under the same rules as image(); the order is changed
    /// in place, so no second copy of the pixels is made.
    const Image& uploadPixels();
    /// True once the pixels are held.
    bool isDecoded() const { return decoded_; }
    /// True when the file failed to decode (it is not tried again).
    bool decodeFailed() const { return failed_; }
    /// Frees the pixels (after the renderer has uploaded them); image() decodes again.
    void dropPixels();

    /// Starts decoding the file on a worker thread, unless the pixels are held, a decode
    /// is under way or the file failed already; a texture made from an image does nothing.
    void startDecode();
    /// True while a decode started by startDecode has not been handed back.
    bool isDecoding() const { return ticket_ != 0; }
    /// Hands every decode the workers have finished to its texture (main thread, once a
    /// frame); a failed decode logs its one warning here.
    static void collectFinishedDecodes();
    /// Waits for every decode under way and hands each to its texture, oldest first
    /// (main thread); a failed one logs its one warning here.
    static void finishAllDecodes();
    /// Number of textures whose decode is under way.
    static size_t decodesInFlight();

    /// Notes that rows [top, bottom) of the picture are drawn together (a frame cut from
    /// it); a renderer that keeps a large picture in bands of rows cuts it between such
    /// spans where it can, so that a frame is drawn from one band.
    void keepRowsTogether(int top, int bottom);
    /// True unless a span noted by keepRowsTogether has rows both above and below row (a
    /// cut at row falls between rows row - 1 and row).
    bool canCutAt(int row) const;

    /// Stores the renderer's data; deleter (may be null) runs on it when replaced or destroyed.
    void setRendererData(void* data, void (*deleter)(void*));
    /// The renderer's data, or null.
    void* rendererData() const { return rendererData_; }

private:
    Texture() = default;
    void takeDecode(DecodeResult result) const;
    void ensurePixels() const;

    std::string key_;
    int width_ = 0, height_ = 0;
    bool fromFile_ = false;
    mutable bool decoded_ = false;
    mutable bool failed_ = false;
    mutable Image image_;
    mutable uint64_t ticket_ = 0;
    std::map<int, int> keptRows_;  // top -> bottom, spans merged where they overlap
    void* rendererData_ = nullptr;
    void (*rendererDeleter_)(void*) = nullptr;
};

}  // namespace engine

// The SDL renderer: draws the node tree's quads with SDL_RenderGeometry, so that every
// node-to-world transform (rotation, scale, negative-scale mirroring, anchor) arrives
// whole, with the node's colour and opacity as vertex colours. Design space (y up, origin
// bottom-left) is stretched to the renderer's output (y down) here, and nowhere else.
//
// A frame begins at the first draw (or at finishFrame when nothing drew): the target is
// cleared to black before anything is sent to it, unless the first thing is an opaque
// picture covering all of it. Consecutive quads of one texture and blend go out as one
// geometry call. A picture with no see-through pixel drawn at full opacity (not adding its
// light) is drawn without blending. Texture and draw state (colour, opacity, blend) is set
// on SDL only when it differs from what was last set.
// On a GL renderer the frame's backdrop (its first picture, opaque and over the whole
// target) and everything after it are held back until the frame ends or a clip changes:
// the rows that opaque pictures drawn later without blending cover from edge to edge are
// then left out of the backdrop, which the GL renderer would otherwise fill twice.
// On SDL's software renderer, quads that stay upright on screen (no turn or a quarter
// turn, maybe mirrored, the picture stored turned or not) are copied as rectangles
// instead, which is exact to the pixel and several times faster there; the rest are cut
// into pieces, since SDL 2.26's software triangle filler reads past its texture on large
// triangles.
// Textures are uploaded from Texture::uploadPixels(), which hands them over in the
// renderer's own ARGB format, either ahead in slices of rows (uploadTexture, driven by the
// texture cache once a frame) or whole when first drawn; the copy is kept in the
// texture's renderer slot. A picture larger than two strips (see setStripBytes) is kept
// as several SDL textures, strips of its rows made one at a time, cut between the frames
// the texture was told of (Texture::keepRowsTogether) where that can be done; a quad whose
// area crosses a cut is drawn by each strip in turn. A texture outliving this renderer just forgets its copy (SDL
// frees a renderer's textures with it), and a texture seen by another renderer is uploaded
// again.
// Clips are SDL clip rectangles, so they hold only for upright nodes (their box is used).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {

struct UploadedTexture;
struct UploadedStrip;

class SdlRenderer : public Renderer {
public:
    /// Takes ownership of renderer (destroyed with this object, textures and all).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Draws part of a texture as a quad under transform (uploading the texture first).
    void drawQuad(const AffineTransform& transform, const QuadDraw& quad) override;
    /// Fills rect (node space) with a colour under transform.
    void drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color,
                       uint8_t opacity) override;
    /// Clips later draws to the output pixels that rect under transform covers (its
    /// axis-aligned box), inside the clip already set.
    void pushClip(const AffineTransform& transform, const Rect& rect) override;
    /// Restores the clip that was set before the latest pushClip.
    void popClip() override;
    /// Sends up to budgetBytes more rows of texture (at least one) to its SDL copy; making
    /// the copy counts as the texture's size.
    size_t uploadTexture(Texture& texture, size_t budgetBytes) override;
    /// True when texture's SDL copy is whole (or its upload failed for good).
    bool hasUploaded(const Texture& texture) const override;
    /// The design space shown: the whole design size, or the part inside the clip.
    Rect viewRect() const override;

    /// Ends the frame's drawing: clears if nothing drew, sends what is batched. The caller
    /// then presents or reads back.
    void finishFrame();
    /// Before the first frame: draws a small quad of every kind the draw paths send (each
    /// blend, both filters, textures of power-of-two sides and others, plain colour) and
    /// clears them away, so that a driver that builds its pipelines on first use (Mesa's
    /// llvmpipe compiles one for each) builds them now, not in a frame. Nothing on the
    /// software renderer.
    void warmUp();
    /// The SDL renderer drawn into.
    SDL_Renderer* sdl() const { return renderer_; }
    /// The SDL render driver's name ("software", "opengl", ...).
    std::string driverName() const;
    /// True on SDL's software renderer.
    bool isSoftware() const { return software_; }
    /// SDL draw calls sent since construction (the batching shows in it).
    long drawCalls() const { return drawCalls_; }
    /// Slices of texture pixels sent to SDL since construction.
    long textureUploads() const { return uploads_; }
    /// Changes of texture or draw state (colour, opacity, blend) sent to SDL since construction.
    long stateChanges() const { return stateChanges_; }
    /// Quads drawn without blending since construction (opaque pictures at full opacity).
    long unblendedDraws() const { return unblendedDraws_; }
    /// A picture of more rows than two strips of bytes is kept in strips of about that
    /// size from its next upload on (tests make them small). At start 4 MiB on the software
    /// renderer, where strips are cut between frames so that each draws as from the whole
    /// picture; 2 MiB on a GL one, whose texture memory costs about a millisecond a MiB to
    /// make, and where a frame across a cut joins to the eye.
    void setStripBytes(size_t bytes) { stripBytes_ = bytes; }
    /// The size of a strip, in bytes.
    size_t stripBytes() const { return stripBytes_; }

private:
    /// Largest side, in output pixels, of one piece of a quad on the software renderer.
    static constexpr float kSoftwarePiece = 256;

    void beginFrame();
    UploadedTexture* slotOf(const Texture& texture) const;
    void clearIfPending();
    bool coversOutput(const AffineTransform& transform, const Rect& rect) const;
    SDL_FPoint toOutput(const AffineTransform& transform, const Vec2& p) const;
    // Draw paths. A texture's slot holds its upload, one SDL texture or several strips of
    // rows, each with the draw state last set on it.
    UploadedTexture* uploaded(Texture* texture);
    void setTextureState(UploadedStrip* strip, SDL_Color mod, SDL_BlendMode blend, SDL_ScaleMode scale);
    void setDrawColor(SDL_Color color);
    void drawFromStrips(UploadedTexture* slot, const AffineTransform& transform, const QuadDraw& quad,
                        SDL_BlendMode blend);
    bool drawInRowBands(UploadedTexture* slot, const AffineTransform& transform, const QuadDraw& quad);
    void drawPicture(UploadedTexture* slot, UploadedStrip* strip, const AffineTransform& transform,
                     const QuadDraw& quad, SDL_BlendMode blend);
    void emitPicture(UploadedTexture* slot, UploadedStrip* strip, const AffineTransform& transform,
                     const QuadDraw& quad, SDL_BlendMode blend);
    void emitSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color, uint8_t opacity);
    void emitHeld();
    bool copyAxisAligned(UploadedStrip* strip, SDL_BlendMode blend, const AffineTransform& transform,
                         const QuadDraw& quad);
    void pushQuad(UploadedStrip* strip, SDL_BlendMode blend, SDL_ScaleMode scale, const AffineTransform& transform,
                  const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color);
    void flush();
    void applyClip();

    SDL_Renderer* renderer_;
    bool software_ = false;
    // Alive exactly as long as renderer_: texture slots hold a weak reference to it.
    std::shared_ptr<int> life_;
    bool begun_ = false;
    bool clearPending_ = false;
    float scaleX_ = 1, scaleY_ = 1, designHeight_ = 640;
    UploadedStrip* batchStrip_ = nullptr;  // null: untextured
    // A draw held back, from the frame's backdrop on, until the frame ends or a clip
    // changes: a picture (slot set, its texture retained) or a plain rectangle.
    struct Held {
        UploadedTexture* slot;
        UploadedStrip* strip;
        AffineTransform transform;
        QuadDraw quad;
        SDL_BlendMode blend;
        Rect rect;
        Color3B color;
        uint8_t opacity;
    };
    bool holding_ = false;
    std::vector<Held> held_;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode batchScale_ = SDL_ScaleModeLinear;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Color drawColor_{0, 0, 0, 255};
    long drawCalls_ = 0, stateChanges_ = 0, unblendedDraws_ = 0;
    long uploads_ = 0;
    size_t stripBytes_ = 0;
    // Clip rectangles in output pixels, innermost last; an empty top draws nothing at all,
    // since SDL would read an empty rectangle as no clipping.
    std::vector<SDL_Rect> clips_;
};

}  // namespace engine

#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Texture.h"

namespace engine {

// What a texture's renderer slot holds: the uploaded copy, whose it is and how much of it
// has been sent.
struct SdlTextureSlot {
    std::weak_ptr<int> owner;
    SDL_Texture* texture = nullptr;  // null once complete: the upload failed, and is not tried again
    int rowsDone = 0;
    bool complete = false;
};

namespace {

void freeUploaded(void* data) {
    auto* u = static_cast<SdlTextureSlot*>(data);
    // A dead owner has taken its textures with it.
    if (u->texture && !u->owner.expired()) SDL_DestroyTexture(u->texture);
    delete u;
}

bool upright(const AffineTransform& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }

// True when the quad's bottom edge runs straight across or up the screen while the
// picture's own bottom edge runs up or across the texture: the picture is turned by a
// quarter inside a quad that looks like a plain rectangle.
bool pictureTurnedOnScreen(const SDL_FPoint out[4], const SDL_FPoint uv[4]) {
    const float ex = out[1].x - out[0].x, ey = out[1].y - out[0].y;  // the quad's bottom edge
    const float ux = uv[1].x - uv[0].x, uy = uv[1].y - uv[0].y;      // the same edge in the texture
    const bool screenAxisAligned = std::fabs(ex) < 1e-3f || std::fabs(ey) < 1e-3f;
    const bool screenAcross = std::fabs(ey) < 1e-3f, textureAcross = std::fabs(uy) < 1e-6f;
    const bool textureAxisAligned = std::fabs(ux) < 1e-6f || std::fabs(uy) < 1e-6f;
    return screenAxisAligned && textureAxisAligned && screenAcross != textureAcross;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), life_(std::make_shared<int>(0)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    life_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void SdlRenderer::beginFrame() {
    begun_ = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Size design = Director::getInstance()->getWinSize();
    scaleX_ = design.width > 0 ? float(w) / design.width : 1;
    scaleY_ = design.height > 0 ? float(h) / design.height : 1;
    designHeight_ = design.height;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::finishFrame() {
    if (!begun_) beginFrame();
    flush();
    // A clip left open by a broken draw must not leak into the next frame.
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }
    begun_ = false;
}

void SdlRenderer::pushClip(const AffineTransform& transform, const Rect& rect) {
    // The frame's clear must not be clipped, and the output scale is known only once begun.
    if (!begun_) beginFrame();
    flush();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = toOutput(transform, corners[i]);
        minX = i ? std::min(minX, p.x) : p.x;
        maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    const int x0 = int(std::lround(minX)), y0 = int(std::lround(minY));
    SDL_Rect clip{x0, y0, std::max(0, int(std::lround(maxX)) - x0), std::max(0, int(std::lround(maxY)) - y0)};
    if (!clips_.empty()) {
        SDL_Rect inner;
        if (SDL_IntersectRect(&clips_.back(), &clip, &inner) == SDL_TRUE) clip = inner;
        else clip = SDL_Rect{0, 0, 0, 0};
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

SdlTextureSlot* SdlRenderer::slotOf(const Texture& texture) const {
    auto* slot = static_cast<SdlTextureSlot*>(texture.rendererData());
    return slot && slot->owner.lock() == life_ ? slot : nullptr;
}

bool SdlRenderer::hasUploaded(const Texture& texture) const {
    const SdlTextureSlot* slot = slotOf(texture);
    return slot && slot->complete;
}

size_t SdlRenderer::uploadTexture(Texture& texture, size_t budgetBytes) {
    SdlTextureSlot* slot = slotOf(texture);
    if (slot && slot->complete) return 0;
    // Pixels come in the renderer's own format (ARGB words), so SDL copies them as they are.
    const Image& image = texture.uploadPixels();  // a picture that fails to decode has warned already
    size_t created = 0;
    if (!slot) {
        slot = new SdlTextureSlot{life_, nullptr};
        texture.setRendererData(slot, freeUploaded);
        if (image.empty()) {
            slot->complete = true;
            return 0;
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                           image.height);
        if (!t) {
            warn(WarningKind::MalformedAsset, "texture %s (%dx%d) cannot be uploaded: %s", texture.getKey().c_str(),
                 image.width, image.height, SDL_GetError());
            slot->complete = true;
            return 0;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        slot->texture = t;
        // Making the copy touches all of its memory on the software renderer, about what
        // sending its pixels costs: it counts against the budget, and only a row goes with it.
        created = size_t(image.width) * size_t(image.height) * 4;
        budgetBytes = budgetBytes > created ? budgetBytes - created : 0;
    }
    if (image.empty() || image.order != Texture::kUploadOrder) {
        // Its pixels went away half-way (nothing does this); start it afresh next time.
        texture.setRendererData(nullptr, nullptr);
        return 0;
    }
    const size_t pitch = size_t(image.width) * 4;
    const int left = image.height - slot->rowsDone;
    const int rows = budgetBytes >= pitch * size_t(left) ? left : std::max(1, int(budgetBytes / pitch));
    const SDL_Rect band{0, slot->rowsDone, image.width, rows};
    if (SDL_UpdateTexture(slot->texture, &band, image.rgba.data() + pitch * size_t(slot->rowsDone), int(pitch)) != 0) {
        warn(WarningKind::MalformedAsset, "texture %s (%dx%d) cannot be uploaded: %s", texture.getKey().c_str(),
             image.width, image.height, SDL_GetError());
        SDL_DestroyTexture(slot->texture);
        slot->texture = nullptr;
        slot->complete = true;
        return 0;
    }
    ++uploads_;
    slot->rowsDone += rows;
    if (slot->rowsDone == image.height) {
        slot->complete = true;
        // The renderer has its copy; a file texture can decode again if another renderer asks.
        texture.dropPixels();
    }
    return created + pitch * size_t(rows);
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    if (SdlTextureSlot* slot = slotOf(*texture); slot && slot->complete) return slot->texture;
    // Drawn before its upload was done ahead: the rest goes now, whatever it costs.
    uploadTexture(*texture, SIZE_MAX);
    SdlTextureSlot* slot = slotOf(*texture);
    return slot && slot->complete ? slot->texture : nullptr;
}

SDL_FPoint SdlRenderer::toOutput(const AffineTransform& m, const Vec2& p) const {
    Vec2 d = m.apply(p);
    return SDL_FPoint{d.x * scaleX_, (designHeight_ - d.y) * scaleY_};
}

bool SdlRenderer::copyUpright(SDL_Texture* texture, const AffineTransform& m, const QuadDraw& q) {
    const Rect& r = q.textureRect;
    const SDL_Rect src{int(std::lround(r.getMinX())), int(std::lround(r.getMinY())),
                       int(std::lround(r.getMaxX())) - int(std::lround(r.getMinX())),
                       int(std::lround(r.getMaxY())) - int(std::lround(r.getMinY()))};
    if (src.w <= 0 || src.h <= 0) return false;
    const SDL_FPoint a = toOutput(m, q.origin), b = toOutput(m, q.origin + Vec2(q.size.width, q.size.height));
    const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // A negative scale mirrors the picture as a flip would; both together cancel.
    const bool mirrorX = (m.a < 0) != q.flipX, mirrorY = (m.d < 0) != q.flipY;
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    flush();
    SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(texture, q.opacity);
    SDL_SetTextureBlendMode(texture, q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    // Geometry takes its colour from the vertices; leave the texture neutral for it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++drawCalls_;
    return true;
}

void SdlRenderer::pushQuad(SDL_Texture* texture, bool additive, const AffineTransform& m, const Vec2 corners[4],
                           const SDL_FPoint uv[4], SDL_Color color) {
    if (texture != batchTexture_ || additive != batchAdditive_) {
        flush();
        batchTexture_ = texture;
        batchAdditive_ = additive;
    }
    SDL_FPoint out[4];
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = toOutput(m, corners[i]);
        minX = i ? std::min(minX, out[i].x) : out[i].x;
        maxX = i ? std::max(maxX, out[i].x) : out[i].x;
        minY = i ? std::min(minY, out[i].y) : out[i].y;
        maxY = i ? std::max(maxY, out[i].y) : out[i].y;
    }
    // The mapping is affine, so pieces of a quad join exactly.
    int nx = 1, ny = 1;
    if (software_) {
        nx = std::clamp(int(std::ceil((maxX - minX) / kSoftwarePiece)), 1, 64);
        ny = std::clamp(int(std::ceil((maxY - minY) / kSoftwarePiece)), 1, 64);
    }
    // Corners go bottom-left, bottom-right, top-right, top-left: s runs along the bottom
    // edge, t up the left one.
    auto lerp = [](const SDL_FPoint c[4], float s, float t) {
        return SDL_FPoint{c[0].x + s * (c[1].x - c[0].x) + t * (c[3].x - c[0].x),
                          c[0].y + s * (c[1].y - c[0].y) + t * (c[3].y - c[0].y)};
    };
    const int base = int(vertices_.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float s = float(i) / float(nx), t = float(j) / float(ny);
            vertices_.push_back(SDL_Vertex{lerp(out, s, t), color, lerp(uv, s, t)});
        }
    // SDL's software renderer turns any two triangles that make an axis-aligned rectangle
    // back into a plain copy, and that copy ignores a quarter turn of the picture inside
    // it. A quad that is axis-aligned on screen while its picture is turned (a 90 or 270
    // degree rotation, or a frame stored turned) is therefore cut into four triangles
    // around its centre, which no pair of makes a rectangle.
    const bool fan = software_ && texture && pictureTurnedOnScreen(out, uv);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int bl = base + j * (nx + 1) + i, br = bl + 1, tl = bl + nx + 1, tr = tl + 1;
            if (!fan) {
                for (int k : {bl, br, tr, bl, tr, tl}) indices_.push_back(k);
                continue;
            }
            const float s = (float(i) + 0.5f) / float(nx), t = (float(j) + 0.5f) / float(ny);
            const int centre = int(vertices_.size());
            vertices_.push_back(SDL_Vertex{lerp(out, s, t), color, lerp(uv, s, t)});
            for (int k : {bl, br, centre, br, tr, centre, tr, tl, centre, tl, bl, centre}) indices_.push_back(k);
        }
}

void SdlRenderer::flush() {
    if (!indices_.empty()) {
        if (batchTexture_)
            SDL_SetTextureBlendMode(batchTexture_, batchAdditive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::drawQuad(const AffineTransform& transform, const QuadDraw& q) {
    if (!q.texture || q.size.width == 0 || q.size.height == 0 || q.opacity == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const float tw = float(q.texture->getPixelsWide()), th = float(q.texture->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    SDL_Texture* texture = textureFor(q.texture);
    if (!texture) return;
    if (!begun_) beginFrame();
    if (software_ && !q.rotated && upright(transform) && copyUpright(texture, transform, q)) return;

    const Rect& r = q.textureRect;
    const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
    // Texture coordinates of the picture's corners, in the order bottom-left, bottom-right,
    // top-right, top-left (the order of the node-space corners below).
    SDL_FPoint bl{u0, v1}, br{u1, v1}, tr{u1, v0}, tl{u0, v0};
    if (q.rotated) {
        // Turned a quarter clockwise in the texture: the picture's left edge runs along
        // the top of the area it covers.
        bl = {u0, v0};
        tl = {u1, v0};
        tr = {u1, v1};
        br = {u0, v1};
    }
    if (q.flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (q.flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    const float x0 = q.origin.x, y0 = q.origin.y, x1 = x0 + q.size.width, y1 = y0 + q.size.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const SDL_FPoint uv[4] = {bl, br, tr, tl};
    pushQuad(texture, q.additive, transform, corners, uv, SDL_Color{q.color.r, q.color.g, q.color.b, q.opacity});
}

void SdlRenderer::drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color,
                                uint8_t opacity) {
    if (rect.size.width == 0 || rect.size.height == 0 || opacity == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (!begun_) beginFrame();
    if (software_ && upright(transform)) {
        const SDL_FPoint a = toOutput(transform, rect.origin),
                         b = toOutput(transform, Vec2(rect.getMaxX(), rect.getMaxY()));
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        flush();
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, opacity);
        SDL_RenderFillRectF(renderer_, &dst);
        ++drawCalls_;
        return;
    }
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    const SDL_FPoint uv[4] = {};
    pushQuad(nullptr, false, transform, corners, uv, SDL_Color{color.r, color.g, color.b, opacity});
}

}  // namespace engine

#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Texture.h"

namespace engine {

// One SDL texture holding rows [top, top + rows) of the picture. It serves draws of
// rows [from, to), and holds the row next to them on each side, so that filtering at
// their edges sees what it sees in the whole picture.
struct UploadedStrip {
    SDL_Texture* texture = nullptr;
    int from = 0, to = 0;
    int top = 0, rows = 0;
    int rowsDone = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color mod{255, 255, 255, 255};
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
};

// What a texture's renderer slot holds: the uploaded copy, whose it is and how much of it
// has been sent, and the draw state last set on the copy, so that draws change only what
// differs. The copy is one SDL texture, or for a large picture several, each holding a
// strip of its rows: making one SDL texture of a large picture touches all of its memory
// at once, which no frame can afford, while strips are made a frame or two apart.
struct UploadedTexture {
    // Rows of the picture that are wholly see-through, wholly opaque, or neither.
    enum class Rows : uint8_t { Clear, Opaque, Mixed };
    struct RowBand {
        int top, bottom;  // rows [top, bottom), top row 0
        Rows kind;
    };

    explicit UploadedTexture(std::weak_ptr<int> owner_) : owner(std::move(owner_)) {}

    std::weak_ptr<int> owner;
    std::vector<UploadedStrip> strips;  // top to bottom; empty when complete means the upload failed for good
    size_t stripsDone = 0;
    bool complete = false;
    int width = 0, height = 0;
    bool opaque = false;            // every pixel fully opaque
    std::vector<RowBand> rowBands;  // a large picture's bands of rows, when it has more than one
};

namespace {

void destroyStrips(UploadedTexture& u) {
    // A dead owner has taken its textures with it.
    if (!u.owner.expired())
        for (auto& strip : u.strips)
            if (strip.texture) SDL_DestroyTexture(strip.texture);
    u.strips.clear();
}

void freeUploaded(void* data) {
    auto* u = static_cast<UploadedTexture*>(data);
    destroyStrips(*u);
    delete u;
}

// Cuts the picture's rows into strips of about stripBytes, each cut moved (by up to half
// a strip back or a whole one on) to a row where the texture allows it, so that a frame
// is drawn from one strip; a picture with nowhere to cut is cut where it must be. A
// picture of no more rows than two strips stays whole.
void cutStrips(UploadedTexture& u, const Texture& texture, size_t stripBytes) {
    const int target = int(std::max<size_t>(1, stripBytes / (size_t(u.width) * 4)));
    for (int from = 0; from < u.height;) {
        int to = u.height;
        if (u.height - from > 2 * target) {
            const int ideal = from + target;
            to = ideal;
            if (!texture.canCutAt(ideal))
                for (int d = 1; d <= target; ++d) {
                    if (d <= target / 2 && texture.canCutAt(ideal - d)) {
                        to = ideal - d;
                        break;
                    }
                    if (texture.canCutAt(ideal + d)) {
                        to = ideal + d;
                        break;
                    }
                }
        }
        UploadedStrip strip;
        strip.from = from;
        strip.to = to;
        strip.top = std::max(0, from - 1);
        strip.rows = std::min(u.height, to + 1) - strip.top;
        u.strips.push_back(strip);
        from = to;
    }
}

// Pictures at least this wide, and at most this large, have their rows sorted into bands:
// the backgrounds, whose sky is often wholly see-through and whose ground wholly opaque.
constexpr int kRowBandMinWidth = 256;
constexpr size_t kRowBandMaxPixels = size_t(2048) * 1024;

// Notes what the picture's alpha allows a draw to skip: blending, when every pixel is
// opaque; rows, for a large picture with bands of see-through or opaque rows. Alpha is
// the fourth byte of a pixel in either byte order.
void noteAlpha(UploadedTexture& u, const Image& image) {
    using Rows = UploadedTexture::Rows;
    u.width = image.width;
    u.height = image.height;
    const size_t w = size_t(image.width);
    const uint8_t* alpha = image.rgba.data() + 3;
    u.opaque = !image.rgba.empty();
    for (size_t i = 0; i < image.rgba.size() / 4 && u.opaque; ++i) u.opaque = alpha[i * 4] == 255;
    u.rowBands.clear();
    if (u.opaque || image.width < kRowBandMinWidth || w * size_t(image.height) > kRowBandMaxPixels) return;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = alpha + size_t(y) * w * 4;
        Rows kind = row[0] == 0 ? Rows::Clear : row[0] == 255 ? Rows::Opaque : Rows::Mixed;
        for (size_t x = 1; x < w && kind != Rows::Mixed; ++x)
            if (row[x * 4] != row[0]) kind = Rows::Mixed;
        if (!u.rowBands.empty() && u.rowBands.back().kind == kind) u.rowBands.back().bottom = y + 1;
        else u.rowBands.push_back({y, y + 1, kind});
    }
    if (u.rowBands.size() < 2) u.rowBands.clear();
}

bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// The transform keeps rectangles upright on screen: no turn, or a quarter turn either way
// (mirroring and scaling allowed).
bool upright(const AffineTransform& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }
bool quarterTurned(const AffineTransform& m) { return std::fabs(m.a) < 1e-6f && std::fabs(m.d) < 1e-6f; }

// Which corner of its texture area each corner of a quad shows: 0 or 1 along the
// texture's x and along its y (y down), for the quad's corners bottom-left, bottom-right,
// top-right and top-left in that order.
struct TextureCorner {
    int x, y;
};
void textureCorners(const QuadDraw& q, TextureCorner out[4]) {
    TextureCorner bl{0, 1}, br{1, 1}, tr{1, 0}, tl{0, 0};
    if (q.rotated) {
        // Turned a quarter clockwise in the texture: the picture's left edge runs along
        // the top of the area it covers.
        bl = {0, 0};
        tl = {1, 0};
        tr = {1, 1};
        br = {0, 1};
    }
    if (q.flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (q.flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    out[0] = bl;
    out[1] = br;
    out[2] = tr;
    out[3] = tl;
}

// The part of q showing texture rows [top, bottom) of its area, as a quad of its own. The
// quad's corners are an affine map of the area's, so such parts join exactly.
QuadDraw rowsOf(const QuadDraw& q, float top, float bottom) {
    const Rect& r = q.textureRect;
    TextureCorner tc[4];
    textureCorners(q, tc);
    const float x0 = q.origin.x, y0 = q.origin.y, x1 = x0 + q.size.width, y1 = y0 + q.size.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vec2 at[2][2];  // where each corner of the texture area lands, by its texture x and y
    for (int i = 0; i < 4; ++i) at[tc[i].x][tc[i].y] = corners[i];
    const float t0 = (top - r.getMinY()) / r.size.height, t1 = (bottom - r.getMinY()) / r.size.height;
    auto point = [&](int x, float t) { return at[x][0] + (at[x][1] - at[x][0]) * t; };
    const Vec2 p[4] = {point(0, t0), point(1, t0), point(0, t1), point(1, t1)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& c : p) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    QuadDraw part = q;
    part.textureRect = Rect(r.getMinX(), top, r.size.width, bottom - top);
    part.origin = Vec2(minX, minY);
    part.size = Size(maxX - minX, maxY - minY);
    return part;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), life_(std::make_shared<int>(0)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, drawColor_.r, drawColor_.g, drawColor_.b, drawColor_.a);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    stripBytes_ = software_ ? 4u * 1024u * 1024u : 2u * 1024u * 1024u;
}

SdlRenderer::~SdlRenderer() {
    for (const Held& d : held_)
        if (d.quad.texture) d.quad.texture->release();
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
    // Cleared before the first thing is sent, unless that is an opaque picture covering
    // the whole target.
    clearPending_ = true;
}

void SdlRenderer::warmUp() {
    if (software_) return;
    flush();
    // Pipelines depend on the blend, the filter and whether each side of the texture is a
    // power of two.
    const int sides[][2] = {{16, 16}, {24, 24}, {16, 24}, {24, 16}};
    const std::vector<uint32_t> pixels(24 * 24, 0x80808080u);
    for (const auto& side : sides) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, side[0], side[1]);
        if (!t) continue;
        SDL_UpdateTexture(t, nullptr, pixels.data(), side[0] * 4);
        for (SDL_ScaleMode scale : {SDL_ScaleModeLinear, SDL_ScaleModeNearest})
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE, SDL_BLENDMODE_ADD}) {
                SDL_SetTextureScaleMode(t, scale);
                SDL_SetTextureBlendMode(t, blend);
                const SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                         {{8, 0}, {255, 255, 255, 255}, {1, 0}},
                                         {{0, 8}, {255, 255, 255, 255}, {0, 1}}};
                SDL_RenderGeometry(renderer_, t, v, 3, nullptr, 0);
                // Drawn now, one by one: the driver builds a pipeline when it draws.
                SDL_RenderFlush(renderer_);
            }
        SDL_DestroyTexture(t);
    }
    const SDL_Rect dot{0, 0, 8, 8};
    SDL_SetRenderDrawColor(renderer_, 128, 128, 128, 128);
    SDL_RenderFillRect(renderer_, &dot);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Reading a pixel back waits until all of it is done.
    const SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderDrawColor(renderer_, drawColor_.r, drawColor_.g, drawColor_.b, drawColor_.a);
}

void SdlRenderer::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    setDrawColor(SDL_Color{0, 0, 0, 255});
    SDL_RenderClear(renderer_);
}

void SdlRenderer::finishFrame() {
    if (!begun_) beginFrame();
    emitHeld();
    flush();
    clearIfPending();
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
    emitHeld();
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
    clearIfPending();
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    emitHeld();
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

UploadedTexture* SdlRenderer::slotOf(const Texture& texture) const {
    auto* slot = static_cast<UploadedTexture*>(texture.rendererData());
    return slot && slot->owner.lock() == life_ ? slot : nullptr;
}

bool SdlRenderer::hasUploaded(const Texture& texture) const {
    const UploadedTexture* slot = slotOf(texture);
    return slot && slot->complete;
}

size_t SdlRenderer::uploadTexture(Texture& texture, size_t budgetBytes) {
    UploadedTexture* slot = slotOf(texture);
    if (slot && slot->complete) return 0;
    // Pixels come in the renderer's own format (ARGB words), so SDL copies them as they are.
    const Image& image = texture.uploadPixels();  // a picture that fails to decode has warned already
    if (!slot) {
        slot = new UploadedTexture{life_};
        texture.setRendererData(slot, freeUploaded);
        if (image.empty()) {
            slot->complete = true;
            return 0;
        }
        // The whole picture is at hand now: what its alpha lets a draw skip is noted once.
        noteAlpha(*slot, image);
        cutStrips(*slot, texture, stripBytes_);
    }
    if (image.empty() || image.order != Texture::kUploadOrder) {
        // Its pixels went away half-way (nothing does this); start it afresh next time.
        texture.setRendererData(nullptr, nullptr);
        return 0;
    }
    const size_t pitch = size_t(image.width) * 4;
    size_t spent = 0;
    bool sent = false;  // at least one row goes each call
    auto fail = [&](const char* what) {
        warn(WarningKind::MalformedAsset, "texture %s (%dx%d) cannot be %s: %s", texture.getKey().c_str(), image.width,
             image.height, what, SDL_GetError());
        destroyStrips(*slot);
        slot->complete = true;
        return spent;
    };
    while (slot->stripsDone < slot->strips.size()) {
        UploadedStrip& strip = slot->strips[slot->stripsDone];
        if (!strip.texture) {
            // Making the copy touches all of its memory, about what sending its pixels
            // costs: it counts against the budget. A strip that does not fit what is left
            // of the budget is made next time.
            const size_t created = pitch * size_t(strip.rows);
            if (sent && created > budgetBytes) break;
            strip.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                              strip.rows);
            if (!strip.texture) return fail("uploaded");
            SDL_SetTextureBlendMode(strip.texture, strip.blend);
            SDL_SetTextureScaleMode(strip.texture, strip.scale);
            spent += created;
            budgetBytes = budgetBytes > created ? budgetBytes - created : 0;
        }
        const int left = strip.rows - strip.rowsDone;
        int rows = budgetBytes >= pitch * size_t(left) ? left : int(budgetBytes / pitch);
        if (!sent) rows = std::max(rows, 1);
        if (rows == 0) break;
        const SDL_Rect band{0, strip.rowsDone, image.width, rows};
        const uint8_t* from = image.rgba.data() + pitch * size_t(strip.top + strip.rowsDone);
        if (SDL_UpdateTexture(strip.texture, &band, from, int(pitch)) != 0) return fail("uploaded");
        ++uploads_;
        sent = true;
        strip.rowsDone += rows;
        spent += pitch * size_t(rows);
        budgetBytes -= std::min(budgetBytes, pitch * size_t(rows));
        if (strip.rowsDone < strip.rows) break;
        ++slot->stripsDone;
    }
    if (slot->stripsDone == slot->strips.size()) {
        slot->complete = true;
        // The renderer has its copy; a file texture can decode again if another renderer asks.
        texture.dropPixels();
    }
    return spent;
}

UploadedTexture* SdlRenderer::uploaded(Texture* texture) {
    UploadedTexture* slot = slotOf(*texture);
    // Drawn before its upload was done ahead: the rest goes now, whatever it costs.
    if (!slot || !slot->complete) {
        uploadTexture(*texture, SIZE_MAX);
        slot = slotOf(*texture);
    }
    return slot && slot->complete && !slot->strips.empty() ? slot : nullptr;
}

bool SdlRenderer::coversOutput(const AffineTransform& m, const Rect& rect) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_FPoint a = toOutput(m, rect.origin), b = toOutput(m, Vec2(rect.getMaxX(), rect.getMaxY()));
    return std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= float(w) &&
           std::max(a.y, b.y) >= float(h);
}

SDL_FPoint SdlRenderer::toOutput(const AffineTransform& m, const Vec2& p) const {
    Vec2 d = m.apply(p);
    return SDL_FPoint{d.x * scaleX_, (designHeight_ - d.y) * scaleY_};
}

Rect SdlRenderer::viewRect() const {
    const Size design = Director::getInstance()->getWinSize();
    if (clips_.empty() || !begun_) return Rect(0, 0, design.width, design.height);
    const SDL_Rect& c = clips_.back();
    return Rect(float(c.x) / scaleX_, designHeight_ - float(c.y + c.h) / scaleY_, float(c.w) / scaleX_,
                float(c.h) / scaleY_);
}

void SdlRenderer::setTextureState(UploadedStrip* u, SDL_Color mod, SDL_BlendMode blend, SDL_ScaleMode scale) {
    if (scale != u->scale) {
        SDL_SetTextureScaleMode(u->texture, scale);
        u->scale = scale;
        ++stateChanges_;
    }
    if (mod.r != u->mod.r || mod.g != u->mod.g || mod.b != u->mod.b) {
        SDL_SetTextureColorMod(u->texture, mod.r, mod.g, mod.b);
        ++stateChanges_;
    }
    if (mod.a != u->mod.a) {
        SDL_SetTextureAlphaMod(u->texture, mod.a);
        ++stateChanges_;
    }
    u->mod = mod;
    if (blend != u->blend) {
        SDL_SetTextureBlendMode(u->texture, blend);
        u->blend = blend;
        ++stateChanges_;
    }
}

void SdlRenderer::setDrawColor(SDL_Color color) {
    if (sameColour(color, drawColor_)) return;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    drawColor_ = color;
    ++stateChanges_;
}

bool SdlRenderer::copyAxisAligned(UploadedStrip* strip, SDL_BlendMode blend, const AffineTransform& m,
                                  const QuadDraw& q) {
    const Rect& r = q.textureRect;
    const SDL_Rect src{int(std::lround(r.getMinX())), int(std::lround(r.getMinY())),
                       int(std::lround(r.getMaxX())) - int(std::lround(r.getMinX())),
                       int(std::lround(r.getMaxY())) - int(std::lround(r.getMinY()))};
    if (src.w <= 0 || src.h <= 0) return false;
    // Where the texture area's top-left corner and its two edges from it land on screen.
    const float x0 = q.origin.x, y0 = q.origin.y, x1 = x0 + q.size.width, y1 = y0 + q.size.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    TextureCorner tc[4];
    textureCorners(q, tc);
    SDL_FPoint at[2][2];
    for (int i = 0; i < 4; ++i) at[tc[i].x][tc[i].y] = toOutput(m, corners[i]);
    const SDL_FPoint o = at[0][0];
    const float exX = at[1][0].x - o.x, exY = at[1][0].y - o.y;  // the texture's x edge
    const float eyX = at[0][1].x - o.x, eyY = at[0][1].y - o.y;  // the texture's y edge
    SDL_FRect dst;
    SDL_FPoint centre{0, 0};
    double angle = 0;
    int flip = 0;
    if (std::fabs(exY) <= std::fabs(exX)) {
        // Not turned: mirrored across or upside down at most.
        const SDL_FPoint a = toOutput(m, q.origin), b = toOutput(m, q.origin + Vec2(q.size.width, q.size.height));
        dst = SDL_FRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        flip = (exX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (eyY < 0 ? SDL_FLIP_VERTICAL : 0);
    } else {
        // Turned a quarter: SDL lays the area (flipped first) into a box of its own
        // proportions and turns the box clockwise about a centre. A quarter clockwise takes
        // the texture's y edge to the left, three quarters to the right; otherwise it must
        // be flipped as well.
        angle = exY > 0 ? 90 : 270;
        flip = (angle == 90 ? eyX > 0 : eyX < 0) ? SDL_FLIP_VERTICAL : 0;
        // SDL rounds a box and a centre that fall between pixels either way, so both are
        // chosen whole: the box at the result's corner (or a pixel below it) and the centre
        // that turns it onto the result.
        const long tx = std::lround(std::min({at[0][0].x, at[1][0].x, at[0][1].x, at[1][1].x}));
        const long ty = std::lround(std::min({at[0][0].y, at[1][0].y, at[0][1].y, at[1][1].y}));
        const long w = std::lround(std::fabs(exY)), h = std::lround(std::fabs(eyX));
        long dx = tx, dy = ty, cx = 0, cy = 0;
        if (angle == 90) {
            if ((tx + ty + dy - dx + h) % 2 != 0) dy += 1;
            cy = (tx + ty + dy - dx + h) / 2;
            cx = cy - ty + dx;
        } else {
            if ((tx + ty + w + dx - dy) % 2 != 0) dy += 1;
            cx = (tx + ty + w + dx - dy) / 2;
            cy = cx - tx + dy;
        }
        dst = SDL_FRect{float(dx), float(dy), float(w), float(h)};
        centre = SDL_FPoint{float(cx - dx), float(cy - dy)};
    }
    flush();
    clearIfPending();
    setTextureState(strip, SDL_Color{q.color.r, q.color.g, q.color.b, q.opacity}, blend, SDL_ScaleModeLinear);
    SDL_RenderCopyExF(renderer_, strip->texture, &src, &dst, angle,
                      angle == 0 ? nullptr : &centre, SDL_RendererFlip(flip));
    ++drawCalls_;
    return true;
}

void SdlRenderer::pushQuad(UploadedStrip* strip, SDL_BlendMode blend, SDL_ScaleMode scale, const AffineTransform& m,
                           const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color) {
    if (strip != batchStrip_ || blend != batchBlend_ || scale != batchScale_) {
        flush();
        batchStrip_ = strip;
        batchBlend_ = blend;
        batchScale_ = scale;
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
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int bl = base + j * (nx + 1) + i, br = bl + 1, tl = bl + nx + 1, tr = tl + 1;
            for (int k : {bl, br, tr, bl, tr, tl}) indices_.push_back(k);
        }
}

void SdlRenderer::flush() {
    if (!indices_.empty()) {
        SDL_Texture* texture = nullptr;
        if (batchStrip_) {
            // Geometry takes its colour from the vertices: the texture stays neutral for it.
            setTextureState(batchStrip_, SDL_Color{255, 255, 255, 255}, batchBlend_, batchScale_);
            texture = batchStrip_->texture;
        }
        clearIfPending();
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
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
    UploadedTexture* slot = uploaded(q.texture);
    if (!slot) return;
    if (!begun_) beginFrame();
    // A picture with no see-through pixel, drawn whole over what lies below, needs no blending.
    const bool unblended = !q.additive && q.opacity == 255 && slot->opaque;
    const SDL_BlendMode blend = q.additive ? SDL_BLENDMODE_ADD : unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (slot->strips.size() > 1) {
        drawFromStrips(slot, transform, q, blend);
        return;
    }
    if (drawInRowBands(slot, transform, q)) return;
    drawPicture(slot, &slot->strips[0], transform, q, blend);
}

void SdlRenderer::emitHeld() {
    if (!holding_) return;
    holding_ = false;
    std::vector<Held> held;
    held.swap(held_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Output rows that later opaque pictures, drawn without blending and upright, cover
    // from edge to edge: the backdrop need not be drawn there. A pixel is covered when its
    // centre lies inside a picture's box.
    std::vector<std::vector<std::pair<int, int>>> spans(size_t(std::max(h, 0)));
    for (size_t i = 1; i < held.size(); ++i) {
        const Held& d = held[i];
        if (!d.slot || d.blend != SDL_BLENDMODE_NONE || !upright(d.transform)) continue;
        const SDL_FPoint a = toOutput(d.transform, d.quad.origin),
                         b = toOutput(d.transform, d.quad.origin + Vec2(d.quad.size.width, d.quad.size.height));
        const int x0 = std::max(0, int(std::ceil(std::min(a.x, b.x) - 0.5f)));
        const int x1 = std::min(w, int(std::ceil(std::max(a.x, b.x) - 0.5f)));
        const int y0 = std::max(0, int(std::ceil(std::min(a.y, b.y) - 0.5f)));
        const int y1 = std::min(h, int(std::ceil(std::max(a.y, b.y) - 0.5f)));
        if (x1 > x0)
            for (int y = y0; y < y1; ++y) spans[size_t(y)].emplace_back(x0, x1);
    }
    auto covered = [&](int y) {
        auto& row = spans[size_t(y)];
        std::sort(row.begin(), row.end());
        int reach = 0;
        for (auto [x0, x1] : row) {
            if (x0 > reach) return false;
            reach = std::max(reach, x1);
        }
        return reach >= w;
    };
    int top = 0, bottom = h;
    while (bottom > top && covered(bottom - 1)) --bottom;
    while (top < bottom && covered(top)) ++top;

    // The backdrop keeps its rows between: only when it lands 1:1 on whole rows, upright and
    // not turned in its texture, so that the rows it keeps are drawn as they were.
    Held& base = held[0];
    QuadDraw kept = base.quad;
    const Rect& r = kept.textureRect;
    const SDL_FPoint a = toOutput(base.transform, kept.origin),
                     b = toOutput(base.transform, kept.origin + Vec2(kept.size.width, kept.size.height));
    const float outTop = std::min(a.y, b.y), outHeight = std::fabs(b.y - a.y);
    const bool exact = !kept.rotated && !kept.flipY && whole(outTop) && whole(r.getMinY()) &&
                       std::fabs(outHeight - r.size.height) < 1e-3f && (top > 0 || bottom < h);
    bool drawn = true;
    if (exact) {
        const float firstRow = r.getMinY() + (float(top) - std::round(outTop));
        const float lastRow = r.getMinY() + (float(bottom) - std::round(outTop));
        const float from = std::max(r.getMinY(), firstRow), to = std::min(r.getMaxY(), lastRow);
        drawn = to > from;
        if (drawn) kept = rowsOf(kept, from, to);
        // What it no longer covers, the pictures over it do: there is nothing to clear.
        clearPending_ = false;
    }
    if (drawn) emitPicture(base.slot, base.strip, base.transform, kept, base.blend);
    for (size_t i = 1; i < held.size(); ++i) {
        const Held& d = held[i];
        if (d.slot) emitPicture(d.slot, d.strip, d.transform, d.quad, d.blend);
        else emitSolidRect(d.transform, d.rect, d.color, d.opacity);
    }
    flush();
    for (const Held& d : held)
        if (d.quad.texture) d.quad.texture->release();
}

void SdlRenderer::drawFromStrips(UploadedTexture* slot, const AffineTransform& m, const QuadDraw& q,
                                 SDL_BlendMode blend) {
    const Rect& r = q.textureRect;
    const float r0 = r.getMinY(), r1 = r.getMaxY();
    if (r1 <= r0) return;
    for (auto& strip : slot->strips)
        if (float(strip.from) <= r0 + 1e-3f && r1 - 1e-3f <= float(strip.to)) {
            drawPicture(slot, &strip, m, q, blend);
            return;
        }
    // The area crosses a cut: each strip draws its rows of it, as a quad of its own.
    for (auto& strip : slot->strips) {
        const float top = std::max(r0, float(strip.from)), bottom = std::min(r1, float(strip.to));
        if (bottom > top) drawPicture(slot, &strip, m, rowsOf(q, top, bottom), blend);
    }
}

bool SdlRenderer::drawInRowBands(UploadedTexture* slot, const AffineTransform& m, const QuadDraw& q) {
    using Rows = UploadedTexture::Rows;
    const Rect& r = q.textureRect;
    // Whole rows of the picture, neither turned nor upside down, blended normally.
    if (slot->rowBands.empty() || q.rotated || q.flipY || q.additive) return false;
    if (std::fabs(r.getMinX()) > 1e-3f || std::fabs(r.getMaxX() - float(slot->width)) > 1e-3f) return false;
    if (!whole(r.getMinY()) || !whole(r.getMaxY())) return false;
    const int r0 = int(std::lround(r.getMinY())), r1 = int(std::lround(r.getMaxY()));
    if (r0 < 0 || r1 > slot->height || r1 <= r0) return false;
    // The software renderer copies a picture drawn 1:1 on whole rows without filtering, so
    // its bands are exact there; scaled or between rows it is drawn whole. Filtering
    // elsewhere mixes a row with its neighbours, so a band's rows next to another kind of
    // band count as mixed.
    bool narrow = true;
    if (software_) {
        if (!upright(m)) return false;
        const SDL_FPoint a = toOutput(m, q.origin), b = toOutput(m, q.origin + Vec2(q.size.width, q.size.height));
        if (std::fabs(std::fabs(b.x - a.x) - r.size.width) > 1e-3f ||
            std::fabs(std::fabs(b.y - a.y) - r.size.height) > 1e-3f || !whole(a.y))
            return false;
        narrow = false;
    }
    struct Segment {
        int top, bottom;
        Rows kind;
    };
    std::vector<Segment> segments;
    auto add = [&](int top, int bottom, Rows kind) {
        top = std::max(top, r0);
        bottom = std::min(bottom, r1);
        if (bottom <= top) return;
        if (!segments.empty() && segments.back().kind == kind) segments.back().bottom = bottom;
        else segments.push_back({top, bottom, kind});
    };
    for (const auto& band : slot->rowBands) {
        if (band.bottom <= r0 || band.top >= r1) continue;
        int top = band.top, bottom = band.bottom;
        if (narrow && band.kind != Rows::Mixed) {
            top += band.top > 0 ? 1 : 0;
            bottom -= band.bottom < slot->height ? 1 : 0;
        }
        if (bottom <= top) {
            add(band.top, band.bottom, Rows::Mixed);
            continue;
        }
        add(band.top, top, Rows::Mixed);
        add(top, bottom, band.kind);
        add(bottom, band.bottom, Rows::Mixed);
    }
    // Texture rows run down from the quad's top edge.
    const float rowHeight = q.size.height / float(r1 - r0), topY = q.origin.y + q.size.height;
    for (const Segment& seg : segments) {
        if (seg.kind == Rows::Clear) continue;
        QuadDraw part = q;
        part.textureRect = Rect(r.getMinX(), float(seg.top), r.size.width, float(seg.bottom - seg.top));
        const float partTop = topY - float(seg.top - r0) * rowHeight, partBottom = topY - float(seg.bottom - r0) * rowHeight;
        part.origin = Vec2(q.origin.x, partBottom);
        part.size = Size(q.size.width, partTop - partBottom);
        const bool unblended = seg.kind == Rows::Opaque && q.opacity == 255;
        drawPicture(slot, &slot->strips[0], m, part, unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    return true;
}

void SdlRenderer::drawPicture(UploadedTexture* slot, UploadedStrip* strip, const AffineTransform& transform,
                              const QuadDraw& area, SDL_BlendMode blend) {
    if (!holding_ && !software_ && blend == SDL_BLENDMODE_NONE && clearPending_ && vertices_.empty() &&
        clips_.empty() && upright(transform) && coversOutput(transform, Rect(area.origin, area.size)))
        holding_ = true;  // the frame's backdrop: what later opaque pictures hide of it is not drawn
    if (holding_) {
        held_.push_back(Held{slot, strip, transform, area, blend, {}, {}, 0});
        if (area.texture) area.texture->retain();
        return;
    }
    emitPicture(slot, strip, transform, area, blend);
}

void SdlRenderer::emitPicture(UploadedTexture* slot, UploadedStrip* strip, const AffineTransform& transform,
                              const QuadDraw& area, SDL_BlendMode blend) {
    // The area in the strip's own rows.
    QuadDraw q = area;
    q.textureRect.origin.y -= float(strip->top);
    if (blend == SDL_BLENDMODE_NONE) {
        ++unblendedDraws_;
        // The frame's first picture, opaque and over the whole target, hides the clear.
        if (clearPending_ && vertices_.empty() && clips_.empty() && upright(transform) &&
            coversOutput(transform, Rect(q.origin, q.size)))
            clearPending_ = false;
    }
    // On the software renderer a quad that stays upright on screen is copied, which is
    // exact to the pixel whichever way the picture is turned or mirrored.
    if (software_ && (upright(transform) || quarterTurned(transform)) && copyAxisAligned(strip, blend, transform, q))
        return;

    const float tw = float(slot->width), th = float(strip->rows);
    const Rect& r = q.textureRect;
    const float u[2] = {r.getMinX() / tw, r.getMaxX() / tw}, v[2] = {r.getMinY() / th, r.getMaxY() / th};
    TextureCorner tc[4];
    textureCorners(q, tc);
    SDL_FPoint uv[4];
    for (int i = 0; i < 4; ++i) uv[i] = SDL_FPoint{u[tc[i].x], v[tc[i].y]};
    const float x0 = q.origin.x, y0 = q.origin.y, x1 = x0 + q.size.width, y1 = y0 + q.size.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // A picture, or whole rows of it, landing 1:1 on whole pixels samples texel centres
    // only, where the nearest texel is what filtering gives, and far cheaper on a GL renderer.
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (!software_ && !q.rotated && upright(transform) && r.getMinX() == 0 && r.size.width == tw &&
        whole(r.getMinY()) && whole(r.getMaxY())) {
        const SDL_FPoint a = toOutput(transform, corners[0]), b = toOutput(transform, corners[2]);
        if (whole(a.x) && whole(a.y) && std::fabs(std::fabs(b.x - a.x) - r.size.width) < 1e-3f &&
            std::fabs(std::fabs(b.y - a.y) - r.size.height) < 1e-3f)
            scale = SDL_ScaleModeNearest;
    }
    pushQuad(strip, blend, scale, transform, corners, uv, SDL_Color{q.color.r, q.color.g, q.color.b, q.opacity});
}

void SdlRenderer::drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color,
                                uint8_t opacity) {
    if (rect.size.width == 0 || rect.size.height == 0 || opacity == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (!begun_) beginFrame();
    if (holding_) {
        held_.push_back(Held{nullptr, nullptr, transform, QuadDraw{}, SDL_BLENDMODE_BLEND, rect, color, opacity});
        return;
    }
    emitSolidRect(transform, rect, color, opacity);
}

void SdlRenderer::emitSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color,
                                uint8_t opacity) {
    if (software_ && upright(transform)) {
        const SDL_FPoint a = toOutput(transform, rect.origin),
                         b = toOutput(transform, Vec2(rect.getMaxX(), rect.getMaxY()));
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        flush();
        clearIfPending();
        setDrawColor(SDL_Color{color.r, color.g, color.b, opacity});
        SDL_RenderFillRectF(renderer_, &dst);
        ++drawCalls_;
        return;
    }
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    const SDL_FPoint uv[4] = {};
    // Untextured geometry blends by the renderer's draw mode, which stays BLEND.
    pushQuad(nullptr, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, transform, corners, uv,
             SDL_Color{color.r, color.g, color.b, opacity});
}

}  // namespace engine

// The SDL renderer, drawn through the software canvas: sprites land where their
// node-to-world transform says (rotation, mirroring by negative scale, flips, anchor),
// with their opacity blended over what lies below; stored-rotated frames come out upright;
// one texture's quads go out together; textures survive the renderer they were uploaded to.
//
// BRIGHTFALL_TEST_GL=1 SDL_VIDEODRIVER=offscreen runs the same checks on the accelerated
// renderer (Mesa's GL); with BRIGHTFALL_TEST_GL=optional they are skipped where there is
// none. ctest runs them that way in an entry of their own with the leak checker off, since
// Mesa's allocations read as leaks under the sanitizers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/tilemap/TileMap.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;
using rendertest::blend;
using rendertest::distance;
using rendertest::pixelAt;
using rendertest::str;

namespace {

const Color3B kGround(60, 60, 60);

Texture* autoreleased(Texture* t) {
    t->autorelease();
    return t;
}

// Draws its whole texture as one quad of its content size, adding its light when asked.
class QuadNode : public Node {
public:
    static QuadNode* make(Texture* texture, bool additive) {
        auto* n = new QuadNode();
        n->init();
        n->texture_ = texture;
        n->additive_ = additive;
        n->setContentSize(texture->getContentSize());
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->autorelease();
        return n;
    }
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        QuadDraw q;
        q.texture = texture_;
        q.textureRect = Rect(Vec2(), texture_->getContentSize());
        q.size = texture_->getContentSize();
        q.color = getColor();
        q.opacity = getOpacity();
        q.additive = additive_;
        renderer.drawQuad(transform, q);
    }

private:
    Texture* texture_ = nullptr;
    bool additive_ = false;
};

// Something to draw into and read back: the software canvas, or a hidden window's
// accelerated renderer.
class Target {
public:
    virtual ~Target() = default;
    virtual SdlRenderer& renderer() = 0;
    virtual Image readPixels() = 0;
};

class CanvasTarget : public Target {
public:
    CanvasTarget() : canvas_(SoftwareCanvas::create(960, 640)) {}
    bool ok() const { return canvas_ != nullptr; }
    SdlRenderer& renderer() override { return canvas_->renderer(); }
    Image readPixels() override { return canvas_->readPixels(); }

private:
    std::unique_ptr<SoftwareCanvas> canvas_;
};

class GlTarget : public Target {
public:
    GlTarget() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("gl", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        SDL_Renderer* sdl = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (sdl) renderer_ = std::make_unique<SdlRenderer>(sdl);
    }
    ~GlTarget() override {
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return renderer_ && !renderer_->isSoftware(); }
    SdlRenderer& renderer() override { return *renderer_; }
    Image readPixels() override {
        renderer_->finishFrame();
        Image image;
        image.width = 960;
        image.height = 640;
        image.rgba.resize(960 * 640 * 4);
        SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), 960 * 4);
        SDL_RenderPresent(renderer_->sdl());
        return image;
    }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

bool glOptional() {
    const char* gl = std::getenv("BRIGHTFALL_TEST_GL");
    return gl && std::string(gl) == "optional";
}

std::unique_ptr<Target> makeTarget() {
    if (std::getenv("BRIGHTFALL_TEST_GL")) {
        auto gl = std::make_unique<GlTarget>();
        if (gl->ok()) return gl;
        if (!glOptional())
            ADD_FAILURE() << "BRIGHTFALL_TEST_GL is set but no accelerated renderer opened (SDL_VIDEODRIVER=offscreen?)";
        return nullptr;
    }
    auto canvas = std::make_unique<CanvasTarget>();
    if (canvas->ok()) return canvas;
    return nullptr;
}

class SdlRendererTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = makeTarget();
        if (!canvas && glOptional()) GTEST_SKIP() << "no accelerated renderer here";
        ASSERT_NE(canvas, nullptr);
        root = Node::create();
        root->addChild(LayerColor::create(Color4B(kGround, 255)), -1);
    }
    Image draw() {
        root->visit(canvas->renderer(), AffineTransform::IDENTITY);
        return canvas->readPixels();
    }
    std::unique_ptr<Target> canvas;
    Node* root = nullptr;
};

}  // namespace

TEST_F(SdlRendererTest, SpritesLandWhereTheirTransformSays) {
    struct Case {
        const char* name;
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
        uint8_t opacity;
        Vec2 anchor;
    };
    const Case cases[] = {
        {"plain", 0, 1, 1, false, false, 255, {0.5f, 0.5f}},
        {"rotated, mirrored, half transparent", 90, -1, 1, false, false, 128, {0.5f, 0.5f}},
        {"a quarter turn", 90, 1, 1, false, false, 255, {0.5f, 0.5f}},
        {"three quarter turns, flipped", 270, 1, 1, true, false, 255, {0.5f, 0.5f}},
        {"turned 30 degrees and scaled", 30, 2, 1.5f, false, false, 255, {0.5f, 0.5f}},
        {"upside down by scale, corner anchor", 0, 1, -1, false, false, 200, {0, 0}},
        {"flipped across", 0, 1, 1, true, false, 255, {0.5f, 0.5f}},
        {"flipped both ways, rotated back", -45, 1, 1, true, true, 255, {1, 0}},
    };
    const int w = 40, h = 20;
    Texture* texture = autoreleased(Texture::createFromImage(rendertest::quarters(w, h), "quarters"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint(c.anchor);
        s->setPosition(480, 320);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setOpacity(c.opacity);
        root->addChild(s);
        Image image = draw();
        // Points well inside each quarter of the node's box, and a few outside it.
        for (float fx : {0.15f, 0.35f, 0.65f, 0.85f})
            for (float fy : {0.2f, 0.8f}) {
                Vec2 node(fx * w, fy * h);
                // The picture's own pixel under that node point: node y runs up, picture rows down.
                float px = c.flipX ? w - node.x : node.x, py = c.flipY ? node.y : h - node.y;
                Color3B want = blend(rendertest::quarterColour(w, h, px, py), kGround, c.opacity);
                Color4B got = pixelAt(image, s->convertToWorldSpace(node));
                EXPECT_LE(distance(got, want), 3) << "node point " << node.x << "," << node.y << " got " << str(got);
            }
        for (Vec2 outside : {Vec2(-4, h / 2.0f), Vec2(w + 4.0f, h / 2.0f), Vec2(w / 2.0f, -4), Vec2(w / 2.0f, h + 4.0f)})
            EXPECT_LE(distance(pixelAt(image, s->convertToWorldSpace(outside)), kGround), 0)
                << "outside point " << outside.x << "," << outside.y;
        if (c.rotation == 90 && c.scaleX == -1) {
            // Worked by hand: the red top-left quarter ends up right of and below the
            // centre, a mirrored quarter turn clockwise.
            EXPECT_LE(distance(pixelAt(image, Vec2(485, 310)), blend(Color3B::RED, kGround, 128)), 3);
            EXPECT_LE(distance(pixelAt(image, Vec2(475, 330)), blend(Color3B::YELLOW, kGround, 128)), 3);
        }
        s->removeFromParent();
    }
}

TEST_F(SdlRendererTest, AFrameStoredTurnedInItsSheetIsDrawnUpright) {
    // A 40 x 20 picture kept turned a quarter clockwise in a 20 x 40 texture, after a
    // 3-pixel margin: picture pixel (x, y) sits at texture pixel (3 + 19 - y, x).
    const int w = 40, h = 20, margin = 3;
    Image picture = rendertest::quarters(w, h);
    Image sheet;
    sheet.width = margin + h;
    sheet.height = w;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                sheet.rgba[(size_t(x) * size_t(sheet.width) + size_t(margin + h - 1 - y)) * 4 + size_t(k)] =
                    picture.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)];
    Texture* texture = autoreleased(Texture::createFromImage(sheet, "turned"));
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(margin, 0, w, h), true, Vec2(), Size(w, h));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(480, 320);
    root->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(w, h));
    Image image = draw();
    const struct {
        Vec2 at;
        Color3B colour;
    } checks[] = {{{470, 325}, Color3B::RED},  {{490, 325}, Color3B::GREEN},
                  {{470, 315}, Color3B::BLUE}, {{490, 315}, Color3B::YELLOW},
                  {{480, 335}, kGround},       {{505, 320}, kGround}};
    for (const auto& c : checks)
        EXPECT_LE(distance(pixelAt(image, c.at), c.colour), 0) << c.at.x << "," << c.at.y << " got "
                                                               << str(pixelAt(image, c.at));
}

TEST_F(SdlRendererTest, QuadsOfOneTextureGoOutTogetherInDrawOrder) {
    Texture* a = autoreleased(Texture::createFromImage(rendertest::quarters(8, 8), "a"));
    Texture* b = autoreleased(Texture::createFromImage(rendertest::quarters(8, 8), "b"));
    // Turned sprites: upright ones are copied one by one on the software renderer.
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(a);
        s->setPosition(20.0f + 10 * i, 20);
        s->setRotation(45);
        root->addChild(s);
    }
    // A sprite of another texture drawn on top of the first one of a's.
    Sprite* top = Sprite::createWithTexture(b);
    top->setPosition(20, 20);
    top->setRotation(45);
    top->setColor(Color3B(0, 0, 0));
    root->addChild(top, 1);
    const long before = canvas->renderer().drawCalls();
    Image image = draw();
    // The ground, the ten of a, and b: three calls.
    EXPECT_EQ(canvas->renderer().drawCalls() - before, 3);
    EXPECT_LE(distance(pixelAt(image, Vec2(20, 20)), Color3B::BLACK), 0) << "b must cover a";
    EXPECT_GT(distance(pixelAt(image, Vec2(30, 20)), kGround), 100) << "the second of a";
}

TEST_F(SdlRendererTest, AdditiveQuadsAddTheirLightAndLeaveTheTextureAsItWas) {
    Texture* texture = autoreleased(Texture::createFromImage(rendertest::quarters(40, 40), "light"));
    // Upright ones are copied on the software renderer, turned ones go through geometry.
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        QuadNode* added = QuadNode::make(texture, true);
        QuadNode* covering = QuadNode::make(texture, false);
        for (QuadNode* n : {added, covering}) {
            n->setRotation(rotation);
            n->setOpacity(128);
            root->addChild(n);
        }
        added->setPosition(300, 300);
        covering->setPosition(600, 300);
        Image image = draw();
        // The red quarter (top left) over the ground.
        const Vec2 redQuarter(10, 30);
        const Color3B sum(uint8_t(60 + 255 * 128 / 255), 60, 60);
        EXPECT_LE(distance(pixelAt(image, added->convertToWorldSpace(redQuarter)), sum), 2);
        EXPECT_LE(distance(pixelAt(image, covering->convertToWorldSpace(redQuarter)), blend(Color3B::RED, kGround, 128)),
                  2);
        added->removeFromParent();
        covering->removeFromParent();
    }
}

TEST_F(SdlRendererTest, ATextureOutlivesTheRendererItWasUploadedTo) {
    Texture* texture = Texture::createFromImage(rendertest::quarters(8, 8), "kept");
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(100, 100);
    root->addChild(s);
    draw();
    ASSERT_NE(texture->rendererData(), nullptr);
    canvas.reset();  // the first renderer, and its copy, are gone
    canvas = makeTarget();
    Image image = draw();
    EXPECT_LE(distance(pixelAt(image, Vec2(98, 102)), Color3B::RED), 0);
    canvas.reset();
    texture->release();  // freeing the slot of a dead renderer must not touch it
    root->removeAllChildren();
    AutoreleasePool::instance().drain();
}

TEST_F(SdlRendererTest, APictureThatCannotBeDecodedDrawsNothingAndWarnsOnce) {
    // A real PNG cut short after its header: the size reads, the pixels do not.
    const std::string dir = testenv::makeTempDir("render");
    ASSERT_TRUE(writePng(dir + "/whole.png", rendertest::quarters(64, 64)));
    std::ifstream in(dir + "/whole.png", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 60u);
    std::ofstream(dir + "/cut.png", std::ios::binary).write(bytes.data(), 60);
    Texture* texture = Texture::createFromFile(dir + "/cut.png");
    ASSERT_NE(texture, nullptr);
    autoreleased(texture);
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(100, 100);
    root->addChild(s);
    resetWarningCounts();
    draw();
    Image second = draw();  // the failure is remembered, not tried again
    EXPECT_LE(distance(pixelAt(second, Vec2(100, 100)), kGround), 0);
    EXPECT_EQ(warningCountTotal(), 1);
}

namespace {

// A w x h picture in which every pixel tells its own place: red 10 + 20 x, green 10 + 20 y
// (y counted from the top row), blue 77.
Color3B placeColour(int x, int y) { return Color3B(uint8_t(10 + 20 * x), uint8_t(10 + 20 * y), 77); }

// The picture w x h after a margin of empty columns, stored upright or, as atlas packers
// store a turned frame, a quarter clockwise: picture pixel (x, y) at texel (margin + h - 1 - y, x).
Image placeSheet(int w, int h, int margin, bool turned) {
    Image sheet;
    sheet.width = margin + (turned ? h : w);
    sheet.height = turned ? w : h;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = turned ? margin + h - 1 - y : margin + x, ty = turned ? x : y;
            uint8_t* p = &sheet.rgba[(size_t(ty) * size_t(sheet.width) + size_t(tx)) * 4];
            const Color3B c = placeColour(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return sheet;
}

struct Orientation {
    const char* name;
    float rotation, scaleX;
    bool flipX, flipY;
};

// Draws the sprite alone and checks every pixel within 20 of its position against the
// picture pixel the sprite's transform puts there (the ground elsewhere); returns the picture.
Image expectPlaceExact(Target& target, Sprite* s, int w, int h, bool flipX, bool flipY) {
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B(kGround, 255)), -1);
    root->addChild(s);
    root->visit(target.renderer(), AffineTransform::IDENTITY);
    Image image = target.readPixels();
    int wrong = 0;
    const int x0 = int(s->getPositionX()), y0 = image.height - int(s->getPositionY());
    for (int row = y0 - 20; row < y0 + 20 && wrong < 5; ++row)
        for (int col = x0 - 20; col < x0 + 20 && wrong < 5; ++col) {
            const Vec2 node = s->convertToNodeSpace(Vec2(float(col) + 0.5f, float(image.height - row) - 0.5f));
            Color3B want = kGround;
            if (node.x >= 0 && node.x < float(w) && node.y >= 0 && node.y < float(h)) {
                int px = int(std::floor(node.x)), py = h - 1 - int(std::floor(node.y));
                if (flipX) px = w - 1 - px;
                if (flipY) py = h - 1 - py;
                want = placeColour(px, py);
            }
            const Color4B got = rendertest::pixel(image, col, row);
            if (distance(got, want) != 0) {
                ++wrong;
                ADD_FAILURE() << "pixel " << col << "," << row << " is " << str(got) << ", want (" << int(want.r)
                              << ", " << int(want.g) << ", " << int(want.b) << ")";
            }
        }
    s->removeFromParent();
    return image;
}

void expectTurnedFramesExact(Target& target) {
    // 2 x 4 and 7 x 4: even and odd differences of the sides, which place a turned copy's
    // centre on a pixel corner or on a pixel edge.
    const Orientation orientations[] = {
        {"upright", 0, 1, false, false},        {"flipped across", 0, 1, true, false},
        {"flipped upside down", 0, 1, false, true}, {"flipped both ways", 0, 1, true, true},
        {"a quarter turn", 90, 1, false, false}, {"half a turn", 180, 1, false, false},
        {"three quarter turns", 270, 1, false, false}, {"a quarter turn, flipped", 90, 1, true, false},
        {"mirrored by its scale", 0, -1, false, false}, {"mirrored and turned back", -90, -1, false, true},
    };
    for (Size size : {Size(2, 4), Size(7, 4)}) {
        const int w = int(size.width), h = int(size.height), margin = 3;
        Texture* upright = autoreleased(Texture::createFromImage(placeSheet(w, h, margin, false), "upright"));
        Texture* turned = autoreleased(Texture::createFromImage(placeSheet(w, h, margin, true), "turned"));
        for (const Orientation& o : orientations) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + o.name);
            Image drawn[2];
            for (int k = 0; k < 2; ++k) {
                SpriteFrame* frame = SpriteFrame::create(k ? turned : upright, Rect(margin, 0, w, h), k == 1, Vec2(),
                                                         size);
                Sprite* s = Sprite::createWithSpriteFrame(frame);
                s->setAnchorPoint(Vec2(0, 0));
                s->setPosition(100, 200);
                s->setRotation(o.rotation);
                s->setScaleX(o.scaleX);
                s->setFlippedX(o.flipX);
                s->setFlippedY(o.flipY);
                SCOPED_TRACE(k ? "stored turned" : "stored upright");
                drawn[k] = expectPlaceExact(target, s, w, h, o.flipX, o.flipY);
            }
            EXPECT_EQ(drawn[0].rgba, drawn[1].rgba) << "the turned frame differs from the upright one";
        }
    }
    AutoreleasePool::instance().drain();
}

}  // namespace

TEST_F(SdlRendererTest, FramesStoredTurnedShowEveryPixelOnceInEveryOrientation) {
    expectTurnedFramesExact(*canvas);
}

TEST_F(SdlRendererTest, OnlyAnOpaquePictureDrawnWholeSkipsBlending) {
    // quarters() is opaque everywhere; the same picture with a see-through top-left quarter is not.
    Texture* opaque = autoreleased(Texture::createFromImage(rendertest::quarters(40, 40), "opaque"));
    Image holed = rendertest::quarters(40, 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) holed.rgba[(size_t(y) * 40 + size_t(x)) * 4 + 3] = 0;
    Texture* seeThrough = autoreleased(Texture::createFromImage(holed, "holed"));
    struct Case {
        const char* name;
        Texture* texture;
        uint8_t opacity;
        bool additive;
        float rotation;
        bool unblended;
        Color3B topLeft;  // the red quarter as it must come out over the ground
    } cases[] = {
        {"opaque, whole", opaque, 255, false, 0, true, Color3B::RED},
        {"opaque, whole, turned", opaque, 255, false, 30, true, Color3B::RED},
        {"opaque, half transparent", opaque, 128, false, 0, false, blend(Color3B::RED, kGround, 128)},
        {"opaque, adding its light", opaque, 255, true, 0, false, Color3B(255, 60, 60)},
        {"see-through pixels, whole", seeThrough, 255, false, 0, false, kGround},
        {"see-through pixels, turned", seeThrough, 255, false, 30, false, kGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadNode* n = QuadNode::make(c.texture, c.additive);
        n->setPosition(480, 320);
        n->setOpacity(c.opacity);
        n->setRotation(c.rotation);
        root->addChild(n);
        const long before = canvas->renderer().unblendedDraws();
        Image image = draw();
        EXPECT_EQ(canvas->renderer().unblendedDraws() - before, c.unblended ? 1 : 0);
        EXPECT_LE(distance(pixelAt(image, n->convertToWorldSpace(Vec2(12, 28))), c.topLeft), 2);
        n->removeFromParent();
    }
}

TEST_F(SdlRendererTest, DrawStateIsSentOnlyWhenItChanges) {
    Texture* texture = autoreleased(Texture::createFromImage(rendertest::quarters(8, 8), "state"));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(20.0f + 12 * float(i), 100);
        root->addChild(s);
        sprites.push_back(s);
    }
    draw();  // the upload, and the ground's colour
    long before = canvas->renderer().stateChanges();
    draw();
    // The clear's colour and the ground's, each set once: twenty alike sprites change nothing.
    EXPECT_LE(canvas->renderer().stateChanges() - before, 2);
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setOpacity(i % 2 ? 128 : 255);
    before = canvas->renderer().stateChanges();
    Image image = draw();
    // Copies on the software renderer carry their opacity as texture state, one change each.
    if (canvas->renderer().isSoftware()) {
        EXPECT_GE(canvas->renderer().stateChanges() - before, 20);
    }
    // And what was changed back is drawn with it: a whole sprite after a half transparent one.
    EXPECT_LE(distance(pixelAt(image, sprites[2]->convertToWorldSpace(Vec2(2, 6))), Color3B::RED), 0);
    EXPECT_LE(distance(pixelAt(image, sprites[1]->convertToWorldSpace(Vec2(2, 6))), blend(Color3B::RED, kGround, 128)), 2);
}

TEST_F(SdlRendererTest, TheViewIsTheDesignSpaceOrThePartInsideTheClip) {
    SdlRenderer& r = canvas->renderer();
    EXPECT_EQ(r.viewRect(), Rect(0, 0, 960, 640));
    r.pushClip(AffineTransform::translation(100, 50), Rect(0, 0, 200, 120));
    EXPECT_EQ(r.viewRect(), Rect(100, 50, 200, 120));
    // A sprite outside the clip is not even sent to SDL.
    Texture* texture = autoreleased(Texture::createFromImage(rendertest::quarters(8, 8), "clipped"));
    Sprite* outside = Sprite::createWithTexture(texture);
    outside->setPosition(600, 400);
    const long before = r.drawCalls();
    outside->visit(r, AffineTransform::IDENTITY);
    r.popClip();  // sends what was batched inside the clip
    EXPECT_EQ(r.drawCalls(), before);
    EXPECT_EQ(r.viewRect(), Rect(0, 0, 960, 640));
    outside->visit(r, AffineTransform::IDENTITY);
    r.finishFrame();
    EXPECT_EQ(r.drawCalls(), before + 1);
}

TEST_F(SdlRendererTest, ATileLayerGoesOutAsOneGeometryCallOfTheTilesInView) {
    AssetLocator::instance().reset();
    AssetLocator::instance().setRoot(testenv::fixture("tilemap"));
    RefPtr<TileMap> map = TileMap::create("conventions.tmx");
    ASSERT_TRUE(map);
    TileLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    // Only its two left columns (x 900 to 964) are in view.
    map->setPositionX(900);
    size_t inView = 0;
    for (const TileQuad& q : layer->getQuads()) inView += q.column < 2 ? 1 : 0;
    root->addChild(map.get());
    draw();  // the upload
    const long before = canvas->renderer().drawCalls();
    draw();
    // The ground, then the layer: one geometry call, or on the software renderer one exact
    // copy per tile in view.
    const long layerCalls = canvas->renderer().drawCalls() - before - 1;
    EXPECT_EQ(layerCalls, canvas->renderer().isSoftware() ? long(inView) : 1);
    map->removeFromParent();
    TextureCache::instance().removeAllTextures();
    AssetLocator::instance().reset();
}

TEST_F(SdlRendererTest, ABackgroundsSeeThroughOpaqueAndMixedRowsComeOutAsWhenDrawnWhole) {
    // 300 x 60: rows 0-19 wholly see-through, 20-39 opaque red, 40-59 green at half alpha.
    Image picture;
    picture.width = 300;
    picture.height = 60;
    picture.rgba.resize(300 * 60 * 4);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            uint8_t* p = &picture.rgba[(size_t(y) * 300 + size_t(x)) * 4];
            const bool red = y >= 20 && y < 40;
            p[0] = red ? 255 : 0;
            p[1] = red ? 0 : 255;
            p[2] = 0;
            p[3] = y < 20 ? 0 : red ? 255 : (x % 2 ? 128 : 127);
        }
    Texture* texture = autoreleased(Texture::createFromImage(picture, "rows"));
    struct Case {
        const char* name;
        float rotation, scale, x;
        uint8_t opacity;
    } cases[] = {
        {"1:1 on whole pixels", 0, 1, 480, 255},        {"1:1 between pixels", 0, 1, 480.4f, 255},
        {"half transparent", 0, 1, 480, 128},           {"scaled up", 0, 1.5f, 480, 255},
        {"turned", 30, 1, 480, 255},                    {"mirrored", 0, -1, 480, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(c.x, 320);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        root->addChild(s);
        Image image = draw();
        // Well inside each band (node y runs up: the first rows are the top).
        const struct {
            float y;
            Color3B want;
        } checks[] = {{50, kGround},
                      {30, blend(Color3B::RED, kGround, c.opacity)},
                      {10, blend(Color3B::GREEN, kGround, 128 * c.opacity / 255)}};
        for (const auto& k : checks)
            for (float x : {40.0f, 150.0f, 260.0f}) {
                const Color4B got = pixelAt(image, s->convertToWorldSpace(Vec2(x, k.y)));
                EXPECT_LE(distance(got, k.want), 2) << "node point " << x << "," << k.y << " got " << str(got);
            }
        s->removeFromParent();
    }
}

TEST_F(SdlRendererTest, TheFrameIsClearedUnlessItsFirstPictureHidesAllOfIt) {
    Image red = rendertest::quarters(960, 640);
    for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = 255, red.rgba[i + 1] = red.rgba[i + 2] = 0;
    Texture* full = autoreleased(Texture::createFromImage(red, "full"));
    root->removeAllChildren();  // no ground: what is not drawn must come out black
    Sprite* s = Sprite::createWithTexture(full);
    s->setPosition(480, 320);
    root->addChild(s);
    EXPECT_LE(distance(pixelAt(draw(), Vec2(5, 5)), Color3B::RED), 0);
    struct Case {
        const char* name;
        Vec2 at;
        uint8_t opacity;
        Color3B corner;  // at (5, 5)
    } cases[] = {
        {"moved off a corner", {500, 340}, 255, Color3B::BLACK},
        {"half transparent", {480, 320}, 128, blend(Color3B::RED, Color3B::BLACK, 128)},
        {"covering again", {480, 320}, 255, Color3B::RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->setPosition(c.at);
        s->setOpacity(c.opacity);
        EXPECT_LE(distance(pixelAt(draw(), Vec2(5, 5)), c.corner), 1);
    }
}

// A large picture is kept as strips of rows, made a few rows at a time, cut between the
// frames the texture was told of where that can be done: each frame comes out exactly as
// from the picture kept whole, in every orientation, and a frame that no cut could avoid
// joins exactly at 1:1 and within a row elsewhere. The sheet is 40 x 120 with frames A
// (rows 0-29), B (30-69, stored turned) and C (70-119); strips of 20 rows would be cut at
// 20, 40, 60, ...: the cuts move to 30 and 70, and C's at 90 cannot move.
TEST_F(SdlRendererTest, APictureKeptInStripsDrawsAsWhenKeptWhole) {
    Image sheet;
    sheet.width = 40;
    sheet.height = 120;
    sheet.rgba.resize(40 * 120 * 4);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = &sheet.rgba[(size_t(y) * 40 + size_t(x)) * 4];
            p[0] = uint8_t(x * 6);
            p[1] = uint8_t(y * 2);
            p[2] = uint8_t(40 + (x * y) % 200);
            p[3] = 255;
        }
    Texture* texture = autoreleased(Texture::createFromImage(sheet, "strips"));
    struct FrameCase {
        const char* name;
        Rect rect;
        bool rotated, crossesACut;
    } frames[] = {{"A", Rect(0, 0, 40, 30), false, false},
                  {"B, stored turned", Rect(0, 30, 40, 40), true, false},
                  {"C", Rect(0, 70, 40, 50), false, true}};
    const struct {
        const char* name;
        float rotation, scale;
        bool flipX, flipY, oneToOne;
    } orientations[] = {{"upright", 0, 1, false, false, true},   {"flipped both ways", 0, 1, true, true, true},
                        {"scaled", 0, 1.5f, false, false, false}, {"a quarter turn", 90, 1, false, false, true},
                        {"turned", 30, 1, false, false, false}};
    SdlRenderer& renderer = canvas->renderer();
    const size_t defaultStrip = renderer.stripBytes();
    for (const FrameCase& f : frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, Vec2(), f.rect.size);
        for (const auto& o : orientations) {
            SCOPED_TRACE(std::string(f.name) + ", " + o.name);
            Image drawn[2];
            long calls[2] = {0, 0};
            for (int striped = 0; striped < 2; ++striped) {
                renderer.setStripBytes(striped ? 40 * 4 * 20 : defaultStrip);
                texture->setRendererData(nullptr, nullptr);  // uploaded afresh under the new size
                if (striped) {
                    // Ahead, a few rows a call, as the texture cache sends it.
                    int sends = 0;
                    while (!renderer.hasUploaded(*texture) && sends < 100) {
                        // At most the budget, or one strip made and a row sent.
                        EXPECT_LE(renderer.uploadTexture(*texture, 40 * 4 * 8), size_t(40 * 4 * 43));
                        ++sends;
                    }
                    EXPECT_GE(sends, 120 / 8);
                }
                Sprite* s = Sprite::createWithSpriteFrame(frame);
                s->setPosition(300, 300);
                s->setRotation(o.rotation);
                s->setScale(o.scale);
                s->setFlippedX(o.flipX);
                s->setFlippedY(o.flipY);
                root->addChild(s);
                const long before = renderer.drawCalls();
                drawn[striped] = draw();
                calls[striped] = renderer.drawCalls() - before;
                s->removeFromParent();
            }
            EXPECT_EQ(calls[1], calls[0] + (f.crossesACut ? 1 : 0)) << "the frame is drawn by its strips";
            // Elsewhere the pieces of a frame across a cut are laid out on their own, so a
            // pixel may show a texel next to the one it shows drawn whole (red steps by 6 a
            // column, green by 2 a row); none may be off by more, nor lie outside its place
            // by more than a row along the join.
            int differing = 0, misplaced = 0, worstRed = 0, worstGreen = 0;
            for (size_t i = 0; i < drawn[0].rgba.size(); i += 4) {
                const uint8_t *a = &drawn[0].rgba[i], *b = &drawn[1].rgba[i];
                if (std::equal(a, a + 4, b)) continue;
                ++differing;
                const bool groundA = distance(Color4B(a[0], a[1], a[2], a[3]), kGround) == 0,
                           groundB = distance(Color4B(b[0], b[1], b[2], b[3]), kGround) == 0;
                if (groundA != groundB) {
                    ++misplaced;
                    continue;
                }
                worstRed = std::max(worstRed, std::abs(a[0] - b[0]));
                worstGreen = std::max(worstGreen, std::abs(a[1] - b[1]));
            }
            if (!f.crossesACut || o.oneToOne) {
                EXPECT_EQ(differing, 0);
            } else {
                EXPECT_LE(misplaced, 2 * 75);
                EXPECT_LE(worstRed, 6);
                EXPECT_LE(worstGreen, 2);
            }
        }
    }
    renderer.setStripBytes(defaultStrip);
    AutoreleasePool::instance().drain();
}

namespace {

Texture* solidTexture(int w, int h, Color3B c, uint8_t alpha, const char* key) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = c.r;
        image.rgba[i + 1] = c.g;
        image.rgba[i + 2] = c.b;
        image.rgba[i + 3] = alpha;
    }
    return autoreleased(Texture::createFromImage(image, key));
}

QuadDraw quadOf(Texture* t, float x, float y) {
    QuadDraw q;
    q.texture = t;
    q.textureRect = Rect(Vec2(), t->getContentSize());
    q.size = t->getContentSize();
    q.origin = Vec2(x, y);
    q.color = Color3B::WHITE;
    return q;
}

}  // namespace

// A GL renderer holds the frame's backdrop back until the frame ends, so that it does not
// draw the rows that opaque pictures drawn later hide from edge to edge; whatever comes
// between (see-through pictures, plain rectangles, a clip), the frame comes out as drawn
// in order.
TEST_F(SdlRendererTest, AFramesBackdropHiddenByLaterOpaquePicturesComesOutAsDrawnInOrder) {
    Texture* backdrop = solidTexture(960, 640, Color3B::RED, 255, "backdrop");
    Texture* wall = solidTexture(480, 200, Color3B::BLUE, 255, "wall");
    Texture* glass = solidTexture(100, 300, Color3B::GREEN, 128, "glass");
    Texture* white = solidTexture(40, 40, Color3B::WHITE, 255, "white");
    SdlRenderer& r = canvas->renderer();
    const AffineTransform& m = AffineTransform::IDENTITY;
    r.drawQuad(m, quadOf(backdrop, 0, 0));
    r.drawQuad(m, quadOf(glass, 100, 100));  // across the wall's top edge
    r.drawQuad(m, quadOf(wall, 0, 0));
    r.drawSolidRect(m, Rect(700, 150, 50, 100), Color3B::YELLOW, 255);  // under the right half of the wall
    r.drawQuad(m, quadOf(wall, 480, 0));
    r.pushClip(m, Rect(580, 480, 40, 40));
    r.drawQuad(m, quadOf(white, 560, 460));
    r.popClip();
    r.drawQuad(m, quadOf(glass, 300, 300));
    const Image image = canvas->readPixels();
    const Color3B glassOverRed = blend(Color3B::GREEN, Color3B::RED, 128);
    const struct {
        Vec2 at;
        Color3B want;
    } checks[] = {{{50, 500}, Color3B::RED},        {{150, 250}, glassOverRed},    {{150, 150}, Color3B::BLUE},
                  {{50, 50}, Color3B::BLUE},        {{725, 160}, Color3B::BLUE},   {{725, 230}, Color3B::YELLOW},
                  {{590, 490}, Color3B::WHITE},     {{570, 470}, Color3B::RED},    {{350, 450}, glassOverRed},
                  {{900, 199.5f}, Color3B::BLUE},   {{900, 200.5f}, Color3B::RED}};
    for (const auto& c : checks) {
        const Color4B got = pixelAt(image, c.at);
        EXPECT_LE(distance(got, c.want), 2) << "at " << c.at.x << "," << c.at.y << " got " << str(got);
    }
}

// Looks of the hero (four armour skins, run / flip / death / strike), his skills, strike
// bursts, thrown weapons and the dialogue portraits.
#include <algorithm>
#include <cmath>

#include "Looks.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
float rad(float deg) { return deg * kPi / 180.0f; }

// body paints the torso, head and limbs; scarf paints the tails, belt and headband.
struct Skin {
    Color body, scarf;
};
Skin skinOf(int kind) {
    const Skin skins[4] = {{{0.16f, 0.24f, 0.47f, 1}, {0.85f, 0.15f, 0.15f, 1}},
                           {{0.69f, 0.16f, 0.16f, 1}, {0.95f, 0.8f, 0.2f, 1}},
                           {{0.16f, 0.6f, 0.35f, 1}, {0.95f, 0.95f, 0.95f, 1}},
                           {{0.78f, 0.63f, 0.16f, 1}, {0.55f, 0.2f, 0.75f, 1}}};
    // Numbers out of range take the nearest skin, so 9 gives the last one.
    return skins[std::clamp(kind, 0, 3)];
}
const Color kFace{0.94f, 0.78f, 0.63f, 1};

// A two-part limb from (x, y) with the upper part at angle a and the lower at angle b
// (degrees from straight down, positive towards +x); returns the end point.
Vec limb(Canvas& c, float x, float y, float a, float b, float l1, float l2, float thick, Color col) {
    // Both angles are measured from straight down, so b doesn't add to a: 20 and 20 make a
    // straight limb, 20 and 0 one bent at the joint.
    float kx = x + std::sin(rad(a)) * l1, ky = y + std::cos(rad(a)) * l1;
    float ex = kx + std::sin(rad(b)) * l2, ey = ky + std::cos(rad(b)) * l2;
    c.line(x, y, kx, ky, thick, col);
    c.line(kx, ky, ex, ey, thick * 0.9f, col);
    return Vec{ex, ey};
}

// Index 0 is the upper part of a limb and index 1 the lower, in the angles limb() takes. The A
// limbs are drawn in front of the torso and the B limbs behind it. A pose sets only what differs
// from these defaults.
struct Pose {
    float lean = 8;                       // torso lean forward, degrees
    float legA[2] = {20, 0}, legB[2] = {-20, 0};  // thigh and shin angles
    float armA[2] = {-30, -60}, armB[2] = {30, 60};
    float scarfWave = 0;
    bool sword = false;
    float swordAngle = 0;  // degrees from pointing up, towards +x
    bool dead = false;
};

// The ninja in local space: hip at (0, 0), feet 33 px below it, facing +x.
void ninja(Canvas& c, const Skin& s, const Pose& p) {
    // Parts are painted from back to front, with the far arm and leg first and darker so that they
    // read as lying behind the body. Moving a call changes what covers what.
    Color dark = darker(s.body, 0.35f);
    // Up is negative y: a lean of 0 puts the neck at (0, -30), and a positive lean moves it
    // towards +x, the way he faces.
    float nx = std::sin(rad(p.lean)) * 30, ny = -std::cos(rad(p.lean)) * 30;  // neck
    limb(c, 0, 0, p.legB[0], p.legB[1], 17, 17, 9, dark);
    limb(c, nx * 0.9f, ny * 0.9f, p.armB[0], p.armB[1], 13, 12, 7, dark);
    // Scarf tails stream behind the head.
    for (int i = 0; i < 2; ++i) {
        // The offset of 1.3 radians keeps the two tails from waving in step.
        float w = std::sin(p.scarfWave + i * 1.3f) * 6;
        c.line(nx - 6, ny - 14, nx - 26 - i * 6, ny - 10 + w + i * 6, 4, s.scarf);
    }
    c.line(0, 0, nx, ny, 16, s.body);
    c.line(0, -2, nx * 0.5f, ny * 0.5f, 17, darker(s.body, 0.15f));
    c.rect(-9, -6, 18, 5, s.scarf, 2);  // belt
    c.circle(nx + 2, ny - 13, 12.5f, s.body);
    c.rect(nx - 4, ny - 19, 16, 7, kFace, 3);  // eye slit
    if (p.dead) {
        c.line(nx + 3, ny - 18, nx + 8, ny - 13, 2, Color{0, 0, 0, 1});
        c.line(nx + 3, ny - 13, nx + 8, ny - 18, 2, Color{0, 0, 0, 1});
    } else {
        c.circle(nx + 7, ny - 15.5f, 2, Color{0, 0, 0, 1});
    }
    c.rect(nx - 12, ny - 25, 26, 5, s.scarf, 2);  // headband
    limb(c, 0, 0, p.legA[0], p.legA[1], 17, 17, 9, s.body);
    // The front arm comes last because the sword starts at the hand position it returns.
    Vec hand = limb(c, nx * 0.9f, ny * 0.9f, p.armA[0], p.armA[1], 13, 12, 7, s.body);
    if (p.sword) {
        // The blade runs along (sin a, -cos a) and the guard along (cos a, sin a), at right angles
        // to it through the hand.
        float a = rad(p.swordAngle);
        c.line(hand.x, hand.y, hand.x + std::sin(a) * 42, hand.y - std::cos(a) * 42, 4, Color{0.85f, 0.88f, 0.92f, 1});
        c.line(hand.x - std::cos(a) * 6, hand.y - std::sin(a) * 6, hand.x + std::cos(a) * 6, hand.y + std::sin(a) * 6, 4,
               Color{0.3f, 0.2f, 0.1f, 1});
    }
}

// Draws one frame of the pose: each branch sets the angles, moves the local axes and calls
// ninja(). A pose name that isn't run, flip or die is drawn as the strike. The save and restore
// around the branches undo whatever moves they make.
void hero(Canvas& c, const Picture& pic, Text&) {
    Skin s = skinOf(int(pic.params.number("skin", 0)));
    std::string pose = pic.params.text("pose", "run");
    float u = phase(pic), th = u * 2 * kPi;
    Pose p;
    p.scarfWave = th;
    c.save();
    c.translate(70, 87);  // hip: feet land on y 120, 20 px above the bottom edge
    // The shadow is drawn before a pose moves the axes, so it stays on the ground while the body
    // jumps, spins or falls.
    c.ellipse(0, 33, 24, 4, Color{0, 0, 0, 0.25f});
    if (pose == "run") {
        // The legs swing half a cycle apart. Each shin trails its thigh by 0 to 30 degrees, most
        // while the leg passes under the body on its way forward: at th = 0 leg A has its thigh at
        // 0 and its shin at -30, while leg B is straight.
        p.legA[0] = 38 * std::sin(th), p.legA[1] = p.legA[0] - 30 * (1 + std::cos(th)) / 2;
        p.legB[0] = -38 * std::sin(th), p.legB[1] = p.legB[0] - 30 * (1 - std::cos(th)) / 2;
        p.armA[0] = -40 * std::sin(th), p.armA[1] = p.armA[0] + 70;
        p.armB[0] = 40 * std::sin(th), p.armB[1] = p.armB[0] + 70;
        p.lean = 14;
        // The body rises by up to 3 px, twice in each cycle, highest when the legs pass each
        // other.
        c.translate(0, -3 * std::fabs(std::cos(th)));
        ninja(c, s, p);
    } else if (pose == "flip") {
        // The take-off crouches; the rest turn the tucked body once around.
        p.legA[0] = 70, p.legA[1] = -40, p.legB[0] = 55, p.legB[1] = -50;
        p.armA[0] = 120, p.armA[1] = 150, p.armB[0] = 90, p.armB[1] = 130;
        c.translate(0, -12);
        // The turn is about the hip, the local origin. Frame 2 of 5 stands at 144 degrees, and the
        // last frame stops one step before the full circle, where the cycle would repeat.
        c.rotate(pic.frame == 0 ? 0 : 360.0f * pic.frame / pic.frameCount);
        ninja(c, s, p);
        if (pic.frame > 0)
            for (int i = 1; i <= 3; ++i) c.ring(0, 0, 40, 2, faded(s.scarf, 0.15f * i / 3));
    } else if (pose == "die") {
        float fall = 90.0f * pic.frame / pic.frameCount;
        p.dead = pic.frame >= 2;
        p.legA[0] = 25, p.legA[1] = 10, p.legB[0] = -10, p.legB[1] = 0;
        p.armA[0] = 150, p.armA[1] = 170, p.armB[0] = -150, p.armB[1] = -170;
        // These three moves pivot the body on its feet, 33 px below the hip, rather than on the
        // hip: the origin goes to the feet, the axes turn, and the origin goes back up the turned
        // body. The negative angle tips him backwards, while the first move slides him up to 25 px
        // forward.
        c.translate(25.0f * pic.frame / pic.frameCount, 33);
        c.rotate(-fall);
        c.translate(0, -33);
        ninja(c, s, p);
    } else {  // strike: the sword sweeps from behind the head down to the front
        p.sword = true;
        // Sweeps from -60 degrees towards 130: at u = 0.5 the blade is at 35, just past upright.
        p.swordAngle = -60 + 190 * u;
        // Arm angles count from straight down and sword angles from straight up, hence the 180.
        // The arm turns by only 0.6 of the blade's angle.
        p.armA[0] = 180 - p.swordAngle * 0.6f, p.armA[1] = p.armA[0] - 20;
        p.legA[0] = 30, p.legA[1] = 10, p.legB[0] = -30, p.legB[1] = -15;
        p.lean = 10 + 15 * u;
        ninja(c, s, p);
        // The trail runs from the start of the sweep to just behind the present blade, growing
        // more opaque towards it. In frame 0 the sweep has no length, so its dots lie on one spot.
        for (int i = 0; i < 6; ++i) {
            float a = rad(-60 + 190 * u * i / 6.0f);
            c.circle(std::sin(a) * 48 + 10, -28 - std::cos(a) * 48, 3, faded(Color{1, 1, 1, 1}, 0.12f + 0.1f * i));
        }
    }
    c.restore();
}

// u grows from 1 / frameCount to exactly 1 in the last frame, so even frame 0 shows something. The
// scatter is seeded from the picture's name. A kind that isn't poison, lightning or fire draws
// ice.
void skill(Canvas& c, const Picture& p, Text&) {
    std::string kind = p.params.text("kind");
    float w = float(p.width), cx = w / 2, cy = p.height / 2.0f, u = (p.frame + 1.0f) / p.frameCount;
    Rng rng(hashName(p.name));
    if (kind == "poison") {
        Color g{0.3f, 0.85f, 0.35f, 1};
        for (int i = 0; i < 26; ++i) {
            float a = rng.range(0, 2 * kPi), d = rng.range(0, 1) * w * 0.38f * u;
            c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(18, 42) * (0.5f + u), faded(mix(g, Color{0.6f, 0.2f, 0.7f, 1}, rng.next() * 0.4f), 0.35f));
        }
        for (int i = 0; i < 10; ++i) c.ring(cx + rng.range(-150, 150) * u, cy + rng.range(-150, 150) * u, rng.range(6, 16), 3, faded(lighter(g, 0.5f), 0.8f));
    } else if (kind == "lightning") {
        c.circle(cx, cy, 60 + 40 * u, Color{1, 1, 0.6f, 0.25f});
        for (int b = 0; b < 7; ++b) {
            float a = rng.range(0, 2 * kPi), x = cx, y = cy;
            // The reach grows from about half to 0.46 of the width: 480 px wide gives 220.8 px in
            // the last frame, before the jitter.
            float len = w * 0.46f * (0.5f + 0.5f * u);
            for (int s = 1; s <= 6; ++s) {
                // Each joint is jittered around the straight ray from the centre, not around the
                // previous joint, so a bolt can't wander off its direction.
                float nx = cx + std::cos(a) * len * s / 6 + rng.range(-18, 18), ny = cy + std::sin(a) * len * s / 6 + rng.range(-18, 18);
                // The broad translucent stroke goes under the thin white one, as a glow around the
                // core.
                c.line(x, y, nx, ny, 9, Color{1, 1, 0.5f, 0.5f});
                c.line(x, y, nx, ny, 3.5f, Color{1, 1, 1, 1});
                x = nx, y = ny;
            }
        }
        c.circle(cx, cy, 30, Color{1, 1, 0.9f, 0.9f});
    } else if (kind == "fire") {
        for (int i = 0; i < 14; ++i) {
            // The tip is at least 70 px out even with the largest negative jitter, beyond the base
            // at 40, so a spike never turns inwards. Adding u turns the whole crown a little with
            // each frame.
            float a = i * 2 * kPi / 14 + u, r0 = 40, r1 = 90 + 110 * u + rng.range(-20, 20);
            float sx = std::cos(a), sy = std::sin(a);
            c.polygon({{cx + sx * r0 - sy * 26, cy + sy * r0 + sx * 26}, {cx + sx * r1, cy + sy * r1}, {cx + sx * r0 + sy * 26, cy + sy * r0 - sx * 26}},
                      faded(Color{1, 0.35f + 0.3f * rng.next(), 0.05f, 1}, 0.85f));
        }
        // With a radius of 70 this disc hides the spikes' inner corners, which lie about 48 px
        // from the centre.
        c.circle(cx, cy, 70, Color{1, 0.8f, 0.2f, 0.9f});
        c.circle(cx, cy, 40, Color{1, 0.97f, 0.7f, 1});
    } else {  // ice
        Color ice{0.6f, 0.9f, 1, 1};
        c.circle(cx, cy, 190, faded(ice, 0.15f));
        c.save();
        c.translate(cx, cy);
        c.rotate(25.0f * p.frame);
        for (int i = 0; i < 6; ++i) {
            // The turns add up, so six steps of 60 degrees place the arms evenly. The restore
            // after the loop drops them, and the last disc is given in canvas coordinates again.
            c.rotate(60);
            c.polygon({{-16, -30}, {0, -190}, {16, -30}}, faded(ice, 0.85f));
            c.polygon({{-6, -60}, {0, -150}, {6, -60}}, Color{1, 1, 1, 0.9f});
            c.line(0, -110, 34, -140, 8, faded(ice, 0.8f));
            c.line(0, -110, -34, -140, 8, faded(ice, 0.8f));
        }
        c.restore();
        c.circle(cx, cy, 40, Color{0.85f, 0.97f, 1, 1});
    }
}

void burst(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), cx = w / 2, cy = p.height / 2.0f, u = (p.frame + 1.0f) / p.frameCount;
    Color col = rgb(p.params.color("color", Rgb{255, 255, 255}));
    // The halo widens as it fades. u ends at 1, so the factor stays at 0.2 or more and the alpha
    // never goes negative.
    c.circle(cx, cy, 20 + 40 * u, faded(col, 0.25f * (1.2f - u)));
    if (p.params.text("style") == "bolt") {
        Rng rng(hashName(p.name));
        for (int b = 0; b < 4; ++b) {
            float a = b * kPi / 2 + u, x = cx, y = cy;
            for (int s = 1; s <= 4; ++s) {
                float nx = cx + std::cos(a) * 65 * u * s / 4 + rng.range(-8, 8), ny = cy + std::sin(a) * 65 * u * s / 4 + rng.range(-8, 8);
                c.line(x, y, nx, ny, 4, col);
                x = nx, y = ny;
            }
        }
    } else {
        // Curved slashes that open out with the frame.
        for (int k = 0; k < 3; ++k) {
            // Each further slash lies 8 px farther out, starts 15 degrees later, and is 2 px
            // thinner and paler. The arcs are chains of 6 degree segments whose round caps close
            // the joints.
            float r = 25 + 45 * u + k * 8;
            float a0 = -100 + 40 * u + k * 15, a1 = a0 + 140;
            for (float a = a0; a < a1; a += 6)
                c.line(cx + std::cos(rad(a)) * r, cy + std::sin(rad(a)) * r, cx + std::cos(rad(a + 6)) * r, cy + std::sin(rad(a + 6)) * r,
                       7 - k * 2, faded(lighter(col, 0.3f * k), 0.9f));
        }
    }
    c.circle(cx, cy, 10 * (1.3f - u), Color{1, 1, 1, 0.9f});
}

void shuriken(Canvas& c, const Picture& p, Text&) {
    // One pixel is left free so that the soft edge isn't cut off at the border.
    float w = float(p.width), cx = w / 2, cy = p.height / 2.0f, r = w / 2 - 1;
    Color col = rgb(p.params.color("color", Rgb{180, 190, 200}));
    if (p.params.text("style") == "ring") {
        // The dark ring is the wider one, so it shows on both sides of the bright ring as an
        // outline: it spans 0.475 r to 0.925 r, the bright one 0.575 r to 0.825 r.
        c.ring(cx, cy, r * 0.7f, r * 0.45f, darker(col, 0.3f));
        c.ring(cx, cy, r * 0.7f, r * 0.25f, col);
        return;
    }
    // Fewer than three points would not enclose a star, so smaller numbers are raised to 3.
    int n = std::max(3, int(p.params.number("points", 4)));
    std::vector<Vec> pts;
    for (int i = 0; i < n * 2; ++i) {
        // Tips and notches alternate, starting with a tip straight up. Four points make eight
        // corners 45 degrees apart.
        float a = rad(-90 + 180.0f * i / n), d = i % 2 ? r * 0.35f : r;
        pts.push_back(Vec{cx + std::cos(a) * d, cy + std::sin(a) * d});
    }
    c.polygon(pts, darker(col, 0.35f));
    c.circle(cx, cy, r * 0.4f, col);
    c.circle(cx, cy, r * 0.15f, Color{0.1f, 0.1f, 0.1f, 1});
}

// A speaker's portrait: a round medallion at the top of the picture, the rest transparent.
// The dialogue puts the portraits over the top corners of its speech frame; the medallion
// stays above the frame's next button and clear of the text.
void portrait(Canvas& c, const Picture& p, Text&) {
    const float w = float(p.width);
    // The 6 px on each side leave room for the rim, whose radius is r + 5. A picture 160 px wide
    // allows 74, so the default of 70 stands.
    const float r = std::min(w / 2 - 6, float(p.params.number("radius", 70)));
    const float cx = w / 2, cy = r + 6;
    std::string who = p.params.text("who");
    Color robe = rgb(p.params.color("color", Rgb{120, 100, 80})), accent = rgb(p.params.color("color2", Rgb{230, 230, 230}));
    Color ground = rgb(p.params.color("color3", Rgb{40, 52, 80}));

    // The bust inside the disc, drawn on its own canvas and cut round.
    const int size = int(2 * r);
    // A separate canvas is needed because the round cut below rewrites alpha, which would also
    // erase whatever c already holds there.
    Canvas bust(size, size);
    const float bx = r, top = r * 0.18f, u = r / 70.0f;  // u: one unit of a 70 px medallion
    // The opaque ground covers the whole square, so before the cut every pixel of the bust is
    // solid.
    bust.rect(0, 0, float(size), float(size), ground);
    bust.circle(bx, r * 0.55f, r * 0.9f, lighter(ground, 0.12f));
    // The shoulders are ellipses centred at or near the lower edge, so little more than their
    // upper halves show; the larger, darker one outlines the robe.
    bust.ellipse(bx, 2 * r - 4 * u, 58 * u, 44 * u, darker(robe, 0.3f));
    bust.ellipse(bx, 2 * r, 52 * u, 40 * u, robe);
    bust.rect(bx - 11 * u, top + 62 * u, 22 * u, 26 * u, kFace, 6 * u);  // neck
    const float hy = top + 44 * u;
    bust.circle(bx, hy, 34 * u, kFace);
    bust.circle(bx - 12 * u, hy - 2 * u, 3.5f * u, Color{0.1f, 0.1f, 0.1f, 1});
    bust.circle(bx + 12 * u, hy - 2 * u, 3.5f * u, Color{0.1f, 0.1f, 0.1f, 1});
    if (who == "elder") {
        bust.polygon({{bx - 26 * u, hy + 6 * u}, {bx + 26 * u, hy + 6 * u}, {bx + 8 * u, hy + 40 * u}, {bx, hy + 46 * u},
                      {bx - 8 * u, hy + 40 * u}},
                     accent);  // beard
        bust.ellipse(bx - 31 * u, hy - 8 * u, 8 * u, 14 * u, accent);
        bust.ellipse(bx + 31 * u, hy - 8 * u, 8 * u, 14 * u, accent);
        bust.line(bx - 20 * u, hy - 11 * u, bx - 5 * u, hy - 10 * u, 4 * u, accent);
        bust.line(bx + 5 * u, hy - 10 * u, bx + 20 * u, hy - 11 * u, 4 * u, accent);
    } else {
        bust.rect(bx - 34 * u, hy + 2 * u, 68 * u, 30 * u, robe, 14 * u);  // mask over mouth and nose
        bust.rect(bx - 36 * u, hy - 34 * u, 72 * u, 20 * u, robe, 10 * u);  // hood
        bust.rect(bx - 37 * u, hy - 20 * u, 74 * u, 7 * u, accent, 3 * u);  // headband
        bust.line(bx + 34 * u, hy - 17 * u, bx + 54 * u, hy - 26 * u, 5 * u, accent);
        if (who == "victor") {
            const Color gold{1, 0.85f, 0.3f, 1};
            bust.polygon({{bx - 24 * u, hy - 32 * u}, {bx - 16 * u, hy - 46 * u}, {bx - 6 * u, hy - 37 * u}, {bx, hy - 50 * u},
                          {bx + 6 * u, hy - 37 * u}, {bx + 16 * u, hy - 46 * u}, {bx + 24 * u, hy - 32 * u}},
                         gold);
        }
    }
    std::vector<uint8_t>& px = bust.pixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r));
            // Keeps a pixel fully up to r - 1.5 from the centre and drops it from r - 0.5 on, with
            // a ramp of one pixel between. For r = 70 that is 68.5 and 69.5.
            const float keep = std::clamp(r - 1 - d + 0.5f, 0.0f, 1.0f);
            uint8_t& a = px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3];
            // The cast truncates, so the added 0.5 makes it round to the nearest value.
            a = uint8_t(a * keep + 0.5f);
        }
    c.circle(cx, cy + 2, r + 5, Color{0, 0, 0, 0.35f});  // shadow
    c.circle(cx, cy, r + 5, rgb(p.params.color("rim", Rgb{200, 160, 96})));
    // This disc reaches past the bust and stays inside the rim, leaving a thin dark line between
    // the two. The bust must be laid on last.
    c.circle(cx, cy, r + 1.5f, darker(rgb(p.params.color("rim", Rgb{200, 160, 96})), 0.45f));
    c.draw(bust, int(cx - r), int(cy - r));
}

}  // namespace

// The keys are the look names that manifest lines use; drawPicture() reports any other name as an
// error.
void addHeroLooks(std::map<std::string, Look>& t) {
    t["hero"] = hero;
    t["skill"] = skill;
    t["burst"] = burst;
    t["shuriken"] = shuriken;
    t["portrait"] = portrait;
}

}  // namespace assetgen

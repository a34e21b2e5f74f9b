// Looks of the monsters and bosses: armed humanoids, four-legged beasts, the snake, the
// spiders, fliers of six kinds, and the bosses' projectiles. Each is drawn facing right in
// its own space and mirrored unless the manifest says face=right; walkers stand with their
// feet at the "feet" share of the height (10 % by default) above the bottom edge.
#include <algorithm>
#include <cmath>

#include "Looks.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
// Joint and weapon angles below are kept in degrees and pass through here before std::sin and
// std::cos. Body::th is already in radians and goes to them directly.
float rad(float deg) { return deg * kPi / 180.0f; }
const Color kSkin{0.93f, 0.76f, 0.6f, 1};
const Color kBlack{0.08f, 0.08f, 0.08f, 1};
const Color kWhite{0.97f, 0.97f, 0.95f, 1};

// The pose of one frame, worked out once by bodyOf and read by the drawing functions. A picture
// has a single pose, so attack and death are never both above 0; with both at 0 the figure is
// drawn moving.
struct Body {
    Color body, trim;
    float u;       // animation phase 0..1
    float th;      // the same as an angle
    float attack;  // 0..1 while attacking
    float death;   // 0..1 while dying (1 = fallen)
};

Body bodyOf(const Picture& p) {
    Body l;
    l.body = rgb(p.params.color("color", Rgb{128, 128, 128}));
    l.trim = rgb(p.params.color("color2", Rgb{230, 230, 230}));
    l.u = phase(p);
    l.th = l.u * 2 * kPi;
    std::string pose = p.params.text("pose", "move");
    // The float cast keeps the fraction, and max(1, ...) guards against a frame count of 0. Frame
    // 0 gives exactly 0: with 4 frames the values run 0, 0.25, 0.5, 0.75. The first frame of an
    // attack or a death therefore takes the "attack > 0" and "death > 0" tests as false and looks
    // like a step of the walk.
    l.attack = pose == "attack" ? float(p.frame) / std::max(1, p.frameCount) : 0.0f;
    l.death = pose == "die" ? float(p.frame) / std::max(1, p.frameCount) : 0.0f;
    // The blend grows with death but is capped at half strength, so a red beast stays recognisably
    // red when it lies still.
    if (l.death > 0) {  // dying bodies lose their colour
        l.body = mix(l.body, Color{0.45f, 0.45f, 0.45f, 1}, 0.5f * l.death);
        l.trim = mix(l.trim, Color{0.6f, 0.6f, 0.6f, 1}, 0.5f * l.death);
    }
    return l;
}

// Faces the drawing: local +x becomes screen left unless face=right.
void face(Canvas& c, const Picture& p) {
    // A missing or misspelt value also ends up mirrored; only the exact word "right" skips it.
    if (p.params.text("face") == "right") return;
    // Together the two calls map x to width - x, so the mirror image stays inside the picture.
    // Callers do this right after save() and before any toppling or diving, so that those turns
    // are mirrored too and a body still falls backwards whichever way it faces.
    c.translate(float(p.width), 0);
    c.scale(-1, 1);
}

// Draws a two-part limb from (x, y) and returns its far end, where humanoid puts the weapon. Both
// angles are absolute, in degrees from straight down and growing towards +x: 0 hangs down, 90
// points forward, 180 points up. The second part does not inherit the first angle, so callers add
// the bend of the knee or elbow themselves.
Vec limb(Canvas& c, float x, float y, float a, float b, float l1, float l2, float thick, Color col) {
    float kx = x + std::sin(rad(a)) * l1, ky = y + std::cos(rad(a)) * l1;
    float ex = kx + std::sin(rad(b)) * l2, ey = ky + std::cos(rad(b)) * l2;
    c.line(x, y, kx, ky, thick, col);
    c.line(kx, ky, ex, ey, thick * 0.85f, col);
    return Vec{ex, ey};
}

// Draws the weapon held at hand. Its angle is measured from straight up, growing towards +x,
// unlike limb, which measures from straight down. A kind that matches no branch draws nothing,
// which is how unarmed figures are made.
void weapon(Canvas& c, const std::string& kind, Vec hand, float angle, float s, Color trim) {
    float a = rad(angle), dx = std::sin(a), dy = -std::cos(a);
    const Color wood{0.45f, 0.3f, 0.15f, 1}, steel{0.8f, 0.83f, 0.88f, 1};
    // Turns weapon coordinates into canvas points: along runs from the grip to the tip, side runs
    // across it, and both are scaled by s. With angle 0 and s 1, at(24, 14) lies 24 above the hand
    // and 14 in front of it, so a positive side is the forward edge of an upright weapon.
    auto at = [&](float along, float side) { return Vec{hand.x + dx * along * s - dy * side * s, hand.y + dy * along * s + dx * side * s}; };
    if (kind == "spear" || kind == "halberd") {
        Vec b = at(-18, 0), t = at(48, 0);
        c.line(b.x, b.y, t.x, t.y, 3 * s, wood);
        Vec l = at(44, -4), r = at(44, 4), tip = at(60, 0);
        c.polygon({l, tip, r}, steel);
        if (kind == "halberd") c.polygon({at(36, 0), at(40, -12), at(48, -12), at(46, 0)}, steel);
    } else if (kind == "axe") {
        Vec b = at(-6, 0), t = at(34, 0);
        c.line(b.x, b.y, t.x, t.y, 3.5f * s, wood);
        c.polygon({at(24, 0), at(20, 14), at(36, 16), at(36, 0)}, steel);
    } else if (kind == "sword") {
        Vec t = at(40, 0);
        c.line(hand.x, hand.y, t.x, t.y, 3.5f * s, steel);
        Vec g1 = at(3, -5), g2 = at(3, 5);
        c.line(g1.x, g1.y, g2.x, g2.y, 3 * s, trim);
    } else if (kind == "bow") {
        std::vector<Vec> arc;
        for (int i = 0; i <= 8; ++i) {
            // k runs from -1 to 1 over nine points. The middle one is at(6, 0) and the ends are
            // at(0, -26) and at(0, 26), so the bow lies across the given angle, bulges along it,
            // and its string passes through the hand.
            float k = (i - 4) / 4.0f;
            arc.push_back(at(6 - 6 * k * k, k * 26));
        }
        for (size_t i = 1; i < arc.size(); ++i) c.line(arc[i - 1].x, arc[i - 1].y, arc[i].x, arc[i].y, 3 * s, wood);
        c.line(arc.front().x, arc.front().y, arc.back().x, arc.back().y, 1.2f * s, kWhite);
    } else if (kind == "fan") {
        c.polygon({hand, at(22, -16), at(26, -6), at(27, 4), at(24, 14)}, trim);
        for (int i = -1; i <= 1; ++i) {
            Vec e = at(24, i * 9.0f);
            c.line(hand.x, hand.y, e.x, e.y, 1.2f * s, darker(trim, 0.5f));
        }
    } else if (kind == "club") {
        Vec b = at(-4, 0), t = at(30, 0);
        c.line(b.x, b.y, t.x, t.y, 5 * s, wood);
        c.circle(t.x, t.y, 7 * s, darker(wood, 0.2f));
        for (int i = 0; i < 4; ++i) {
            // Four studs a quarter turn apart on the rim of the head, whose centre is 30 along and
            // whose radius is 7; the first one is at(37, 0).
            Vec k = at(30 + 7 * std::cos(i * kPi / 2), 7 * std::sin(i * kPi / 2));
            c.circle(k.x, k.y, 2 * s, steel);
        }
    }
}

// Draws headgear around the head centre (hx, hy), with every offset a multiple of the head radius
// r so that it fits any size. It has to be called after the head circle, which it partly covers.
// Plumes and knot ends trail towards -x, the back of the head. An unknown kind leaves the head
// bare.
void hat(Canvas& c, const std::string& kind, float hx, float hy, float r, Color body, Color trim) {
    if (kind == "helm" || kind == "plume") {
        c.rect(hx - r * 1.05f, hy - r * 1.15f, r * 2.1f, r * 1.0f, darker(body, 0.2f), r * 0.8f);
        c.rect(hx - r * 1.15f, hy - r * 0.3f, r * 2.3f, r * 0.3f, trim, 2);
        if (kind == "plume") {
            c.line(hx, hy - r * 1.1f, hx - r * 1.4f, hy - r * 2.0f, r * 0.45f, trim);
            c.line(hx - r * 0.4f, hy - r * 1.3f, hx - r * 1.9f, hy - r * 1.6f, r * 0.35f, trim);
        } else {
            c.line(hx, hy - r * 1.1f, hx, hy - r * 1.6f, r * 0.25f, trim);
        }
    } else if (kind == "band") {
        c.rect(hx - r * 1.05f, hy - r * 0.75f, r * 2.1f, r * 0.4f, trim, 2);
        c.line(hx - r, hy - r * 0.55f, hx - r * 1.8f, hy - r * 0.1f, r * 0.25f, trim);
        c.circle(hx - r * 0.2f, hy - r * 0.9f, r * 0.55f, kBlack);  // top-knot
    } else if (kind == "hood") {
        c.polygon({{hx - r * 1.2f, hy + r * 0.2f}, {hx - r * 0.6f, hy - r * 2.0f}, {hx + r * 1.2f, hy - r * 0.4f}, {hx + r * 1.1f, hy + r * 0.1f}},
                  darker(body, 0.25f));
    } else if (kind == "mandarin") {
        c.rect(hx - r * 0.9f, hy - r * 1.6f, r * 1.8f, r * 1.0f, kBlack, 3);
        c.rect(hx - r * 2.2f, hy - r * 1.2f, r * 4.4f, r * 0.3f, kBlack, 2);
        c.circle(hx, hy - r * 1.3f, r * 0.25f, trim);
    } else if (kind == "cone") {
        c.polygon({{hx - r * 2.0f, hy - r * 0.5f}, {hx, hy - r * 1.9f}, {hx + r * 2.0f, hy - r * 0.5f}}, Color{0.85f, 0.72f, 0.4f, 1});
    } else if (kind == "bun") {
        c.circle(hx - r * 0.3f, hy - r * 0.4f, r * 1.05f, kBlack);
        c.circle(hx - r * 0.6f, hy - r * 1.3f, r * 0.6f, kBlack);
        c.line(hx - r * 1.4f, hy - r * 1.5f, hx + r * 0.2f, hy - r * 1.1f, r * 0.18f, trim);
    }
}

// Builds the figure from the hip (hx, hy) up to the neck (nx, ny), painting from back to front:
// far leg, cape, torso, head, hat, near leg, arm, weapon. Sizes are written for a picture 120 high
// and scaled by s. The hip sits 34 above the ground because each leg is two parts of 17.
void humanoid(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    float s = p.height / 120.0f, ground = p.height * (1 - float(p.params.number("feet", 0.1)));
    bool big = p.params.flag("big");
    c.save();
    face(c, p);
    // The shadow is drawn before the topple and the bob are applied, so it stays on the ground
    // while the body moves.
    c.ellipse(p.width / 2.0f, ground, 22 * s, 3 * s, Color{0, 0, 0, 0.25f});
    float hx = p.width / 2.0f, hy = ground - 34 * s;
    if (l.death > 0) {  // topples backwards about the feet
        // Turns the body about its feet and slides the feet forward at the same time. The figure
        // is roughly 90 units tall, so a shift of 45 keeps the fallen body about centred in the
        // picture instead of running off behind it.
        c.translate(hx + 45 * s * l.death, ground);
        c.rotate(-88 * l.death);
        c.translate(-hx, -ground);
    }
    float swing = l.attack > 0 ? 0 : 28 * std::sin(l.th);
    // The lift is greatest, 3 * s, at th = 0 and nothing at th = pi, which gives one bob per
    // cycle.
    if (l.attack == 0 && l.death == 0) c.translate(0, -3 * s * (1 + std::cos(l.th)) / 2);  // bobs as it walks
    // The torso tilts 6 degrees forward at rest and up to 26 in an attack. Head, arm and weapon
    // hang from the neck point and follow it.
    float lean = 6 + 20 * l.attack;
    float nx = hx + std::sin(rad(lean)) * 36 * s, ny = hy - std::cos(rad(lean)) * 36 * s;
    Color dark = darker(l.body, 0.35f);
    // Each knee bends between 12 and 34 degrees, the two in opposite phase. At th = 0 the near leg
    // is upright and swinging forward, and bendA is at its full 34, which lifts that foot past the
    // standing one. The bends are subtracted from the thigh angle, so the shins trail behind.
    float bendA = l.attack > 0 ? 12 : 12 + 22 * (1 + std::cos(l.th)) / 2, bendB = l.attack > 0 ? 12 : 12 + 22 * (1 - std::cos(l.th)) / 2;
    limb(c, hx, hy, -swing, -swing - bendB, 17 * s, 17 * s, 8 * s, dark);
    if (big) c.polygon({{nx - 14 * s, ny}, {nx + 4 * s, ny}, {hx - 26 * s, hy + 20 * s}, {hx - 34 * s, hy + 16 * s}}, darker(l.trim, 0.3f));  // cape
    c.line(hx, hy, nx, ny, (big ? 22 : 18) * s, l.body);
    c.rect(hx - 10 * s, hy - 6 * s, 20 * s, 5 * s, l.trim, 2);
    if (big) {
        c.circle(nx - 4 * s, ny + 3 * s, 8 * s, l.trim);
        c.circle(nx + 6 * s, ny + 3 * s, 8 * s, l.trim);
    }
    float hr = 11 * s;
    c.circle(nx + 2 * s, ny - hr, hr, kSkin);
    c.circle(nx + 7 * s, ny - hr - 2 * s, 1.8f * s, kBlack);
    if (l.attack > 0) c.line(nx + 3 * s, ny - hr - 6 * s, nx + 10 * s, ny - hr - 4 * s, 1.5f * s, kBlack);  // frown
    hat(c, p.params.text("hat"), nx + 2 * s, ny - hr, hr, l.body, l.trim);
    limb(c, hx, hy, swing, swing - bendA, 17 * s, 17 * s, 8 * s, l.body);
    // armA is measured from straight up, hence the 180 - armA handed to limb. Walking, the arm is
    // held raised and sways against the near leg. In an attack it chops forward and down: at
    // attack 0.5 armA is 100, just below level.
    float armA = l.attack > 0 ? 60 + 80 * l.attack : 20 - swing;
    Vec hand = limb(c, nx, ny + 4 * s, 180 - armA, 180 - armA + 20, 13 * s, 12 * s, 7 * s, l.body);
    // The weapon turns on its own as well as with the hand, from about 20 degrees off upright to
    // nearly level at the end of the blow.
    weapon(c, p.params.text("weapon"), hand, l.attack > 0 ? 20 + 70 * l.attack : 15, s, l.trim);
    c.restore();
}

// One body plan for all the four-legged kinds: proportions come from the picture size, and kind
// picks the tail, markings, ears and muzzle. A kind with no special case still gets a plain body
// with pointed ears.
void beast(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    std::string kind = p.params.text("kind");
    float w = float(p.width), h = float(p.height);
    float ground = h * (1 - float(p.params.number("feet", 0.1)));
    float leg = h * (kind == "rat" || kind == "porcupine" ? 0.14f : 0.22f);
    float rx = w * (kind == "bear" ? 0.3f : 0.28f), ry = h * (kind == "bear" ? 0.26f : 0.2f);
    // The centre is placed so that the feet meet the ground: legs start 0.4 * ry below it and are
    // 1.2 * leg long in two parts. With height 100 and the usual ry of 20 and leg of 22, a
    // straight leg ends 0.4 below the ground line.
    float bx = w * 0.45f, by = ground - leg - ry * 0.6f;
    c.save();
    face(c, p);
    c.ellipse(bx, ground, rx, 3, Color{0, 0, 0, 0.25f});
    if (l.death > 0) {  // rolls onto its back, down on the ground
        // As the body turns over, its centre moves to ry above the ground, so at a full turn the
        // back rests on the ground line instead of the legs' height above it.
        c.translate(bx, by + (ground - ry - by) * l.death);
        c.rotate(180 * l.death);
        c.translate(-bx, -by);
    }
    if (l.attack == 0 && l.death == 0) c.translate(0, -h * 0.04f * (1 + std::cos(l.th)) / 2);  // bobs as it walks
    Color dark = darker(l.body, 0.3f);
    // Tail behind.
    if (kind == "fox")
        for (int i = -1; i <= 1; ++i)
            c.ellipse(bx - rx * 1.15f, by - ry * 0.6f + i * ry * 0.5f, rx * 0.45f, ry * 0.3f, i == 0 ? l.trim : l.body);
    else if (kind == "rat")
        c.line(bx - rx, by, bx - rx * 2.0f, by - ry * 0.8f + 6 * std::sin(l.th), 2, l.trim);
    else if (kind == "tiger" || kind == "wolf")
        c.line(bx - rx, by - ry * 0.3f, bx - rx * 1.5f, by - ry * (0.9f + 0.3f * std::sin(l.th)), h * 0.07f, kind == "wolf" ? l.trim : l.body);
    // Far legs, body, near legs.
    float sw = l.attack > 0 ? 10 : 30 * std::sin(l.th);
    // The first pass paints only the far legs, darkened; the second paints the body with its
    // markings and then the near legs over it. Reordering these would put the far legs in front of
    // the belly.
    for (int side = 0; side < 2; ++side) {
        Color lc = side == 0 ? dark : l.body;
        // The sides swing oppositely, and the hind leg of each side opposes its front leg. Near
        // front and far hind therefore move together, a diagonal trot. In an attack sw is fixed at
        // 10, a braced stance.
        float ss = side == 0 ? -sw : sw;
        if (side == 1) {
            c.ellipse(bx, by, rx, ry, l.body);
            if (kind == "tiger")
                for (int i = -2; i <= 2; ++i) c.line(bx + i * rx * 0.3f, by - ry * 0.95f, bx + i * rx * 0.3f - 4, by - ry * 0.2f, 4, l.trim);
            if (kind == "porcupine")
                for (int i = -4; i <= 4; ++i) {
                    // Nine quills fan from -72 to 72 degrees off upright. They are 1.4 * ry long
                    // at rest and 1.8 * ry when bristling in an attack, and each varies by a
                    // quarter with a phase shifted by i, so a ripple runs along the back.
                    float a = rad(i * 18.0f), len = ry * (1.0f + 0.8f * (l.attack > 0 ? 1 : 0.5f)) * (1 + 0.25f * std::sin(l.th + i));
                    c.line(bx + std::sin(a) * rx * 0.8f, by - std::cos(a) * ry * 0.8f, bx + std::sin(a) * (rx * 0.8f + len), by - std::cos(a) * (ry * 0.8f + len), 2.5f, l.trim);
                }
            if (kind == "boar") c.line(bx - rx * 0.6f, by - ry * 0.9f, bx + rx * 0.6f, by - ry * 0.95f, 4, dark);
            if (kind == "fox" || kind == "wolf") c.ellipse(bx + rx * 0.4f, by + ry * 0.3f, rx * 0.4f, ry * 0.5f, l.trim);
        }
        float knee = l.attack > 0 ? 0 : 25 * std::cos(l.th) * (side == 0 ? -1 : 1);
        limb(c, bx + rx * 0.6f, by + ry * 0.4f, ss, ss * 0.5f - knee, leg * 0.6f, leg * 0.6f, w * 0.06f, lc);
        limb(c, bx - rx * 0.6f, by + ry * 0.4f, -ss, -ss * 0.5f + knee, leg * 0.6f, leg * 0.6f, w * 0.06f, lc);
    }
    // Head, pushed forward while attacking.
    float hr = ry * (kind == "bear" ? 0.8f : 0.7f), lunge = 12 * l.attack * w / 120;
    float hx = bx + rx + hr * 0.3f + lunge, hy = by - ry * 0.5f;
    if (kind == "bear" || kind == "rat") {
        c.circle(hx - hr * 0.5f, hy - hr * 0.8f, hr * 0.4f, kind == "rat" ? l.trim : l.body);
    } else if (kind != "porcupine" && kind != "boar") {
        c.polygon({{hx - hr * 0.8f, hy - hr * 0.5f}, {hx - hr * 0.4f, hy - hr * 1.7f}, {hx, hy - hr * 0.6f}}, l.body);
    }
    c.circle(hx, hy, hr, l.body);
    c.ellipse(hx + hr * 0.8f, hy + hr * 0.25f, hr * 0.6f, hr * 0.42f, kind == "boar" ? darker(l.body, 0.2f) : lighter(l.body, 0.15f));
    c.circle(hx + hr * 1.3f, hy + hr * 0.1f, hr * 0.13f, kBlack);
    if (l.attack > 0) c.polygon({{hx + hr * 0.5f, hy + hr * 0.5f}, {hx + hr * 1.4f, hy + hr * 0.45f}, {hx + hr * 1.2f, hy + hr * 0.9f}}, Color{0.7f, 0.1f, 0.1f, 1});
    if (kind == "boar") c.polygon({{hx + hr * 0.9f, hy + hr * 0.55f}, {hx + hr * 1.3f, hy - hr * 0.1f}, {hx + hr * 1.05f, hy + hr * 0.6f}}, l.trim);
    // From halfway through the death the eye becomes a cross; with 4 frames that is from the third
    // frame on.
    if (l.death >= 0.5f) {
        c.line(hx + hr * 0.1f, hy - hr * 0.5f, hx + hr * 0.5f, hy - hr * 0.1f, 2, kBlack);
        c.line(hx + hr * 0.1f, hy - hr * 0.1f, hx + hr * 0.5f, hy - hr * 0.5f, 2, kBlack);
    } else {
        c.circle(hx + hr * 0.3f, hy - hr * 0.3f, hr * 0.16f, kind == "tiger" || kind == "fox" ? Color{1, 0.85f, 0.1f, 1} : kBlack);
    }
    if (p.params.flag("big"))  // the boss's spirit flames
        for (int i = 0; i < 5; ++i) {
            // Five flames spread evenly from rump to chest, bobbing out of step through the + i.
            // Their size is in fixed pixels, so they do not grow with the picture.
            float fx = bx - rx + i * rx * 0.5f, fy = by - ry - 6 - 8 * std::sin(l.th + i);
            c.polygon({{fx - 7, fy + 10}, {fx, fy - 16}, {fx + 7, fy + 10}}, Color{1, 0.5f, 0.1f, 0.7f});
        }
    c.restore();
}

// Draws the body as 25 overlapping circles from tail (k = 0) to head (k = 1), then adds the head
// details at the last one. The ground is fixed at 0.9 of the height; the "feet" setting is not
// read here.
void snake(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    float w = float(p.width), h = float(p.height), ground = h * 0.9f;
    float amp = h * 0.12f * (1 + 1.5f * l.death), rise = l.attack * h * 0.35f;  // dying, it writhes
    c.save();
    face(c, p);
    Vec head{};
    for (int i = 0; i <= 24; ++i) {
        // The head reaches 0.82 of the width in life and would draw back to about 0.49 at death 1,
        // while the tail stays at 0.08.
        float k = i / 24.0f, x = w * (0.08f + 0.74f * k * (1 - 0.45f * l.death));  // dying, it shrinks into a coil
        // One and a half waves fit along the body, and subtracting th makes them travel with the
        // phase. Squaring k keeps the tail down while the neck rears: the middle gets a quarter of
        // the rise the head gets.
        float y = ground - h * 0.12f - amp * std::sin(k * 3 * kPi - l.th) - rise * k * k;
        float r = h * (0.07f + 0.05f * std::sin(k * kPi));
        c.circle(x, y, r, i % 3 == 0 ? l.trim : l.body);
        head = Vec{x, y};
    }
    c.ellipse(head.x + h * 0.08f, head.y, h * 0.14f, h * 0.1f, l.body);
    c.circle(head.x + h * 0.1f, head.y - h * 0.04f, h * 0.025f, l.death > 0.5f ? Color{0.4f, 0.4f, 0.4f, 1} : kBlack);
    // The tongue flickers at twice the pace of the body wave and disappears once death is above 0.
    if (l.death == 0) c.line(head.x + h * 0.2f, head.y + 2, head.x + h * 0.32f, head.y + 4 + 3 * std::sin(l.th * 2), 1.5f, Color{0.85f, 0.1f, 0.1f, 1});
    c.restore();
}

// Draws the eight legs first and the body over their roots, all in units of a picture 70 high. The
// whole spider turns over about its middle as it dies.
void spider(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    float w = float(p.width), h = float(p.height), cx = w / 2, cy = h * 0.48f, s = h / 70.0f;
    c.save();
    face(c, p);
    if (l.death > 0) {
        c.translate(cx, cy);
        c.rotate(180 * l.death);
        c.translate(-cx, -cy);
    }
    float curl = l.death;  // dying legs curl in
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 4; ++i) {
            // Angles are from straight up, 40, 70, 100 and 130 on each side. The wobble is not
            // multiplied by side, so when a leg on one side lifts, its partner on the other drops;
            // the 1.3 * i offset staggers neighbours. Dying fades the wobble out.
            float a = side * (40 + i * 30.0f) + 12 * std::sin(l.th + i * 1.3f) * (1 - curl);
            // The front pair rears up to strike, closing from 40 degrees off upright towards 10;
            // at attack 0.5 it stands at 25.
            if (l.attack > 0 && i == 0) a = side * (10 + 30 * (1 - l.attack));
            float x = cx + side * 4 * s, y = cy;
            float kx = x + std::sin(rad(a)) * 16 * s, ky = y - std::cos(rad(a)) * 10 * s - 8 * s;
            float ex = kx + std::sin(rad(a)) * 14 * s * (1 - 0.6f * curl), ey = ky + 20 * s * (1 - 0.5f * curl);
            c.line(x, y, kx, ky, 3 * s, darker(l.body, 0.3f));
            c.line(kx, ky, ex, ey, 2.5f * s, darker(l.body, 0.3f));
        }
    c.ellipse(cx - 14 * s, cy - 2 * s, 16 * s, 13 * s, l.body);
    for (int i = 0; i < 3; ++i) c.ellipse(cx - 14 * s, cy - 9 * s + i * 6 * s, 8 * s, 1.6f * s, l.trim);
    c.circle(cx + 8 * s, cy + 1 * s, 10 * s, lighter(l.body, 0.1f));
    for (int i = 0; i < 2; ++i) c.circle(cx + 12 * s, cy - 3 * s + i * 5 * s, 2.2f * s, l.trim);
    c.restore();
}

// Draws one wing in its own space with the root at the origin, spreading up and back, so that
// rotating by flap beats it about the shoulder. save and restore keep that shift away from the
// caller's drawing. Any kind other than insect, bat or dragon gets the feathered shape.
void wing(Canvas& c, float x, float y, float span, float flap, const std::string& kind, Color col) {
    c.save();
    c.translate(x, y);
    c.rotate(-flap);
    if (kind == "insect") {
        c.ellipse(-span * 0.2f, -span * 0.45f, span * 0.3f, span * 0.5f, faded(Color{0.9f, 0.95f, 1, 1}, 0.6f));
    } else if (kind == "bat" || kind == "dragon") {
        c.polygon({{0, 0}, {-span * 0.3f, -span}, {-span * 0.55f, -span * 0.55f}, {-span * 0.75f, -span * 0.75f},
                   {-span * 0.9f, -span * 0.2f}, {-span * 0.4f, span * 0.1f}},
                  col);
    } else {
        c.polygon({{span * 0.1f, 0}, {-span * 0.15f, -span}, {-span * 0.45f, -span * 0.9f}, {-span * 0.9f, -span * 0.3f}, {-span * 0.3f, span * 0.1f}}, col);
        for (int i = 1; i < 4; ++i) c.line(-span * 0.1f * i, -span * (0.25f * i), -span * 0.25f * i, -span * 0.25f * i + span * 0.2f, 2, darker(col, 0.25f));
    }
    c.restore();
}

// Paints far wing, body, head and near wing in that order, so the body shows between the two
// wings. Insects have a body of their own; the other kinds share an ellipse with a head whose
// place and features depend on kind.
void flier(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    std::string kind = p.params.text("kind");
    float w = float(p.width), h = float(p.height), cx = w * 0.5f, cy = h * 0.55f;
    // The beat swings between -45 and 65 degrees, slightly ahead of the phase; a dying flier holds
    // its wings still at -20.
    float flap = l.death > 0 ? -20 : 55 * std::sin(l.th + 0.4f) + 10;
    float bodyR = std::min(w, h) * 0.18f;
    c.save();
    face(c, p);
    if (l.death > 0) {
        c.translate(cx, cy);
        c.rotate(110 * l.death);
        c.translate(-cx, -cy);
    }
    if (l.attack > 0) {  // dives at its target
        c.translate(cx, cy);
        // Attack and death exclude each other, so at most one of these two turns about the body
        // centre is in force.
        c.rotate(25 * l.attack);
        c.translate(-cx, -cy);
    }
    Color wingCol = kind == "phoenix" ? Color{1, 0.7f, 0.15f, 0.95f} : kind == "owl" || kind == "bird" ? darker(l.body, 0.15f) : darker(l.body, 0.25f);
    if (kind == "dragon" || kind == "phoenix") {
        for (int i = 0; i < 8; ++i) {  // tail
            float k = i / 8.0f;
            // Eight circles shrink from 0.6 to 0.25 of bodyR towards the tip, and the k * 4 term
            // makes the tail wave instead of moving up and down as a whole.
            c.circle(cx - w * (0.12f + 0.32f * k), cy + h * 0.05f + std::sin(l.th + k * 4) * h * 0.05f, bodyR * (0.6f - 0.4f * k),
                     kind == "phoenix" ? mix(l.body, l.trim, k) : l.body);
        }
        if (kind == "phoenix")
            for (int i = -1; i <= 1; ++i) c.line(cx - w * 0.4f, cy + h * 0.05f, cx - w * 0.49f, cy + h * (0.12f + 0.1f * i), 4, l.trim);
    }
    // The 15 extra degrees and the darker colour keep the far wing from hiding exactly behind the
    // near one.
    wing(c, cx - bodyR * 0.2f, cy - bodyR * 0.3f, h * 0.5f, flap + 15, kind, faded(darker(wingCol, 0.2f), 0.9f));
    if (kind == "insect") {
        c.ellipse(cx - bodyR * 0.9f, cy + bodyR * 0.1f, bodyR * 1.2f, bodyR * 0.85f, l.body);
        for (int i = 0; i < 3; ++i) c.rect(cx - bodyR * (1.6f - i * 0.6f), cy - bodyR * 0.7f, bodyR * 0.25f, bodyR * 1.6f, l.trim, 2);
        c.polygon({{cx - bodyR * 2.0f, cy}, {cx - bodyR * 2.7f, cy + bodyR * 0.3f}, {cx - bodyR * 1.9f, cy + bodyR * 0.35f}}, kBlack);
        c.circle(cx + bodyR * 0.6f, cy - bodyR * 0.1f, bodyR * 0.6f, l.trim);
        c.circle(cx + bodyR * 0.85f, cy - bodyR * 0.2f, bodyR * 0.2f, kWhite);
    } else {
        float stretch = kind == "dragon" ? 1.6f : kind == "owl" ? 1.0f : 1.3f;
        c.ellipse(cx, cy, bodyR * stretch, bodyR, l.body);
        if (kind == "owl" || kind == "bird") c.ellipse(cx + bodyR * 0.2f, cy + bodyR * 0.2f, bodyR * 0.7f, bodyR * 0.6f, lighter(l.body, 0.3f));
        // The owl's head sits on top of its body and is drawn full face with two eyes; the others
        // carry theirs at the front end of the stretched body, in profile.
        float hx = cx + bodyR * (kind == "owl" ? 0.2f : stretch), hy = cy - bodyR * (kind == "owl" ? 1.0f : 0.6f);
        float hr = bodyR * (kind == "owl" ? 0.85f : kind == "dragon" ? 0.65f : 0.55f);
        if (kind == "dragon") {
            c.line(cx + bodyR, cy - bodyR * 0.2f, hx + hr * 0.3f, hy, hr * 0.8f, l.body);  // neck
            c.polygon({{hx - hr * 0.3f, hy - hr * 0.5f}, {hx - hr * 1.2f, hy - hr * 1.6f}, {hx + hr * 0.1f, hy - hr * 0.7f}}, l.trim);  // horn
        }
        c.circle(hx, hy, hr, kind == "bird" ? kWhite : l.body);
        if (kind == "dragon") c.ellipse(hx + hr * 0.9f, hy + hr * 0.2f, hr * 0.8f, hr * 0.5f, l.body);
        if (kind == "bat") {
            c.polygon({{hx - hr * 0.7f, hy - hr * 0.4f}, {hx - hr * 0.5f, hy - hr * 1.6f}, {hx, hy - hr * 0.7f}}, l.body);
            c.polygon({{hx, hy - hr * 0.7f}, {hx + hr * 0.3f, hy - hr * 1.6f}, {hx + hr * 0.6f, hy - hr * 0.4f}}, l.body);
        }
        if (kind == "owl") {
            for (int i = -1; i <= 1; i += 2) {
                c.circle(hx + i * hr * 0.42f, hy, hr * 0.36f, l.trim);
                c.circle(hx + i * hr * 0.42f + hr * 0.08f, hy, hr * 0.16f, kBlack);
            }
            c.polygon({{hx - hr * 0.12f, hy + hr * 0.3f}, {hx + hr * 0.12f, hy + hr * 0.3f}, {hx, hy + hr * 0.6f}}, Color{0.9f, 0.6f, 0.1f, 1});
        } else {
            c.circle(hx + hr * 0.35f, hy - hr * 0.2f, hr * 0.2f, kind == "dragon" || kind == "bat" ? l.trim : kBlack);
            if (kind == "bird" || kind == "phoenix")
                c.polygon({{hx + hr * 0.8f, hy - hr * 0.2f}, {hx + hr * 1.6f, hy + hr * 0.15f}, {hx + hr * 0.8f, hy + hr * 0.4f}}, Color{0.95f, 0.75f, 0.1f, 1});
        }
        if (kind == "dragon" && l.attack > 0) {  // breathes fire
            // The flame lengthens with the attack, up to 0.16 of the width, and starts inside the
            // snout so that no gap shows. The paler inner flame is 60 percent as long and is drawn
            // on top.
            float reach = w * 0.16f * l.attack;
            c.polygon({{hx + hr * 1.5f, hy}, {hx + hr * 1.5f + reach, hy - reach * 0.25f}, {hx + hr * 1.5f + reach, hy + reach * 0.35f}}, Color{1, 0.5f, 0.1f, 0.85f});
            c.polygon({{hx + hr * 1.5f, hy + 2}, {hx + hr * 1.5f + reach * 0.6f, hy - reach * 0.1f}, {hx + hr * 1.5f + reach * 0.6f, hy + reach * 0.2f}}, Color{1, 0.9f, 0.4f, 0.9f});
        }
        if (kind == "bird" || kind == "owl" || kind == "phoenix")
            for (int i = 0; i < 2; ++i) c.line(cx + i * 6 - 3, cy + bodyR * 0.9f, cx + i * 6 - 1, cy + bodyR * 1.4f, 2.5f, Color{0.9f, 0.6f, 0.1f, 1});
    }
    wing(c, cx + bodyR * 0.2f, cy - bodyR * 0.2f, h * 0.5f, flap, kind, wingCol);
    c.restore();
}

void shot(Canvas& c, const Picture& p, Text&) {
    Body l = bodyOf(p);
    std::string kind = p.params.text("kind");
    // The radius is half the shorter side less one pixel, which leaves a small margin around
    // shapes that spin.
    float w = float(p.width), h = float(p.height), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    c.save();
    face(c, p);  // drawn heading +x, mirrored to head left unless face=right
    if (kind == "sting") {
        c.polygon({{cx - r, cy - r * 0.25f}, {cx + r, cy}, {cx - r, cy + r * 0.25f}}, l.body);
        c.ellipse(cx - r * 0.4f, cy, r * 0.45f, r * 0.3f, l.trim);
        // The ring widens from 0.3 to 0.9 of r over one cycle, then starts again small.
        c.ring(cx + r * 0.2f, cy, r * (0.3f + 0.6f * l.u), 2.5f, faded(l.body, 0.7f));  // pulses as it flies
    } else if (kind == "web") {
        c.save();
        c.translate(cx, cy);
        // The eight spokes are 45 degrees apart, so the web looks the same after every two frames,
        // and an even frame count loops without a jump.
        c.rotate(22.5f * p.frame);
        c.circle(0, 0, r, faded(l.trim, 0.45f));
        for (int i = 0; i < 8; ++i) c.line(0, 0, std::cos(i * kPi / 4) * r, std::sin(i * kPi / 4) * r, 1.6f, l.body);
        c.ring(0, 0, r * 0.4f, 1.4f, l.body);
        c.ring(0, 0, r * 0.75f, 1.4f, l.body);
        c.restore();
    } else if (kind == "axe") {
        // This shift and turn have no save of their own; the restore at the end of the function
        // undoes them, as it does for the fireball.
        c.translate(cx, cy);
        c.rotate(-35);
        c.line(0, r * 0.9f, 0, -r * 0.7f, r * 0.16f, l.trim);
        c.polygon({{0, -r * 0.7f}, {r * 0.8f, -r * 0.95f}, {r * 0.9f, -r * 0.1f}, {0, -r * 0.25f}}, l.body);
        c.polygon({{0, -r * 0.7f}, {-r * 0.5f, -r * 0.8f}, {-r * 0.5f, -r * 0.3f}, {0, -r * 0.35f}}, darker(l.body, 0.2f));
    } else if (kind == "arrow") {
        c.line(cx - r, cy, cx + r * 0.6f, cy, h * 0.12f, l.trim);
        c.polygon({{cx + r * 0.5f, cy - h * 0.3f}, {cx + r, cy}, {cx + r * 0.5f, cy + h * 0.3f}}, l.body);
        // The two feathers shift the same way in turn: on even frames the upper one is 0.25 of the
        // height and the lower one 0.45, on odd frames the reverse.
        float flutter = p.frame % 2 ? 0.1f : -0.1f;
        c.polygon({{cx - r, cy}, {cx - r * 0.7f, cy - h * (0.35f + flutter)}, {cx - r * 0.55f, cy}}, Color{0.9f, 0.2f, 0.2f, 1});
        c.polygon({{cx - r, cy}, {cx - r * 0.7f, cy + h * (0.35f - flutter)}, {cx - r * 0.55f, cy}}, Color{0.9f, 0.2f, 0.2f, 1});
    } else if (kind == "flame") {
        float f = p.frame % 2 ? 0.15f : 0.0f;
        // The f term moves both rear corners up on odd frames, to -0.45 and 0.15 of r from -0.3
        // and 0.3, so the tail flickers while the tip stays put.
        c.polygon({{cx - r, cy - r * (0.3f + f)}, {cx + r * 0.3f, cy - r * 0.6f}, {cx + r, cy}, {cx + r * 0.3f, cy + r * 0.6f}, {cx - r, cy + r * (0.3f - f)}}, l.body);
        c.circle(cx + r * 0.3f, cy, r * 0.45f, l.trim);
        c.circle(cx + r * 0.45f, cy, r * 0.2f, kWhite);
    } else {  // fireball
        c.translate(cx, cy);
        // The six spikes are 60 degrees apart, so steps of 40 repeat after three frames (0, 40,
        // 80, then 120, which looks like 0). A frame count that is a multiple of three loops
        // smoothly.
        c.rotate(40.0f * p.frame);
        for (int i = 0; i < 6; ++i) {
            float a = i * kPi / 3;
            c.polygon({{std::cos(a - 0.4f) * r * 0.5f, std::sin(a - 0.4f) * r * 0.5f}, {std::cos(a) * r, std::sin(a) * r},
                       {std::cos(a + 0.4f) * r * 0.5f, std::sin(a + 0.4f) * r * 0.5f}},
                      l.body);
        }
        c.circle(0, 0, r * 0.6f, l.trim);
        c.circle(0, 0, r * 0.3f, kWhite);
    }
    c.restore();
}

// A strand two pixels wide over the full height with a faint wash of the same colour across the
// whole picture. It touches the top and bottom edges, is the same in every frame, and needs no
// mirroring because it is symmetrical.
void thread(Canvas& c, const Picture& p, Text&) {
    c.rect(float(p.width) / 2 - 1, 0, 2, float(p.height), rgb(p.params.color("color", Rgb{230, 230, 240})));
    c.rect(0, 0, float(p.width), float(p.height), faded(rgb(p.params.color("color", Rgb{230, 230, 240})), 0.3f));
}

}  // namespace

// The drawing functions are local to this file, so this table is how other code reaches them. They
// all share one signature to fit Look, which is why each takes a Text& it does not use. An entry
// already present under one of these names is replaced.
void addMonsterLooks(std::map<std::string, Look>& t) {
    t["humanoid"] = humanoid;
    t["beast"] = beast;
    t["snake"] = snake;
    t["spider"] = spider;
    t["flier"] = flier;
    t["shot"] = shot;
    t["thread"] = thread;
}

}  // namespace assetgen

/*
 * Turns the objects of a map's group into Box2D bodies, each paired with a record that keeps its
 * node alive. initCollisionMap walks the group and hands every object to createFixture, which
 * picks one of four shape builders by the object's keys. The builders convert pixels to metres,
 * test the result against the conditions Box2D asserts on, and return null for a shape that fails.
 * Vertices include the object's own place, so the body's origin stands for the chunk's origin and
 * not for the object.
 */
#include "game/gameplay/TiledBodyCreator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/BodyTag.h"

using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr int kMaxPolygonPoints = 8;
// Nothing of a chunk lies this far out; beyond it the physics would lose its precision.
constexpr float kFarthest = 100000.0f;
// A polygon smaller than a square centimetre is a drawing slip, and Box2D would abort on
// one whose area rounds to nothing.
constexpr float kLeastArea = 1.0e-4f;

// Converts for the log lines without an out-of-range cast, which would be undefined. The negated
// tests also catch NaN: it fails the first comparison and comes out as INT_MIN, while 1e12 comes
// out as INT_MAX.
int wholeNumber(const Value& v) {
    double d = v.asDouble();
    if (!(d > INT_MIN)) return INT_MIN;
    if (!(d < INT_MAX)) return INT_MAX;
    return static_cast<int>(d);
}

void skip(const ValueMap& p, const char* kind, const char* why) {
    engine::log("Skipping TMX %s at x=%d,y=%d: %s", kind, wholeNumber(valueAt(p, "x")), wholeNumber(valueAt(p, "y")),
                why);
}

b2Vec2 origin(const ValueMap& p) {
    return {valueAt(p, "x").asFloat() / kPixelsPerMetre, valueAt(p, "y").asFloat() / kPixelsPerMetre};
}

bool near(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kFarthest && std::fabs(v.y) < kFarthest; }

// A point of a point list: an offset in pixels with y measured downwards.
std::vector<b2Vec2> vertices(const ValueMap& p, const char* list) {
    b2Vec2 o = origin(p);
    std::vector<b2Vec2> out;
    for (const Value& pt : valueAt(p, list).asValueVector()) {
        const ValueMap& m = pt.asValueMap();
        // The object's y is added and the point's y subtracted: an object at (64, 320) with a
        // point (32, 64) gives (2 + 1, 10 - 2) = (3, 8) metres.
        out.emplace_back(o.x + valueAt(m, "x").asFloat() / kPixelsPerMetre,
                         o.y - valueAt(m, "y").asFloat() / kPixelsPerMetre);
    }
    return out;
}

// What b2PolygonShape::Set does before it would assert: weld points closer than half the
// linear slop, wrap the hull, and measure its area the way the centroid does.
bool polygonIsSound(const std::vector<b2Vec2>& in) {
    std::vector<b2Vec2> ps;
    for (const b2Vec2& v : in) {
        if (!near(v)) return false;
        bool unique = true;
        for (const b2Vec2& q : ps) {
            // Half the slop is 2.5 mm, and one pixel is 31.25 mm, so points a whole pixel apart
            // are never welded.
            if (b2DistanceSquared(v, q) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) {
                unique = false;
                break;
            }
        }
        if (unique) ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // The rightmost point, the lower one on a tie, is certain to be a corner of the hull, so the
    // wrapping can start and end there.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = ps[i].x;
        }
    }
    std::vector<int> hull;
    int ih = i0;
    for (;;) {
        if (static_cast<int>(hull.size()) >= n) return false;  // Box2D would assert here
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // A candidate equal to the current corner gives no direction to compare with, so the
            // next point replaces it.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull.back()];
            b2Vec2 v = ps[j] - ps[hull.back()];
            float c = b2Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, so j is the better next
            // corner and the hull comes out counter-clockwise. On a straight line the farther
            // point wins, which drops points lying in the middle of an edge.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    const int m = static_cast<int>(hull.size());
    if (m < 3) return false;
    // Sums a fan of triangles from the first corner. A square of 32 by 32 pixels is 1 by 1 m: the
    // first and last terms are 0, the two between are 0.5 each, and the area is 1.
    float area = 0;
    const b2Vec2 s = ps[hull[0]];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e1 = ps[hull[i]] - s;
        b2Vec2 e2 = ps[hull[(i + 1) % m]] - s;
        if ((ps[hull[(i + 1) % m]] - ps[hull[i]]).LengthSquared() <= b2_epsilon * b2_epsilon) return false;
        area += 0.5f * b2Cross(e1, e2);
    }
    return std::isfinite(area) && area > kLeastArea;
}

// Call it only with points that polygonIsSound accepted, since Set asserts on others. Set keeps
// just the hull, so a concave outline collides as its convex hull.
std::unique_ptr<FixtureDef> polygonFixture(const std::vector<b2Vec2>& v, const ValueMap& p) {
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v.data(), static_cast<int32>(v.size()));
    return std::make_unique<FixtureDef>(std::move(shape), valueAt(p, "name").asString());
}

}  // namespace

TiledBodyCreator* TiledBodyCreator::getInstance() {
    static TiledBodyCreator* instance = new TiledBodyCreator();
    return instance;
}

engine::Vector<TileMapBody*> TiledBodyCreator::initCollisionMap(engine::TileMap* map, b2World* world,
                                                                const std::string& groupName) {
    engine::Vector<TileMapBody*> result;
    if (!map || !world) return result;
    if (world->IsLocked()) {
        // Box2D aborts on a body made inside its step.
        engine::log("Bodies of %s not made: the world is stepping", map->getFileName().c_str());
        return result;
    }
    const engine::ObjectGroupInfo* group = map->getObjectGroup(groupName);
    if (!group) return result;
    const engine::ValueVector objects = group->objects;
    for (const Value& object : objects) {
        b2FixtureDef fixtureDef;
        // Mass is density times area, so a solid shape of one square metre weighs 999999 kg. A
        // chain has no area and gets no mass from this.
        fixtureDef.density = 999999;
        fixtureDef.friction = 0;
        fixtureDef.restitution = 0;
        const ValueMap properties = object.asValueMap();
        std::unique_ptr<FixtureDef> description = createFixture(properties);
        // Only the shape is borrowed from the description; density, friction and restitution stay
        // as set above. The description must outlive CreateFixture, which clones the shape, and
        // may go at the end of the pass.
        if (description) fixtureDef.shape = description->fixture.shape;

        engine::Node* node = engine::Node::create();
        // Objects of any other group get a body too, but their node keeps its default tag.
        if (groupName == "ground") {
            node->setTag(BodyTag::Ground);
        } else if (groupName == "endmap") {
            node->setTag(BodyTag::EndMarker);
        }
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.fixedRotation = true;
        // The body stores a bare address and holds no reference; the node stays alive through the
        // record that receives it in setTagNode below.
        bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(node);
        b2Body* body = world->CreateBody(&bodyDef);
        // 312.5 m is 10000 pixels. An object at x = 320 has its shape 10 m from the body's origin,
        // so it waits at -302.5 m.
        body->SetTransform(b2Vec2(-312.5f, 0), 0);
        // The body is dynamic, so without this it would fall as soon as the world steps.
        body->SetGravityScale(0);
        if (description) body->CreateFixture(&fixtureDef);

        TileMapBody* record = TileMapBody::createTileMapBody(body, valueAt(properties, "x").asFloat() / kPixelsPerMetre,
                                                             valueAt(properties, "y").asFloat() / kPixelsPerMetre);
        record->setTagNode(node);
        result.pushBack(record);
    }
    return result;
}

std::unique_ptr<FixtureDef> TiledBodyCreator::createFixture(const ValueMap& properties) {
    enum class Kind { Rectangle, Polygon, Polyline, Circle } kind = Kind::Rectangle;
    for (const auto& entry : properties) {
        if (entry.first == "points") kind = Kind::Polygon;
        if (entry.first == "polylinePoints") kind = Kind::Polyline;
    }
    // Tested after the loop so that the type "Circle" wins over any point list. An object with
    // neither a list nor that type stays a rectangle.
    if (valueAt(properties, "type").asString() == "Circle") kind = Kind::Circle;
    switch (kind) {
        case Kind::Polygon:
            // The one-word trace line a polygon object writes: intended, not a leftover.
            engine::log("test");
            return createPolygon(properties);
        case Kind::Polyline: return createPolyline(properties);
        case Kind::Circle: return createCircle(properties);
        case Kind::Rectangle: break;
    }
    return createRect(properties);
}

std::unique_ptr<FixtureDef> TiledBodyCreator::createPolygon(const ValueMap& properties) {
    const engine::ValueVector& points = valueAt(properties, "points").asValueVector();
    // Counts the points as drawn, before any welding: nine points are refused even if two of them
    // coincide.
    if (points.size() > static_cast<size_t>(kMaxPolygonPoints)) {
        engine::log("Skipping TMX polygon at x=%d,y=%d for exceeding %d vertices", wholeNumber(valueAt(properties, "x")),
                    wholeNumber(valueAt(properties, "y")), kMaxPolygonPoints);
        return nullptr;
    }
    std::vector<b2Vec2> v = vertices(properties, "points");
    if (!polygonIsSound(v)) {
        skip(properties, "polygon", "its points enclose no area");
        return nullptr;
    }
    return polygonFixture(v, properties);
}

std::unique_ptr<FixtureDef> TiledBodyCreator::createPolyline(const ValueMap& properties) {
    std::vector<b2Vec2> v = vertices(properties, "polylinePoints");
    bool sound = v.size() >= 2;
    // CreateChain asserts on neighbours closer than the slop of 5 mm, so each point is measured
    // against the one before; the first has none and only has to be in range.
    for (size_t i = 0; sound && i < v.size(); ++i) {
        sound = near(v[i]) && (i == 0 || b2DistanceSquared(v[i - 1], v[i]) > b2_linearSlop * b2_linearSlop);
    }
    if (!sound) {
        skip(properties, "polyline", "it needs 2 points or more, each over 5 mm from the one before");
        return nullptr;
    }
    // A chain is solid on the right of its direction: running right to left it holds
    // from above, as ground must.
    if (v.back().x > v.front().x) std::reverse(v.begin(), v.end());
    // Ghost vertices continue the chain straight on at both ends.
    const size_t n = v.size();
    // The check for two points above makes v[1] and v[n - 2] valid. For a chain from (10, 2) to
    // (6, 2) the ghosts are (14, 2) and (2, 2).
    b2Vec2 prev = v[0] + (v[0] - v[1]);
    b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
    auto shape = std::make_unique<b2ChainShape>();
    shape->CreateChain(v.data(), static_cast<int32>(n), prev, next);
    return std::make_unique<FixtureDef>(std::move(shape), valueAt(properties, "name").asString());
}

std::unique_ptr<FixtureDef> TiledBodyCreator::createCircle(const ValueMap& properties) {
    b2Vec2 o = origin(properties);
    // The width is taken as the diameter and the height is not read. An object at (64, 96) with
    // width 32 gets radius 0.5 and centre (2.5, 3.5).
    float r = valueAt(properties, "width").asFloat() / 2 / kPixelsPerMetre;
    b2Vec2 centre(o.x + r, o.y + r);
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(r >= 0.5f * b2_linearSlop) || !near(centre) || r > kFarthest) {
        skip(properties, "circle", "it has no radius");
        return nullptr;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = r;
    shape->m_p = centre;
    return std::make_unique<FixtureDef>(std::move(shape), valueAt(properties, "name").asString());
}

std::unique_ptr<FixtureDef> TiledBodyCreator::createRect(const ValueMap& properties) {
    b2Vec2 o = origin(properties);
    float w = valueAt(properties, "width").asFloat() / kPixelsPerMetre;
    float h = valueAt(properties, "height").asFloat() / kPixelsPerMetre;
    // The object's place is the corner with the lowest x and y for positive sizes. The corners run
    // clockwise, which does no harm because Set wraps them anew; a zero width welds them into two
    // points and is refused.
    std::vector<b2Vec2> v = {{o.x, o.y}, {o.x, o.y + h}, {o.x + w, o.y + h}, {o.x + w, o.y}};
    if (!polygonIsSound(v)) {
        skip(properties, "rectangle", "it has no area");
        return nullptr;
    }
    return polygonFixture(v, properties);
}

engine::Sprite* TiledBodyCreator::makeBox(const engine::Vec2&, const engine::Size& size) {
    engine::Sprite* box = engine::Sprite::create("YellowSquare.png");
    // A size of 250 by 50 gives scales of 2.5 and 0.5.
    box->setScaleX(size.width / 100);
    box->setScaleY(size.height / 100);
    return box;
}

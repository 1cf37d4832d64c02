/*
 * Builds Box2D fixtures from collider fields. A collider registers with the World's PhysicsWorld
 * when created; makeFixtures turns its fields into Box2D shapes at a given scale, and addFixture
 * attaches them to a body and records them in fixtures_, from which onDestroy takes them off
 * again. fieldProblem judges the fields as written, shapeProblem the shape at a given scale. The
 * second runs again in checkContent and in refuseShape, because a shape that is fine at one scale
 * can be too large or collapse at another.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Without a PhysicsWorld physics_ stays null, and onDestroy then has nothing to undo.
void Collider::onCreate() {
    physics_ = world().service<PhysicsWorld>();
    if (physics_) physics_->add(*this);
}

void Collider::onDestroy() {
    if (!physics_) return;
    physics_->remove(*this);
    // Each fixture is destroyed through the body it sits on, which need not be ownBody_. This
    // comes before DestroyBody, because destroying a body frees its fixtures and would leave the
    // pointers in fixtures_ dangling.
    for (auto* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
    if (ownBody_) physics_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

// `shape` must point to a b2Shape. CreateFixture makes its own copy, so callers can pass a local
// one. physics_ must be set, as the collision mask comes from it.
void Collider::addFixture(b2Body& body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.isSensor = isTrigger;
    def.friction = friction;
    def.density = density;
    int layer = object().layer;
    // Box2D has 16 category bits, one for each layer: layer 3 gives 1 << 3 = 8.
    def.filter.categoryBits = static_cast<std::uint16_t>(1u << (layer & 15));
    def.filter.maskBits = physics_->maskFor(layer);
    // Leads from a Box2D fixture back to its collider.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_.push_back(body.CreateFixture(&def));
}

namespace {
template <class C>
void describeCommon(Fields<C>& f) {
    f.field("isTrigger", &C::isTrigger).field("offset", &C::offset).field("friction", &C::friction)
        .field("density", &C::density);
}
// A size factor without its sign and never zero: -2 gives 2, and 0 gives 0.0001, so a flattened
// object still has some extent.
float absOr(float v) { float a = std::fabs(v); return a < 1e-4f ? 1e-4f : a; }
// The offset as built into the body: mirrored with the scale, so only an offset off the mirror
// line changes when the sign does.
bool sameOffsetAt(Vec2 offset, Vec2 a, Vec2 b) { return offset.x * a.x == offset.x * b.x && offset.y * a.y == offset.y * b.y; }

std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Names the first point with a coordinate out of bounds, counting from 0, so the message starts
// with "point 2: " for the third one.
std::optional<FieldProblem> coordinates(const char* field, const std::vector<Vec2>& points, float limit) {
    for (std::size_t i = 0; i < points.size(); ++i)
        if (auto p = firstProblem({outsideBounds(field, points[i].x, -limit, limit), outsideBounds(field, points[i].y, -limit, limit)})) {
            p->what = "point " + std::to_string(i) + ": " + p->what;
            return p;
        }
    return std::nullopt;
}

// A length once scaled: past the bound Box2D's areas and masses overflow.
std::optional<FieldProblem> scaledLength(const char* field, float length) {
    // Written so that NaN, which fails every comparison, is reported as a problem too.
    if (std::fabs(length) <= MaxScaledColliderLength) return std::nullopt;
    return FieldProblem{field, shown(length) + " units once scaled, beyond " + shown(MaxScaledColliderLength)};
}

// The offset is scaled together with the point: point (1, 1) with offset (1, 0) at scale (2, 2)
// lands on (4, 2). A negative scale mirrors both.
std::vector<b2Vec2> placed(const std::vector<Vec2>& points, Vec2 scale, Vec2 offset) {
    std::vector<b2Vec2> v;
    for (auto p : points) v.emplace_back((p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y);
    return v;
}

// Box2D's own steps for a polygon (merge close points, wrap the hull, compute the centroid),
// each of which asserts when it fails; said here in words instead.
std::string polygonProblem(const std::vector<b2Vec2>& points) {
    // Of points closer together than this only the first is kept, so four listed points can end up
    // as a triangle or less.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> ps;
    for (auto v : points)
        if (std::none_of(ps.begin(), ps.end(), [&](b2Vec2 p) { return b2DistanceSquared(v, p) < weld * weld; }))
            ps.push_back(v);
    if (ps.size() < 3) return "the points merge into fewer than 3 (points closer than " + shown(weld) + " units count as one)";
    // Starts from the rightmost point, the lowest of them on a tie, which is sure to be a corner
    // of the hull.
    std::size_t i0 = 0;
    for (std::size_t i = 1; i < ps.size(); ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    std::vector<b2Vec2> hull;
    for (std::size_t ih = i0;;) {
        // Also ends the walk if rounding keeps it from coming back to its start.
        if (hull.size() >= static_cast<std::size_t>(b2_maxPolygonVertices)) return "the points do not form a convex outline";
        hull.push_back(ps[ih]);
        std::size_t ie = 0;
        // Looks for the next corner counterclockwise. A negative cross product means point j lies
        // to the right of the line to the present candidate, so j takes over; on the same line the
        // farther point wins, which drops points in the middle of an edge. For the unit square the
        // walk starts at (1, 0): the candidate (0, 0) gives way to (1, 1), since the cross product
        // of (-1, 0) and (0, 1) is -1.
        for (std::size_t j = 1; j < ps.size(); ++j) {
            // The current corner cannot be its own successor, so the next point replaces it as
            // candidate.
            if (ie == ih) { ie = j; continue; }
            b2Vec2 r = ps[ie] - hull.back(), v = ps[j] - hull.back();
            float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    if (hull.size() < 3) return "the points lie on one line";
    // Sums a fan of triangles around hull[0], positive because the hull runs counterclockwise. For
    // the corners (1, 0), (0, 1), (0, 0) only the middle step adds anything, 0.5. The negated test
    // below also refuses a NaN area.
    float area = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        b2Vec2 edge = hull[(i + 1) % hull.size()] - hull[i];
        if (edge.LengthSquared() <= b2_epsilon * b2_epsilon) return "two points of the outline coincide";
        area += 0.5f * b2Cross(hull[i] - hull[0], hull[(i + 1) % hull.size()] - hull[0]);
    }
    if (!(area > 1e-4f)) return "the points enclose no area";
    return "";
}
}  // namespace

// Bounds shared by the shapes, on the values before scaling; the derived versions put their own
// checks around it.
std::optional<FieldProblem> Collider::fieldProblem() const {
    return firstProblem({outsideBounds("friction", friction, 0, 100), outsideBounds("density", density, 0, 1e6),
                         outsideBounds("offset", offset.x, -MaxColliderLength, MaxColliderLength),
                         outsideBounds("offset", offset.y, -MaxColliderLength, MaxColliderLength)});
}

std::optional<FieldProblem> Collider::shapeProblem(Vec2 scale) const {
    return firstProblem({scaledLength("offset", offset.x * scale.x), scaledLength("offset", offset.y * scale.y)});
}

// The scale with all parents applied; z is dropped because the physics is flat.
Vec2 Collider::builtScale() const {
    Vec3 s = object().lossyScale();
    return {s.x, s.y};
}

// The builder checked the shape at the scale the object had as its fields were read; a room's
// object may scale its template's afterwards.
void Collider::checkContent(ContentCheck& check) const {
    // Reports the problem to the check, where refuseShape throws at build time.
    if (auto p = shapeProblem(builtScale())) check.problem(p->field, p->what);
}

namespace {
// A shape Box2D would assert on is refused here, named, and left out of the step.
void refuseShape(const Collider& c, const char* kind, Vec2 scale) {
    // Runs before the shape is built, so a throw leaves no fixture of this collider half made.
    if (auto p = c.shapeProblem(scale))
        throw DataError(std::string(kind) + " on '" + c.object().name + "', field '" + p->field + "': " + p->what);
}
}  // namespace

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider::size);
}

// All the checks in the list are evaluated before firstProblem picks one, so shapeProblem has to
// cope with fields that already failed their bounds.
std::optional<FieldProblem> BoxCollider::fieldProblem() const {
    return firstProblem({Collider::fieldProblem(), outsideBounds("size", size.x, MinColliderLength, MaxColliderLength),
                         outsideBounds("size", size.y, MinColliderLength, MaxColliderLength), shapeProblem(builtScale())});
}

std::optional<FieldProblem> BoxCollider::shapeProblem(Vec2 scale) const {
    return firstProblem({Collider::shapeProblem(scale), scaledLength("size", size.x * absOr(scale.x)),
                         scaledLength("size", size.y * absOr(scale.y))});
}

void BoxCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    refuseShape(*this, "BoxCollider", scale);
    // A box scaled down to nothing keeps an area Box2D can weigh.
    const float least = MinColliderLength / 2;
    b2PolygonShape shape;
    // SetAsBox takes half sizes, hence the division by 2: size 2 at scale 3 or -3 gives a half
    // width of 3. offsetInBody is used as it comes, with no scaling here.
    shape.SetAsBox(std::max(least, size.x * absOr(scale.x) / 2), std::max(least, size.y * absOr(scale.y) / 2),
                   b2Vec2(offsetInBody.x, offsetInBody.y), 0);
    addFixture(body, &shape);
}

// Mirroring leaves a centred box unchanged: scales (1, 1) and (-1, 1) match when offset.x is 0,
// but not when it is 2, as the box would move from 2 to -2.
bool BoxCollider::sameShapeAt(Vec2 a, Vec2 b) const {
    return absOr(a.x) == absOr(b.x) && absOr(a.y) == absOr(b.y) && sameOffsetAt(offset, a, b);
}

void CircleCollider::describe(Fields<CircleCollider>& f) {
    describeCommon(f);
    f.field("radius", &CircleCollider::radius);
}

std::optional<FieldProblem> CircleCollider::fieldProblem() const {
    return firstProblem({Collider::fieldProblem(), outsideBounds("radius", radius, MinColliderLength, MaxColliderLength),
                         shapeProblem(builtScale())});
}

std::optional<FieldProblem> CircleCollider::shapeProblem(Vec2 scale) const {
    return firstProblem({Collider::shapeProblem(scale),
                         scaledLength("radius", radius * std::max(absOr(scale.x), absOr(scale.y)))});
}

void CircleCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    refuseShape(*this, "CircleCollider", scale);
    b2CircleShape shape;
    // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
    // gives 1.5. shapeProblem measures the same value.
    shape.m_radius = radius * std::max(absOr(scale.x), absOr(scale.y));
    shape.m_p.Set(offsetInBody.x, offsetInBody.y);
    addFixture(body, &shape);
}

// Only the larger factor counts, so with no offset (1, 3) and (2, 3) build the same circle.
bool CircleCollider::sameShapeAt(Vec2 a, Vec2 b) const {
    return std::max(absOr(a.x), absOr(a.y)) == std::max(absOr(b.x), absOr(b.y)) && sameOffsetAt(offset, a, b);
}

void PolygonCollider::describe(Fields<PolygonCollider>& f) {
    describeCommon(f);
    f.field("points", &PolygonCollider::points);
}

std::optional<FieldProblem> PolygonCollider::fieldProblem() const {
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return FieldProblem{"points", "a polygon has 3 to 8 points, not " + std::to_string(points.size())};
    return firstProblem({Collider::fieldProblem(), coordinates("points", points, MaxColliderLength), shapeProblem(builtScale())});
}

std::optional<FieldProblem> PolygonCollider::shapeProblem(Vec2 scale) const {
    // Repeated from fieldProblem because checkContent and refuseShape come here directly.
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return FieldProblem{"points", "a polygon has 3 to 8 points, not " + std::to_string(points.size())};
    auto v = placed(points, scale, offset);
    // Lengths are bounded before polygonProblem multiplies them.
    for (auto p : v)
        if (auto problem = firstProblem({scaledLength("points", p.x), scaledLength("points", p.y)})) return problem;
    if (auto what = polygonProblem(v); !what.empty()) return FieldProblem{"points", what};
    return Collider::shapeProblem(scale);
}

void PolygonCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    refuseShape(*this, "PolygonCollider", scale);
    std::vector<b2Vec2> v;
    // The scale keeps its sign, so a mirrored object gets a mirrored outline: x = 2 at scale -1
    // with offset 0.5 lands on -1.5. Mirroring reverses the order of the points, which does no
    // harm because Set wraps the hull anew.
    for (auto p : points) v.emplace_back(p.x * scale.x + offsetInBody.x, p.y * scale.y + offsetInBody.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int>(v.size()));
    addFixture(body, &shape);
}

void EdgeCollider::describe(Fields<EdgeCollider>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider::points).field("loop", &EdgeCollider::loop);
}

namespace {
constexpr std::size_t MaxEdgePoints = 1024;

std::optional<FieldProblem> edgeCountProblem(const std::vector<Vec2>& points, bool loop) {
    // A chain needs two points for one segment, a loop three to go round.
    const std::size_t least = loop ? 3 : 2;
    if (points.size() >= least && points.size() <= MaxEdgePoints) return std::nullopt;
    return FieldProblem{"points", std::string(loop ? "a loop" : "a chain") + " has " + std::to_string(least) + " to " +
                                      std::to_string(MaxEdgePoints) + " points, not " + std::to_string(points.size())};
}
}  // namespace

std::optional<FieldProblem> EdgeCollider::fieldProblem() const {
    return firstProblem({edgeCountProblem(points, loop), Collider::fieldProblem(),
                         coordinates("points", points, MaxColliderLength), shapeProblem(builtScale())});
}

std::optional<FieldProblem> EdgeCollider::shapeProblem(Vec2 scale) const {
    // Has to come first: with no points, v.size() - 1 below would wrap round to a huge number.
    if (auto p = edgeCountProblem(points, loop)) return p;
    auto v = placed(points, scale, offset);
    for (auto p : v)
        if (auto problem = firstProblem({scaledLength("points", p.x), scaledLength("points", p.y)})) return problem;
    // Box2D asserts on a segment shorter than its slop; a loop's closing one counts too.
    const std::size_t segments = loop ? v.size() : v.size() - 1;
    // Four points make 4 segments in a loop and 3 in a chain; the modulo leads the loop's last
    // point back to point 0.
    for (std::size_t i = 0; i < segments; ++i)
        if (b2DistanceSquared(v[i], v[(i + 1) % v.size()]) <= b2_linearSlop * b2_linearSlop)
            return FieldProblem{"points", "points " + std::to_string(i) + " and " + std::to_string((i + 1) % v.size()) +
                                              " are closer than " + shown(b2_linearSlop) + " units"};
    return Collider::shapeProblem(scale);
}

void EdgeCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    refuseShape(*this, "EdgeCollider", scale);
    std::vector<b2Vec2> v;
    for (auto p : points) v.emplace_back(p.x * scale.x + offsetInBody.x, p.y * scale.y + offsetInBody.y);
    b2ChainShape shape;
    if (loop) {
        // CreateLoop joins the last point to the first itself. A list that repeats its first point
        // at the end is refused earlier, as its closing segment has no length.
        shape.CreateLoop(v.data(), static_cast<int>(v.size()));
    } else {
        // One-sided ghost vertices would make the chain's ends sticky; extend them straight.
        b2Vec2 prev = v.front() + (v.front() - v[1]);
        // Mirrors the last but one point through the end: (2, 0) and (4, 0) give (6, 0).
        // refuseShape has made sure of two points, so the indexing holds.
        b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
        shape.CreateChain(v.data(), static_cast<int>(v.size()), prev, next);
    }
    addFixture(body, &shape);
}

// Adds one fixture per box, all on the same body, and none for an empty set. Centres follow the
// sign of the scale while sizes do not: centre (3, 0) and size (2, 1) at scale (-1, 1) give a box
// around x = -3, before offsetInBody, with half sizes 1 and 0.5.
void BoxSetCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    for (auto& b : boxes) {
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x * absOr(scale.x) / 2, b.size.y * absOr(scale.y) / 2,
                       b2Vec2(b.center.x * scale.x + offsetInBody.x, b.center.y * scale.y + offsetInBody.y), 0);
        addFixture(body, &shape);
    }
}

}  // namespace engine

/*
 * Turns JSON values into typed component fields and back, and keeps the registry of component
 * types that lists those fields. A reader either stores a checked value or throws DataError
 * through FieldContext::fail, which puts the file, object path and field name in front. References
 * to other objects take two steps: reading a path queues a closure in ctx.deferred, and running
 * that queue once the tree exists resolves the path and binds the field. Whatever the closures
 * point at must stay in place until then.
 */
#include "engine/core/Fields.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>

#include "engine/core/Excerpt.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Walks up the parents, putting each name in front, so Door under Room reads "Room/Door".
std::string objectPath(const SceneObject* o) {
    if (!o) return "?";
    std::string path = o->name;
    for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

float number(const json& j, FieldContext& ctx, const char* what) {
    if (!j.is_number()) ctx.fail(std::string("expected ") + what + ", got " + excerptOf(j));
    // A double beyond a float's range would become infinity (or undefined behaviour) here.
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        ctx.fail(excerptOf(j) + " is beyond the range of a number here (about 3.4e38)");
    return static_cast<float>(d);
}

// Vectors and colours may be written as an array or as an object with named members.
float member(const json& j, const char* name, std::size_t index, float fallback, FieldContext& ctx) {
    // A short array or a missing member takes the fallback and extra elements are ignored: [3]
    // read as a Vec3 gives (3, 0, 0).
    if (j.is_array()) return index < j.size() ? number(j[index], ctx, "a number") : fallback;
    if (j.is_object()) {
        auto it = j.find(name);
        return it == j.end() ? fallback : number(*it, ctx, "a number");
    }
    ctx.fail("expected an array or an object, got " + excerptOf(j));
}
}  // namespace

std::optional<FieldProblem> outsideBounds(std::string field, double value, double lo, double hi) {
    // Both ends are allowed. NaN fails both comparisons and so is reported as outside.
    if (value >= lo && value <= hi) return std::nullopt;
    char text[96];
    std::snprintf(text, sizeof text, "%g is outside %g to %g", value, lo, hi);
    return FieldProblem{std::move(field), text};
}

std::string FieldContext::where() const {
    std::string w = file.empty() ? std::string("<memory>") : file;
    if (owner) w += ": object '" + objectPath(owner) + "'";
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

void FieldContext::fail(const std::string& what) const { throw DataError(where() + ": " + what); }

void FieldCodec<bool>::read(const json& j, bool& v, FieldContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, got " + excerptOf(j));
    v = j.get<bool>();
}

void FieldCodec<int>::read(const json& j, int& v, FieldContext& ctx) {
    // The library holds a number written with a fraction or exponent as a float, so 3.0 is refused
    // here.
    if (!j.is_number_integer()) ctx.fail("expected an integer, got " + excerptOf(j));
    // Read wide first: 1e19 written as a whole number would wrap into any int at all.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     j.get<std::int64_t>() > std::numeric_limits<int>::max())
        ctx.fail(excerptOf(j) + " is beyond the range of a whole number here");
    v = j.get<int>();
}

void FieldCodec<float>::read(const json& j, float& v, FieldContext& ctx) { v = number(j, ctx, "a number"); }

void FieldCodec<std::string>::read(const json& j, std::string& v, FieldContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a string, got " + excerptOf(j));
    v = j.get<std::string>();
}

void FieldCodec<Vec2>::read(const json& j, Vec2& v, FieldContext& ctx) {
    v = {member(j, "x", 0, 0, ctx), member(j, "y", 1, 0, ctx)};
}

void FieldCodec<Vec3>::read(const json& j, Vec3& v, FieldContext& ctx) {
    v = {member(j, "x", 0, 0, ctx), member(j, "y", 1, 0, ctx), member(j, "z", 2, 0, ctx)};
}

void FieldCodec<Color>::read(const json& j, Color& v, FieldContext& ctx) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                unsigned long n = std::stoul(s.substr(1), nullptr, 16);
                // Six digits carry no alpha, so the colour moves up one byte and gets full
                // opacity: #ff8800 becomes 0xff8800ff, which unpacks to about (1, 0.533, 0, 1).
                if (s.size() == 7) n = (n << 8) | 0xff;
                v = {static_cast<float>((n >> 24) & 0xff) / 255.0f, static_cast<float>((n >> 16) & 0xff) / 255.0f,
                     static_cast<float>((n >> 8) & 0xff) / 255.0f, static_cast<float>(n & 0xff) / 255.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        // Stays outside the try, whose handler would swallow the DataError as a std::exception.
        ctx.fail("expected a colour like \"#ff8800\", got " + excerptOf(j));
    }
    // Missing channels become 1, not 0 as in vectors, so {"r": 0.5} gives (0.5, 1, 1, 1).
    v = {member(j, "r", 0, 1, ctx), member(j, "g", 1, 1, ctx), member(j, "b", 2, 1, ctx), member(j, "a", 3, 1, ctx)};
}

void FieldCodec<ObjectRef>::read(const json& j, ObjectRef& v, FieldContext& ctx) {
    // Any object found will do, so the binder always accepts. It holds v by reference and may run
    // much later, so v must not move; the vector codec keeps to this by resizing before it reads
    // an element.
    detail::deferReference(j, ctx, [&v](SceneObject* o) {
        v = o;
        return true;
    });
}

json FieldCodec<ObjectRef>::write(const ObjectRef& v) { return v ? json(v->name) : json(nullptr); }

SceneObject* resolveObjectPath(SceneObject& from, const std::string& path, const std::vector<SceneObject*>& buildRoots) {
    if (path.empty()) return nullptr;
    SceneObject* at = &from;
    std::size_t pos = 0;
    // For "/a/b" the walk starts at the first build root named "a" instead of at `from`, and "/a"
    // alone is that root.
    if (path[0] == '/') {
        std::size_t end = path.find('/', 1);
        std::string first = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        at = nullptr;
        for (auto* r : buildRoots)
            if (r->name == first) { at = r; break; }
        if (!at || end == std::string::npos) return at;
        pos = end + 1;
    }
    // Empty steps and "." stay put, so "a//b" equals "a/b". An unmatched name or ".." above a root
    // makes `at` null and ends the walk. After a trailing slash pos equals the size, which find
    // and substr still accept.
    while (at && pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part == "..") at = at->parent();
        else if (!part.empty() && part != ".") {
            SceneObject* next = nullptr;
            for (auto* c : at->children())
                if (c->name == part) { next = c; break; }
            at = next;
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return at;
}

namespace detail {
void deferReference(const json& j, FieldContext& ctx, std::function<bool(SceneObject*)> bind) {
    if (j.is_null()) {
        bind(nullptr);
        return;
    }
    if (!j.is_string()) ctx.fail("expected an object path, got " + excerptOf(j));
    // The context is copied because the caller's may name another field, or be gone, when this
    // runs. The copy is shallow: the owner and the buildRoots vector must outlive the queue.
    ctx.deferred->push_back([copy = ctx, path = j.get<std::string>(), bind = std::move(bind)]() mutable {
        SceneObject* o = resolveForField(copy, path);
        if (!o) copy.fail("no object at '" + path + "'");
        if (!bind(o)) copy.fail("'" + path + "' has no such component");
    });
}

SceneObject* resolveForField(FieldContext& ctx, const std::string& path) {
    static const std::vector<SceneObject*> none;
    // Without an owner there is no starting point, so the result is null; without build roots,
    // paths starting with '/' find nothing.
    return ctx.owner ? resolveObjectPath(*ctx.owner, path, ctx.buildRoots ? *ctx.buildRoots : none) : nullptr;
}
std::string objectNameOf(const Component* c) { return c->object().name; }
}  // namespace detail

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so registration from static initialisers works in whatever order they
    // run.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(ComponentType type) { types_.push_back(std::move(type)); }

// The pointer returned goes into types_, so a later add may invalidate it.
const ComponentType* ComponentRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    for (auto& t : types_)
        if (t.type == type) return &t;
    return nullptr;
}

std::string registeredNameOf(std::type_index type) {
    const ComponentType* t = ComponentRegistry::instance().find(type);
    return t ? t->name : std::string("component of the kind sought");
}

json fieldsToJson(const Component& c) {
    json out = json::object();
    // An unregistered type has no field table and gives an empty object.
    if (auto* t = ComponentRegistry::instance().find(std::type_index(typeid(c))))
        for (auto& f : t->fields) out[f.name] = f.write(c);
    return out;
}

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

// What a field reader needs besides the value: where it is (for error messages) and a place to
// leave work that can only be done once the whole tree exists (references between objects).
struct FieldContext {
    World* world = nullptr;
    SceneObject* owner = nullptr;
    std::string file;
    std::string field;
    const std::vector<SceneObject*>* buildRoots = nullptr;
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void fail(const std::string& what) const;
    std::string where() const;
};

// Resolves a reference path written in a data file: "." is the owner itself, "a/b" walks down
// from the owner by child names, ".." goes up, "/a/b" starts at the roots being built.
SceneObject* resolveObjectPath(SceneObject& from, const std::string& path,
                               const std::vector<SceneObject*>& buildRoots);

template <>
struct FieldCodec<bool> {
    static void read(const json& j, bool& v, FieldContext& ctx);
    static json write(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
    static void read(const json& j, int& v, FieldContext& ctx);
    static json write(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
    static void read(const json& j, float& v, FieldContext& ctx);
    static json write(const float& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void read(const json& j, std::string& v, FieldContext& ctx);
    static json write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static void read(const json& j, Vec2& v, FieldContext& ctx);
    static json write(const Vec2& v) { return {{"x", v.x}, {"y", v.y}}; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const json& j, Vec3& v, FieldContext& ctx);
    static json write(const Vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};
template <>
struct FieldCodec<Color> {
    static void read(const json& j, Color& v, FieldContext& ctx);
    static json write(const Color& v) { return {{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}; }
};
template <>
struct FieldCodec<ObjectRef> {
    static void read(const json& j, ObjectRef& v, FieldContext& ctx);
    static json write(const ObjectRef& v);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const json& j, E& v, FieldContext& ctx) {
        if (j.is_number_integer()) {
            // A number outside a named enumeration would slip through every switch on it.
            const auto& named = EnumNames<E>::values();
            for (auto& [value, name] : named)
                if (static_cast<long long>(value) == j.get<long long>()) { v = value; return; }
            if (named.empty()) { v = static_cast<E>(j.get<int>()); return; }
        }
        if (j.is_string())
            for (auto& [value, name] : EnumNames<E>::values())
                if (j.get<std::string>() == name) { v = value; return; }
        ctx.fail("expected an enumeration value, got " + excerptOf(j));
    }
    static json write(const E& v) { return static_cast<int>(v); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void read(const json& j, std::vector<V>& v, FieldContext& ctx) {
        if (!j.is_array()) ctx.fail("expected an array, got " + excerptOf(j));
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<V>::read(j[i], v[i], ctx);
    }
    static json write(const std::vector<V>& v) {
        json out = json::array();
        for (auto& e : v) out.push_back(FieldCodec<V>::write(e));
        return out;
    }
};

namespace detail {
SceneObject* resolveForField(FieldContext& ctx, const std::string& path);
std::string objectNameOf(const Component* c);
}  // namespace detail

namespace detail {
// Reads a reference written in data: an object path, or null for none. Null binds at once; a path
// is resolved once the whole tree exists, and `bind` gets the object found. `bind` returns false
// when that object will not do (it lacks the component sought); both misses are errors.
void deferReference(const json& j, FieldContext& ctx, std::function<bool(SceneObject*)> bind);
}  // namespace detail

// A pointer to a component on some object of the same tree, written as that object's path.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const json& j, T*& v, FieldContext& ctx) {
        detail::deferReference(j, ctx, [&v](SceneObject* o) { return (v = o ? o->get<T>() : nullptr) || !o; });
    }
    static json write(T* const& v) { return v ? json(detail::objectNameOf(v)) : json(nullptr); }
};

// A component reference written like a component pointer: the path of its object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const json& j, Ref<T>& v, FieldContext& ctx) {
        detail::deferReference(j, ctx, [&v](SceneObject* o) { return (v = o ? o->get<T>() : nullptr) || !o; });
    }
    static json write(const Ref<T>& v) { return v ? json(detail::objectNameOf(v.get())) : json(nullptr); }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const json&, FieldContext&)> read;
    std::function<json(const Component&)> write;
};

// The field table of one component type: each field once, by the name data files use.
template <class C>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}
    // `member` may belong to a base class of C (fields shared by every collider, say).
    template <class V, class B>
        requires std::is_base_of_v<B, C>
    Fields& field(const char* name, V B::*member) {
        out_.push_back(FieldInfo{
            name,
            [member](Component& c, const json& j, FieldContext& ctx) {
                FieldCodec<V>::read(j, static_cast<B&>(static_cast<C&>(c)).*member, ctx);
            },
            [member](const Component& c) {
                return FieldCodec<V>::write(static_cast<const B&>(static_cast<const C&>(c)).*member);
            }});
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    // Content problems only the kind itself can see (a door naming a room that does not exist);
    // run by the content check on every built object. Empty for most kinds.
    std::function<void(const Component&, ContentCheck&)> check;
    // Values the kind refuses on their own (bounds, shapes Box2D would assert on); run by the
    // builder after each component's fields, so play refuses what the check refuses.
    std::function<std::optional<FieldProblem>(const Component&)> checkFields;
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
};

// Every component type that data files may name.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();
    void add(ComponentType type);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    const std::vector<ComponentType>& types() const { return types_; }

private:
    std::vector<ComponentType> types_;
};

// Registers C under `name`; C::describe(Fields<C>&) lists its fields, and an optional
// `void checkContent(ContentCheck&) const` reports its own content problems and an optional
// `std::optional<FieldProblem> fieldProblem() const` its refused values. Registering twice is harmless.
template <class C>
void registerComponent(const char* name) {
    auto& reg = ComponentRegistry::instance();
    if (reg.find(std::type_index(typeid(C)))) return;
    ComponentType t{name, std::type_index(typeid(C)), [] { return Component::make<C>(); }, {}, {}, {}};
    if constexpr (requires(Fields<C>& f) { C::describe(f); }) {
        Fields<C> f(t.fields);
        C::describe(f);
    }
    if constexpr (requires(const C& c, ContentCheck& k) { c.checkContent(k); })
        t.check = [](const Component& c, ContentCheck& k) { static_cast<const C&>(c).checkContent(k); };
    if constexpr (requires(const C& c) { c.fieldProblem(); })
        t.checkFields = [](const Component& c) { return static_cast<const C&>(c).fieldProblem(); };
    reg.add(std::move(t));
}

// Field values of a component as JSON, in declaration order.
json fieldsToJson(const Component& c);

}  // namespace engine

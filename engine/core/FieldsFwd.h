#pragma once
// What a header needs to declare a component's fields and field types: the JSON value type only
// declared, so the many headers that name a field table do not bring in the JSON library. The
// files that describe fields or read and write them include engine/core/Fields.h.
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using json = nlohmann::ordered_json;
class Component;
class ContentCheck;
class SceneObject;
class World;
struct FieldContext;

// Readers and writers of one field type. Specialise for new types next to the type itself.
template <class V, class Enable = void>
struct FieldCodec;

// The field table of one component type (engine/core/Fields.h).
template <class C>
class Fields;

// Names for an enumeration's values, so data files may write either the number or the name.
template <class E>
struct EnumNames {
    static const std::vector<std::pair<E, const char*>>& values() {
        static const std::vector<std::pair<E, const char*>> none;
        return none;
    }
};

// A value a kind cannot work with whatever the folder holds: a negative drag, a repeated point.
struct FieldProblem {
    std::string field, what;
};

// The problem of a value outside lo to hi ("-1 is outside 0 to 10000"), or none.
std::optional<FieldProblem> outsideBounds(std::string field, double value, double lo, double hi);
// The first of several checks that found a problem.
inline std::optional<FieldProblem> firstProblem(std::initializer_list<std::optional<FieldProblem>> checks) {
    for (auto& c : checks)
        if (c) return c;
    return std::nullopt;
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class SceneObject;
struct FieldInfo;

// A field that names an object template by resource path ("Prefabs/Rock").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
    static void read(const json& j, TemplateRef& v, FieldContext& ctx);
    static json write(const TemplateRef& v);
};

// Object templates: data files describing an object tree, copied into the scene on request.
// "Prefabs/Rock" is read from <content>/Prefabs/Rock.json and kept once read.
class Templates {
public:
    explicit Templates(World& world);
    ~Templates();
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return root_; }

    bool exists(std::string_view path) const;
    // The parsed description; throws DataError naming the file when it is missing or malformed.
    const json& load(std::string_view path);
    // Whether the template's root object carries a component of that kind, its base template's
    // counted; false for a missing or broken template.
    bool rootCarries(std::string_view path, std::string_view componentType);
    // A template held in memory only (tests, generated content).
    void define(std::string path, json description);

    // Copies run the created moments of the whole new tree before they return.
    SceneObject& instantiate(std::string_view path, Vec3 position, float rotation = 0);
    SceneObject& instantiate(std::string_view path, SceneObject& parent);
    SceneObject& instantiate(const TemplateRef& ref, Vec3 position, float rotation = 0) {
        return instantiate(ref.path, position, rotation);
    }
    SceneObject& instantiate(const TemplateRef& ref, SceneObject& parent) { return instantiate(ref.path, parent); }

    // Templates built from templates, counted across the whole chain of includes.
    static constexpr std::size_t MaxTemplateNesting = 16;

private:
    std::filesystem::path fileOf(std::string_view path) const;
    std::string chainTo(std::string_view path) const;
    World& world_;
    std::filesystem::path root_;
    std::map<std::string, json, std::less<>> cache_;
    std::vector<std::string> loading_;  // the templates whose check asked for this world, outermost first
};

// Builds object trees from their JSON description (templates and scene files share the format):
//   { "name": "Rock", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [x, y, z], "scale": [x, y, z], "rotation": deg,
//     "template": "Prefabs/Base"   (optional: start from that template, then apply the rest)
//     "components": [ { "type": "Rock", "hp": 30 }, ... ],
//     "children": [ ... ] }
// Errors name the file, the object and the field. Callers wrap a build in World construction.
class ObjectBuilder {
public:
    ObjectBuilder(World& world, std::string file);
    // A description that fails leaves no pending references behind, so a caller that collects
    // problems may go on building the others.
    SceneObject& build(const json& description, SceneObject* parent);
    // Resolves the references between the built objects; throws DataError on a broken one, or,
    // given `problems`, adds each broken one there and resolves the rest.
    void finish(std::vector<std::string>* problems = nullptr);
    const std::vector<SceneObject*>& built() const { return roots_; }

private:
    SceneObject& buildOne(const json& d, SceneObject* parent, const std::string& pathForErrors);
    void checkDescription(const json& d, const std::string& where);
    SceneObject& makeBase(const json& d, SceneObject* parent, const std::string& where);
    void applyObjectFields(SceneObject& obj, const json& d, const std::string& where);
    void applyTransform(SceneObject& obj, const json& d, const std::string& where);
    void buildChildren(SceneObject& obj, const json& children, const std::string& where);
    void applyOverrides(SceneObject& obj, const json& overrides, const std::string& where);
    void applyComponents(SceneObject& o, const json& list, const std::string& where);
    World& world_;
    std::string file_;
    std::vector<SceneObject*> roots_;
    std::vector<std::function<void()>> deferred_;
    // Which component field left each deferred entry, so that setting the field again drops them.
    std::vector<std::pair<const Component*, const FieldInfo*>> deferredFor_;
    int depth_ = 0;
};

}  // namespace engine

/*
 * Turns JSON descriptions into object trees, for templates copied on request and for any other
 * caller of ObjectBuilder. A template is read from disk once, built on trial in a throwaway World
 * together with the templates it includes, and cached only if that works. Instantiating then runs
 * the builder on the cached description inside World construction, so created moments wait until
 * the tree is whole. The builder lays a description over its base template and queues in deferred_
 * the work field codecs put off. finish must run after the last build and before construction
 * ends, to carry out that queue.
 */
#include "engine/core/Templates.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/ContentName.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/core/JsonText.h"

namespace engine {

json FieldCodec<TemplateRef>::write(const TemplateRef& v) { return v.path.empty() ? json(nullptr) : json(v.path); }

// Null becomes an empty reference, the form write gives it. Only existence is checked, and only
// when the context has a world: the template is not loaded here, so two templates may name each
// other in fields without counting as including each other.
void FieldCodec<TemplateRef>::read(const json& j, TemplateRef& v, FieldContext& ctx) {
    if (j.is_null()) { v = {}; return; }
    if (!j.is_string()) ctx.fail("expected a template path such as \"Prefabs/Rock\", got " + excerptOf(j));
    v.path = j.get<std::string>();
    if (ctx.world && !ctx.world->templates().exists(v.path)) ctx.fail("no template '" + v.path + "'");
}

// Without the build's content directory root_ stays empty, and files are looked up relative to the
// working directory until setContentRoot is called.
Templates::Templates(World& world) : world_(world) {
#ifdef DEEPCAVE_CONTENT_DIR
    root_ = DEEPCAVE_CONTENT_DIR;
#endif
}

Templates::~Templates() = default;

void Templates::setContentRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Drops templates added with define as well, and ends the life of every reference load has
    // returned.
    cache_.clear();
}

std::filesystem::path Templates::fileOf(std::string_view path) const { return root_ / (std::string(path) + ".json"); }

// True means a cached entry or a file of that name, not that the file parses or builds. The
// error_code form makes a file system failure read as false instead of throwing.
bool Templates::exists(std::string_view path) const {
    if (cache_.find(path) != cache_.end()) return true;
    std::error_code ec;
    return isContentName(path) && std::filesystem::is_regular_file(fileOf(path), ec);
}

// For messages: when A includes B and B includes A, the innermost check has A and B in loading_
// and asks for A, which gives "A -> B -> A".
std::string Templates::chainTo(std::string_view path) const {
    std::string chain;
    for (const auto& p : loading_) chain += p + " -> ";
    return chain + std::string(path);
}

// Stored as given: load returns a cached entry at once, so a defined template gets no trial build,
// and its mistakes show when it is built.
void Templates::define(std::string path, json description) { cache_[std::move(path)] = std::move(description); }

// The reference points into a map node, which later loads and merges do not move, so callers may
// hold it while they load further templates.
const json& Templates::load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (!isContentName(path)) throw DataError("no such template '" + printableExcerpt(path) + "': not a template name");
    auto file = fileOf(path);
    // Each check below runs in a world of its own, so the chain of templates being checked travels
    // with it: without it a template that includes itself would recurse until the stack ran out.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw DataError(file.string() + ": template includes itself: " + chainTo(path));
    // loading_ holds the templates around this one: the 16th of a chain sees 15 names and passes,
    // the 17th sees 16 and fails. Cached templates have returned before this point and are not
    // counted.
    if (loading_.size() >= MaxTemplateNesting)
        throw DataError(file.string() + ": templates nest more than " + std::to_string(MaxTemplateNesting) +
                        " deep: " + chainTo(path));
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": no such template '" + std::string(path) + "'");
    json parsed = parseContentJson<json>(in, file.string());
    // Build it once in a scratch world so that a broken template is reported now, whole, and
    // never half-copied into the game.
    {
        World scratch;
        // Comes before the nested loads because it empties the cache they fill.
        scratch.templates().setContentRoot(root_);
        scratch.templates().loading_ = loading_;
        scratch.templates().loading_.emplace_back(path);
        // Never ended on purpose of the check: components are made and their fields read, but no
        // created moment runs, and so no destroy moment when the scratch world goes.
        scratch.beginConstruction();
        ObjectBuilder b(scratch, file.string());
        b.build(parsed, nullptr);
        b.finish();
        // The templates it was built from are checked now too; kept, a chain is read once, not
        // again at every level of it.
        cache_.merge(scratch.templates().cache_);
    }
    // Reached only after the trial build and its references succeeded; a template that fails is
    // not cached and is read again at the next request.
    return cache_.emplace(std::string(path), std::move(parsed)).first->second;
}

// Walks from the template to its base and onward, reading descriptions without building an object.
// Components named only under "overrides" are not looked at, since those belong to children.
bool Templates::rootCarries(std::string_view path, std::string_view componentType) {
    try {
        const json* d = exists(path) ? &load(path) : nullptr;
        // The bound ends the walk even when templates added with define name each other as base,
        // which load does not check.
        for (std::size_t base = 0; d && d->is_object() && base <= MaxTemplateNesting; ++base) {
            if (auto list = d->find("components"); list != d->end() && list->is_array())
                for (const auto& c : *list) {
                    // As the builder reads it: "component" names the kind where a kind has a field "type".
                    auto kind = c.find(c.contains("component") ? "component" : "type");
                    if (kind != c.end() && kind->is_string() && *kind == componentType) return true;
                }
            auto from = d->find("template");
            d = from != d->end() && from->is_string() ? &load(from->get_ref<const std::string&>()) : nullptr;
        }
    } catch (const DataError&) {
    }
    return false;
}

namespace {
// Shared by both instantiate forms. place runs after the tree is built but before construction
// ends, so created moments already see the final position.
SceneObject& buildTemplate(World& world, Templates& t, std::string_view path, SceneObject* parent,
                           const std::function<void(SceneObject&)>& place) {
    // Loaded before construction begins: a missing or broken template throws here with the game
    // world untouched.
    const json& d = t.load(path);
    world.beginConstruction();
    ObjectBuilder b(world, std::string(path));
    SceneObject* root = nullptr;
    try {
        root = &b.build(d, parent);
        place(*root);
        b.finish();
    } catch (...) {
        // Must come before endConstruction, which would run the created moments of components
        // whose references are not resolved.
        for (auto* r : b.built()) world.destroyNow(*r);
        world.endConstruction();
        throw;
    }
    // A created moment may destroy the new root, leaving the plain pointer dangling, so the weak
    // reference is taken first and tested after. Within an outer construction this end only lowers
    // the depth, and created moments wait for the outermost one.
    auto ref = root->ref();
    world.endConstruction();
    if (!ref) throw MissingObject("template '" + std::string(path) + "' destroyed itself while created");
    return *root;
}
}  // namespace

// Replaces the position and rotation the template gives its root; its scale stays.
SceneObject& Templates::instantiate(std::string_view path, Vec3 position, float rotation) {
    return buildTemplate(world_, *this, path, nullptr, [&](SceneObject& o) {
        o.localPosition = position;
        o.localRotation = rotation;
    });
}

// The template's own position and rotation stay, now relative to the parent.
SceneObject& Templates::instantiate(std::string_view path, SceneObject& parent) {
    return buildTemplate(world_, *this, path, &parent, [](SceneObject&) {});
}

ObjectBuilder::ObjectBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

namespace {
// A new object key must be added here as well as handled in buildOne, or checkDescription rejects
// it.
const std::set<std::string> objectKeys = {"name", "tag", "layer", "active", "position", "scale",
                                          "rotation", "components", "children", "template", "overrides"};

// Runs before the description is checked, so it accepts any JSON and answers "?" where there is no
// usable name.
std::string nameIn(const json& d) {
    auto it = d.is_object() ? d.find("name") : d.end();
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

[[noreturn]] void failAt(const std::string& file, const std::string& where, const std::string& what) {
    throw DataError(file + ": object '" + where + "': " + what);
}

// The child at a path of names ("Body/Sword"), or null.
SceneObject* childAt(SceneObject& root, const std::string& path) {
    SceneObject* target = &root;
    std::size_t from = 0;
    // For "Body/Sword" the first round takes characters 0 to 3 and moves from to 5, the second
    // takes "Sword" and moves it to 11, past the size of 10. An empty path still makes one round,
    // looking for a child with an empty name, so it does not mean the root. Among children of the
    // same name the first wins.
    while (target && from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string step = path.substr(from, to - from);
        SceneObject* next = nullptr;
        for (auto& c : target->children())
            if (c->name == step) {
                next = &*c;
                break;
            }
        target = next;
        from = to + 1;
    }
    return target;
}
}  // namespace

SceneObject& ObjectBuilder::build(const json& description, SceneObject* parent) {
    const std::size_t pending = deferred_.size();
    try {
        SceneObject& o = buildOne(description, parent, nameIn(description));
        roots_.push_back(&o);
        return o;
    } catch (...) {
        // Entries queued by the failed description point into its objects, so the queue goes back
        // to its earlier length. deferredFor_ may be shorter, as it is only padded when a
        // component field is read; min keeps it from growing. depth_ is reset because a throw
        // skips the decrements in buildOne.
        deferred_.resize(pending);
        deferredFor_.resize(std::min(deferredFor_.size(), pending));
        depth_ = 0;
        throw;
    }
}

// The order gives the later word to the more specific data: the base template is built whole, then
// this description's fields and components go over it. Children are added next to the template's,
// even under the same name. Overrides come last, so their paths can reach both.
SceneObject& ObjectBuilder::buildOne(const json& d, SceneObject* parent, const std::string& where) {
    checkDescription(d, where);
    SceneObject& obj = makeBase(d, parent, where);
    applyObjectFields(obj, d, where);
    applyTransform(obj, d, where);
    if (auto it = d.find("components"); it != d.end()) applyComponents(obj, *it, where);
    if (auto it = d.find("children"); it != d.end()) buildChildren(obj, *it, where);
    if (auto it = d.find("overrides"); it != d.end()) applyOverrides(obj, *it, where);
    --depth_;
    return obj;
}

void ObjectBuilder::checkDescription(const json& d, const std::string& where) {
    if (!d.is_object()) failAt(file_, where, "an object description must be a JSON object");
    // Counts nested children and base templates together, one level per buildOne in progress; the
    // 65th fails.
    if (++depth_ > 64) failAt(file_, where, "templates nest too deeply (a template that includes itself?)");
    for (auto& [key, value] : d.items())
        if (!objectKeys.count(key)) failAt(file_, where, "unknown key '" + printableExcerpt(key) + "'");
}

// The object the description starts from: a copy of its template, or a new empty object.
SceneObject& ObjectBuilder::makeBase(const json& d, SceneObject* parent, const std::string& where) {
    auto it = d.find("template");
    if (it == d.end()) return world_.create("Object", parent);  // named by the description
    if (!it->is_string()) failAt(file_, where, "'template' must name a template");
    std::string path = it->get<std::string>();
    // The template's own problems name its file; a missing one is this file's problem.
    if (!world_.templates().exists(path)) failAt(file_, where, "field 'template': no such template '" + printableExcerpt(path) + "'");
    return buildOne(world_.templates().load(path), parent, where);
}

void ObjectBuilder::applyObjectFields(SceneObject& obj, const json& d, const std::string& where) {
    auto text = [&](const char* key) -> const json* {
        auto it = d.find(key);
        if (it == d.end()) return nullptr;
        if (!it->is_string()) failAt(file_, where, std::string("field '") + key + "': expected a string, got " + excerptOf(*it));
        return &*it;
    };
    if (auto* v = text("name")) obj.name = v->get<std::string>();
    if (auto* v = text("tag")) obj.tag = v->get<std::string>();
    if (auto* v = text("layer")) {
        const std::string layer = v->get<std::string>();
        // Asked before indexOf, which would throw without naming file, object or field. A known
        // layer passes even when all 16 are taken.
        if (world_.layers.find(layer) < 0 && world_.layers.count() >= 16)
            failAt(file_, where, "field 'layer': no room for another layer '" + layer + "' (at most 16)");
        obj.layer = world_.layers.indexOf(layer);
    }
    if (auto it = d.find("active"); it != d.end()) {
        if (!it->is_boolean()) failAt(file_, where, "field 'active': expected true or false, got " + excerptOf(*it));
        obj.activeSelf_ = it->get<bool>();
        obj.refreshActive();
    }
}

void ObjectBuilder::applyTransform(SceneObject& obj, const json& d, const std::string& where) {
    try {
        // Keys left out keep the value from the base template. ctx.field is set before each read
        // so that an error can name the field.
        FieldContext ctx{&world_, &obj, file_, "", &roots_, &deferred_};
        if (auto it = d.find("position"); it != d.end()) {
            ctx.field = "position";
            FieldCodec<Vec3>::read(*it, obj.localPosition, ctx);
        }
        if (auto it = d.find("scale"); it != d.end()) {
            ctx.field = "scale";
            FieldCodec<Vec3>::read(*it, obj.localScale, ctx);
        }
        if (auto it = d.find("rotation"); it != d.end()) {
            ctx.field = "rotation";
            FieldCodec<float>::read(*it, obj.localRotation, ctx);
        }
    } catch (const json::exception& e) {
        failAt(file_, where, std::string("bad value: ") + e.what());
    }
}

void ObjectBuilder::buildChildren(SceneObject& obj, const json& children, const std::string& where) {
    if (!children.is_array()) failAt(file_, where, "'children' must be an array");
    for (auto& child : children) buildOne(child, &obj, where + "/" + nameIn(child));
}

// Fields of a template's children, by path: {"Checkpoint": [{"type": "CheckPointController", ...}]}.
void ObjectBuilder::applyOverrides(SceneObject& obj, const json& overrides, const std::string& where) {
    if (!overrides.is_object()) failAt(file_, where, "'overrides' must map child paths to component lists");
    for (auto& [path, list] : overrides.items()) {
        SceneObject* target = childAt(obj, path);
        if (!target) failAt(file_, where, "'overrides': no child '" + printableExcerpt(path) + "'");
        // Follows the same rules as an object's own list, so an override may also add a component
        // the child lacks.
        applyComponents(*target, list, where + "/" + path);
    }
}

void ObjectBuilder::applyComponents(SceneObject& o, const json& list, const std::string& where) {
    if (!list.is_array()) failAt(file_, where, "'components' must be an array");
    auto& registry = ComponentRegistry::instance();
    for (auto& entry : list) {
        // The kind is "type", or "component" for kinds that have a field called type themselves.
        const char* kindKey = entry.is_object() && entry.contains("component") ? "component" : "type";
        if (!entry.is_object() || !entry.contains(kindKey) || !entry[kindKey].is_string())
            failAt(file_, where, "each component needs a \"type\"");
        std::string type = entry[kindKey].get<std::string>();
        const ComponentType* t = registry.find(type);
        if (!t) failAt(file_, where, "unknown component '" + printableExcerpt(type) + "'");
        // A component listed again over a template's own adds nothing new: it overrides fields.
        Component* c = nullptr;
        // Compares exact types, so a derived component does not match. Two entries of one kind in
        // a list therefore set up one component: Rock with hp 30, then Rock with hp 50, leaves a
        // single Rock with hp 50.
        for (auto& existing : o.components())
            if (const Component& e = *existing; std::type_index(typeid(e)) == t->type) { c = existing.get(); break; }
        if (!c) c = &o.addComponent(t->make());
        for (auto& [key, value] : entry.items()) {
            if (key == kindKey) continue;
            const FieldInfo* f = t->field(key);
            if (!f) failAt(file_, where, "component '" + type + "' has no field '" + printableExcerpt(key) + "'");
            FieldContext ctx{&world_, &o, file_, type + "." + key, &roots_, &deferred_};
            // Pads with null owners the entries queued outside this loop, so both lists line up by
            // index.
            deferredFor_.resize(deferred_.size(), {nullptr, nullptr});
            // Entries from this index on come from the read below. If a template queued entry 0
            // for a field and the copy sets it to null, before is 1, nothing is added, and entry 0
            // is emptied. It is not erased, as that would shift the indexes shared with
            // deferredFor_ and the length build returns to.
            const std::size_t before = deferred_.size();
            f->read(*c, value, ctx);
            // A copy that sets a reference again over its template's (to null, say) has the last
            // word; the earlier value's pending work may also point into a list since replaced.
            for (std::size_t i = 0; i < before; ++i)
                if (deferredFor_[i].first == c && deferredFor_[i].second == f) deferred_[i] = nullptr;
            deferredFor_.resize(deferred_.size(), {c, f});
        }
        // Runs once the entry's fields are all set, and sees the component as merged, values from
        // the template included.
        if (t->checkFields)
            if (auto problem = t->checkFields(*c))
                failAt(file_, where, "field '" + type + "." + problem->field + "': " + problem->what);
    }
}

// Takes the queue out first, so a second call does not repeat the work. Without problems the first
// DataError leaves the rest unresolved, and buildTemplate then destroys the trees. Exceptions of
// other types pass through in both modes.
void ObjectBuilder::finish(std::vector<std::string>* problems) {
    auto work = std::move(deferred_);
    deferred_.clear();
    deferredFor_.clear();
    // References are resolved against the finished trees, so a path may point anywhere in them.
    for (auto& fn : work) {
        if (!fn) continue;
        try {
            fn();
        } catch (const DataError& e) {
            if (!problems) throw;
            problems->push_back(e.what());
        }
    }
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SlotList.h"

namespace engine {

class World;

// An entity of a scene: a name, a tag, an active flag, a transform, ordered children and
// components. Created and owned by the World; refer to it across frames with an ObjectRef.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
    // What every frame reads of thousands of objects (the world, the parent, the transform, the
    // layer and the activity in the hierarchy) comes first, in the 65 bytes the frame's walks fetch
    // ahead (see World::step); names, tags and lists follow.
    World* world_;
    SceneObject* parent_ = nullptr;

public:
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z
    int layer = 0;  // read by the physics sync of every collider every step

private:
    // Its own flag and every parent's, kept as they change: asked of every component every frame.
    bool hierarchyActive_ = true;

public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    // Only meaningful on a root object: it and its subtree stay when another scene is loaded.
    bool survivesSceneLoads = false;

    World& world() const { return *world_; }
    ObjectRef ref() { return ObjectRef(this); }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);
    // Destruction has been requested; the object still exists until it is carried out.
    bool destroyPending() const { return destroyPending_; }

    // Transform. Local values (above) are relative to the parent; world values go through every
    // parent.
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents, keeping the world position (null makes it a root object).
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    SceneObject* root();
    bool isDescendantOf(const SceneObject& other) const;
    // Depth first, self first, children in order, inactive ones included.
    void forEachInSubtree(const std::function<void(SceneObject&)>& fn);

    // Components. `add` runs the created moment at once when the object is active (else at its
    // first activation); `init` runs before it, so fields can be set first.
    template <class T, class Init>
    T& add(Init&& init);
    template <class T>
    T& add() { return add<T>([](T&) {}); }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* get() const;
    template <class T> T& require() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class T> T* getInParent() const;

    // The first object named `name` in the subtree of `parent`, inactive ones included.
    static SceneObject* findObject(SceneObject& parent, std::string_view name);

private:
    friend class World;
    friend class ObjectBuilder;
    void attach(Component& c);
    void activationChanged(bool nowActive);

    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    void refreshActive();  // after its flag or its parent changed; goes down the subtree
    bool destroyPending_ = false;
    bool beingDestroyed_ = false;  // its destroyed moments are running; nothing new may start on it
    // Set by the World while it builds a tree from a file, so that created moments wait until
    // every field and reference of the tree has been set.
    bool underConstruction_ = false;
    std::size_t worldSlot_ = 0;  // its place in the World's objects
    std::size_t rootSlot_ = 0;   // and among its roots, while it is one
};

// Asks for the first bytes of the object, the part every frame reads (see the top of the class),
// however its block happens to straddle two cache lines (objects lie on 16 bytes, so these never
// reach a third).
inline void prefetchFrameFields(const SceneObject& o) {
    const char* p = reinterpret_cast<const char*>(&o);
    prefetch(p);
    prefetch(p + 64);  // the flag of activity, the last of them
}

// Asked of thousands of components every frame: inline.
inline World& Component::world() const { return object_->world(); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

template <class T, class Init>
T& SceneObject::add(Init&& init) {
    auto owned = Component::make<T>();
    T& c = *owned;
    init(c);
    addComponent(std::move(owned));
    return c;
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T& SceneObject::require() const {
    if (auto* t = get<T>()) return *t;
    throw MissingObject("component on '" + name + "'");
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->getAllInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->activeInHierarchy())
            if (auto* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
Ref<T>& Ref<T>::operator=(T* component) {
    component_ = component;
    object_ = component ? ObjectRef(&component->object()) : ObjectRef();
    return *this;
}

}  // namespace engine

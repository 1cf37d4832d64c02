/*
 * Keeps an object's activation, transform and place in the hierarchy consistent. Activity is
 * cached per object: refreshActive settles the flags down the subtree, then activationChanged runs
 * the component callbacks. World transforms are not cached but worked out through the parent chain
 * on each call. Re-parenting touches both, along with the World's list of roots.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float degToRad = 3.14159265358979f / 180.0f;

// Turns from the x axis towards the y axis for positive angles: {1, 0} by 90 degrees gives about
// {0, 1}.
Vec3 rotateZ(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    float c = std::cos(degrees * degToRad), s = std::sin(degrees * degToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// An axis scaled to zero has no inverse; it maps to 0 instead of an infinity or NaN.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

ObjectRef::ObjectRef(SceneObject* object) {
    if (object) {
        // The weak pointer does not keep the object alive, and is empty unless a shared_ptr
        // already owns the object.
        ptr_ = object->weak_from_this();
        raw_ = object;
    }
}

SceneObject::SceneObject(World& world, std::string name_) : world_(&world), name(std::move(name_)) {}

SceneObject::~SceneObject() = default;

void SceneObject::refreshActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->hierarchyActive_);
    if (now == hierarchyActive_) return;  // the subtree below follows this object alone
    hierarchyActive_ = now;
    for (auto* child : children_) child->refreshActive();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    // The whole subtree's flags are settled before the first callback, so a callback that asks any
    // descendant gets the new state.
    refreshActive();
    // Under an inactive parent the effective state did not change, so nobody is told.
    if (parentActive) activationChanged(active);
}

// Tells the subtree that its hierarchy activation flipped; children that are themselves
// inactive see no change.
void SceneObject::activationChanged(bool nowActive) {
    if (!underConstruction_) {
        // By index, with the size read again each round: a callback may add components to this
        // object and reallocate the vector.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (nowActive) {
                if (!c->created_) world_->runCreated(*c);
                else if (c->enabled_ && !c->enableNotified_) {
                    // Set before the call, so a nested deactivation inside onEnable finds it and
                    // sends the matching onDisable.
                    c->enableNotified_ = true;
                    world_->guarded(c, "enable", [c] { c->onEnable(); });
                }
            } else {
                world_->stopSequences(*c);
                if (c->enableNotified_) {
                    c->enableNotified_ = false;
                    world_->guarded(c, "disable", [c] { c->onDisable(); });
                }
            }
        }
    }
    // A copy, because callbacks may re-parent objects and change children_ during the walk.
    auto kids = children_;
    for (auto* child : kids)
        if (child->activeSelf_) child->activationChanged(nowActive);
}

// Scales, rotates, then moves, one level at a time. With scale 2, rotation 90 and position {5, 0},
// the point {1, 0} becomes {2, 0}, {0, 2} and finally {5, 2}.
Vec3 SceneObject::transformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 p = rotateZ(scaled, localRotation) + localPosition;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse order, outermost parent first: {5, 2} in the same example goes
// back through {0, 2} and {2, 0} to {1, 0}.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = rotateZ(p - localPosition, -localRotation);
    return {safeDiv(r.x, localScale.x), safeDiv(r.y, localScale.y), safeDiv(r.z, localScale.z)};
}

// localPosition is already in the parent's space, so the object's own scale and rotation play no
// part.
Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition) : localPosition; }

void SceneObject::setPosition(Vec3 world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

// A plain sum that is not wrapped: 270 under 180 reads 450.
float SceneObject::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

void SceneObject::setRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale;
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        s.x *= o->localScale.x;
        s.y *= o->localScale.y;
        s.z *= o->localScale.z;
    }
    return s;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isDescendantOf(*this)) return;  // would make a cycle
    bool wasActive = activeInHierarchy();
    // World values are taken while the old parent is still linked; afterwards they would be
    // computed through the new one.
    Vec3 worldPos = position();
    float worldRot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        world_->roots_.remove(*this);
    }
    parent_ = newParent;
    world_->structureChanged();
    if (parent_) parent_->children_.push_back(this);
    else world_->roots_.add(this);
    refreshActive();
    // Needs the new parent in place. localScale is kept as it is, so the world size may change.
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    bool isActive = activeInHierarchy();
    if (wasActive != isActive && activeSelf_) activationChanged(isActive);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// An object is not its own descendant, which is why setParent tests for itself separately.
bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void SceneObject::forEachInSubtree(const std::function<void(SceneObject&)>& fn) {
    fn(*this);
    auto kids = children_;
    for (auto* child : kids) child->forEachInSubtree(fn);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before attach, since the created moment may run in there and ask for its object.
    c.object_ = this;
    components_.push_back(std::move(component));
    attach(c);
    return c;
}

void SceneObject::attach(Component& c) {
    world_->registerComponent(c);
    if (!underConstruction_ && activeInHierarchy()) world_->runCreated(c);
}

SceneObject* SceneObject::findObject(SceneObject& parent, std::string_view name) {
    if (parent.name == name) return &parent;
    for (auto* child : parent.children_)
        if (auto* found = findObject(*child, name)) return found;
    return nullptr;
}

}  // namespace engine

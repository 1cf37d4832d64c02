#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Sequence.h"
#include "engine/core/SlotList.h"
#include "engine/core/System.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine {

// The name a component type is registered under, or "component of the kind sought".
std::string registeredNameOf(std::type_index type);

// Named collision layers; index 0 is "Default".
class Layers {
public:
    Layers() : names_{"Default"} {}
    int indexOf(std::string_view name);  // adds unknown names, up to 16
    int find(std::string_view name) const;  // -1 when absent
    const std::string& name(int index) const;
    int count() const { return static_cast<int>(names_.size()); }

private:
    std::vector<std::string> names_;
};

// Holds every scene object and runs the frame. One World is one running game (or one test).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Random random;
    Layers layers;

    // One whole frame of `dt` seconds, in the order of docs/architecture.md.
    void step(double dt);
    void stepFrames(int frames, double dt = 1.0 / 60.0);

    // Objects.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Destroys the object and its subtree at the end of this frame, or after `delay` seconds.
    void destroy(SceneObject& object, float delay = 0);
    // Destroys at once, calling the destroyed moments; for scene unloads and teardown.
    void destroyNow(SceneObject& object);
    const std::vector<SceneObject*>& roots() const;

    // Lookups over active objects, in the order objects were created.
    SceneObject* find(std::string_view name) const;
    SceneObject& require(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findFirst() const;
    template <class T> T& requireFirst() const;
    template <class T> std::vector<T*> findAll() const;
    // Every T of the world, active or not, in creation order.
    template <class T> std::vector<T*> everyOfKind() const;
    template <class T> int count() const;

    Scenes& scenes() { return *scenes_; }
    Templates& templates() { return *templates_; }

    // Engine services, found by type (physics, input, audio, display, ...).
    template <class S> void setService(std::shared_ptr<S> service);
    template <class S> S* service() const;
    template <class S> S& requireService() const;
    void addSystem(System* system) { systems_.push_back(system); }
    void removeSystem(System* system);

    // Contact and application moments, delivered by the physics and platform layers.
    void sendCollisionEnter(SceneObject& to, SceneObject& other);
    void sendCollisionLeave(SceneObject& to, SceneObject& other);
    void sendTriggerEnter(SceneObject& to, SceneObject& other);
    void sendTriggerStay(SceneObject& to, SceneObject& other);
    void sendTriggerLeave(SceneObject& to, SceneObject& other);
    void sendApplicationPause(bool paused);

    // Runs `fn` and turns whatever it throws into one logged line naming the component.
    // A template, not a std::function: it runs for every component's moments every frame.
    template <class F> void guarded(Component* who, const char* moment, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            logFailure(who, moment, e);
        }
    }
    static void logFailure(Component* who, const char* moment, const std::exception& e);

    // Sequences.
    void startSequence(Component& owner, Sequence sequence);
    void stopSequences(Component& owner);
    int runningSequences() const;

    // How many components the frame's walk calls on now: those parked out of it are not counted.
    std::size_t frameWalkSize() const;

    // Every live component, in creation order (may hold nulls where components were destroyed).
    const std::vector<Component*>& allComponents() const { return components_.items(); }

    // Set while a scene or template tree is being built, so created moments run after the
    // whole tree is wired up.
    void beginConstruction();
    void endConstruction();

    // Changes whenever a component comes or goes or an object changes parent, so that a lookup by
    // type on an object or up its parents can be kept until it changes.
    unsigned long long structureVersion() const { return structureVersion_; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scenes;
    struct RunningSequence;

    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void runCreated(Component& c);
    void startPending();
    const std::vector<System*>& systemsSnapshot();
    void physicsSteps(double dt);
    void resumeSequences(bool endOfFramePass);
    void resumeLoadWaiters(const LoadOperation& load);
    void resume(RunningSequence& s);
    void carryOutDestructions();
    void compact();
    void destroyRecursive(SceneObject& object);

    // Each in creation order; whatever leaves is taken out in constant time (see SlotList), so a
    // room of N objects is unloaded in O(N).
    SlotList<SceneObject, std::shared_ptr<SceneObject>, &SceneObject::worldSlot_> objects_;
    mutable SlotList<SceneObject, SceneObject*, &SceneObject::rootSlot_> roots_;  // squeezed when asked for
    SlotList<Component, Component*, &Component::worldSlot_> components_;
    // What the frame walks, each a subset of components_ in its order: those not started yet, and
    // those whose kind has a frame or physics step moment (most sprites and bodies have neither);
    // a component with nothing to do for a while is parked in its frame place (leaveFrameWalk).
    SlotList<Component, Component*, &Component::startSlot_> unstarted_;
    SlotList<Component, Component*, &Component::frameSlot_> frameComponents_;
    SlotList<Component, Component*, &Component::physicsStepSlot_> physicsStepComponents_;
    std::size_t finishedSequences_ = 0;  // sequences_ entries waiting to be dropped
    // Components of each kind asked for by type, in creation order; rebuilt on the first lookup
    // after a component comes or goes, so a frame of lookups walks the whole list at most once.
    // Slots by a number per kind: hashing the type's name on every lookup cost more than the walk.
    struct KindIndex { unsigned long long version = ~0ull; std::vector<Component*> members; };
    template <class T> const std::vector<Component*>& ofKind() const;
    static std::size_t nextKindSlot() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T> static std::size_t kindSlot() {
        static const std::size_t slot = nextKindSlot();
        return slot;
    }
    unsigned long long structureVersion_ = 0;
    void structureChanged();
    // Parked components that come back at the next change of structure (see leaveFrameWalk). Every
    // component that leaves is a change, so none of these is ever freed while listed.
    std::vector<Component*> parkedUntilStructureChanges_;
    mutable std::vector<KindIndex> kinds_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<System*> systemsScratch_;
    struct PendingDestroy { ObjectRef object; double due; };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<System*> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<void*> serviceSlots_;  // the same services by kind slot: asked for every frame by many
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Templates> templates_;
    double physicsAccumulator_ = 0;
    double rawTime_ = 0;
    int constructionDepth_ = 0;
    std::vector<ObjectRef> constructed_;
};

template <class T>
const std::vector<Component*>& World::ofKind() const {
    const std::size_t slot = kindSlot<T>();
    if (slot >= kinds_.size()) kinds_.resize(slot + 1);
    KindIndex& k = kinds_[slot];
    if (k.version != structureVersion_) {
        k.members.clear();
        for (auto* c : components_.items())
            if (c && dynamic_cast<T*>(c)) k.members.push_back(c);
        k.version = structureVersion_;
    }
    return k.members;
}

template <class T>
T* World::findFirst() const {
    for (auto* c : ofKind<T>())
        if (c->object().activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
int World::count() const {
    int n = 0;
    for (auto* c : ofKind<T>())
        if (c->object().activeInHierarchy()) ++n;
    return n;
}

template <class T>
T& World::requireFirst() const {
    if (auto* t = findFirst<T>()) return *t;
    throw MissingObject("no active " + registeredNameOf(std::type_index(typeid(T))));
}

template <class T>
std::vector<T*> World::findAll() const {
    std::vector<T*> out;
    for (auto* c : ofKind<T>())
        if (c->object().activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
std::vector<T*> World::everyOfKind() const {
    std::vector<T*> out;
    for (auto* c : ofKind<T>()) out.push_back(static_cast<T*>(c));
    return out;
}

template <class S>
void World::setService(std::shared_ptr<S> service) {
    const std::size_t slot = kindSlot<S>();
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = service.get();
    services_[std::type_index(typeid(S))] = std::move(service);
}

template <class S>
S* World::service() const {
    const std::size_t slot = kindSlot<S>();
    return slot < serviceSlots_.size() ? static_cast<S*>(serviceSlots_[slot]) : nullptr;
}

template <class S>
S& World::requireService() const {
    if (auto* s = service<S>()) return *s;
    throw MissingObject(std::string("engine service ") + typeid(S).name());
}

template <class T>
T& Component::require(std::string_view objectName) const {
    SceneObject* o = world().find(objectName);
    if (!o) throw MissingObject("'" + std::string(objectName) + "'");
    if (auto* t = o->get<T>()) return *t;
    throw MissingObject("component on '" + std::string(objectName) + "'");
}

}  // namespace engine

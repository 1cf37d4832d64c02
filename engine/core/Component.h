#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentPool.h"
#include "engine/core/Errors.h"
#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class World;

// The base of every component, engine and game alike. Override only the moments you need; the
// engine calls them in the frame order described in docs/architecture.md and catches whatever
// they throw, so one failing component never stops the others.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components come from a pool in creation order (see ComponentPool.h). The destructor is
    // virtual, so the size handed back is the whole component's.
    static void* operator new(std::size_t size) { return componentAllocate(size); }
    static void operator delete(void* p, std::size_t size) { componentFree(p, size); }

    SceneObject& object() const { return *object_; }
    inline World& world() const;  // defined in SceneObject.h, as is isActiveAndEnabled

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in the hierarchy and enabled: the component takes part in the frame.
    inline bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    bool hasBeenCreated() const { return created_; }
    // False for a kind with no collision or trigger moment of its own: contacts are not told to it.
    bool hearsContacts() const { return hearsContacts_; }

    // The registered type name ("Player", "RigidBody"); empty for unregistered test components.
    std::string_view typeName() const;

    // Starts a timed sequence owned by this component. Its first step runs before this returns.
    // Deactivating or destroying the owner stops it.
    void start(Sequence sequence);
    // Stops every sequence this component owns.
    void stopAllSequences();

    // Finds the first active scene object of this name carrying a T; throws MissingObject.
    template <class T>
    T& require(std::string_view objectName) const;

    // Moments.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onCollisionEnter(SceneObject& /*other*/) {}
    virtual void onCollisionLeave(SceneObject& /*other*/) {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    virtual void onTriggerLeave(SceneObject& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Makes a component of kind T, noting which of the per-frame moments T leaves empty, so that
    // the World need not call them on thousands of sprites and bodies every frame, nor tell every
    // body and sound source of a crowd's bumps. Components made any other way are called at every
    // moment.
    template <class T>
    static std::unique_ptr<T> make() {
        auto made = std::make_unique<T>();
        Component& c = *made;
        // An override anywhere between Component and T changes the type of the member pointer.
        c.hasFrame_ = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
        c.hasPhysicsStep_ = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
        using Touch = void (Component::*)(SceneObject&);
        c.hearsContacts_ = !std::is_same_v<decltype(&T::onCollisionEnter), Touch> ||
                           !std::is_same_v<decltype(&T::onCollisionLeave), Touch> ||
                           !std::is_same_v<decltype(&T::onTriggerEnter), Touch> ||
                           !std::is_same_v<decltype(&T::onTriggerStay), Touch> ||
                           !std::is_same_v<decltype(&T::onTriggerLeave), Touch>;
        return made;
    }

protected:
    // A component whose frame moment has nothing to do until something happens to it leaves the
    // frame's walk, and comes back when that happens, in its old place in the frame order: met
    // later in the same frame if the walk has not passed it yet.
    // `orOnStructureChange`: also back as soon as a component comes or goes or an object changes
    // parent, for one whose work depends on what it finds around it.
    void leaveFrameWalk(bool orOnStructureChange = false);
    void rejoinFrameWalk();
    // Whether this component's frame moment comes before `other`'s in the frame order.
    bool framesBefore(const Component& other) const {
        return hasFrame_ && other.hasFrame_ && frameSlot_ < other.frameSlot_;
    }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable sent and not yet matched by onDisable
    bool hasFrame_ = true;
    bool hasPhysicsStep_ = true;
    bool hearsContacts_ = true;  // has a collision or trigger moment of its own
    bool wakesOnStructureChange_ = false;  // listed by the World to rejoin the walk at the next change
    std::size_t worldSlot_ = 0;      // its places in the World's lists of components
    std::size_t startSlot_ = 0, frameSlot_ = 0, physicsStepSlot_ = 0;
    int sequences_ = 0;              // sequences it owns that have not finished
};

}  // namespace engine

/*
 * Carries out the parts of a component that need its World: telling it of being enabled or
 * disabled, and parking its frame moment or putting it back. Sequences are handed straight to the
 * World.
 */
#include "engine/core/Component.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!created_ || !object_->activeInHierarchy()) return;
    if (on && !enableNotified_) {
        // Set before the call, so a setEnabled() made inside onEnable() sees the current state and
        // can send the matching onDisable().
        enableNotified_ = true;
        world().guarded(this, "enable", [this] { onEnable(); });
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        world().guarded(this, "disable", [this] { onDisable(); });
    }
}

std::string_view Component::typeName() const {
    auto* t = ComponentRegistry::instance().find(std::type_index(typeid(*this)));
    return t ? std::string_view(t->name) : std::string_view();
}

void Component::leaveFrameWalk(bool orOnStructureChange) {
    if (!hasFrame_) return;
    World& w = world();
    w.frameComponents_.park(*this);
    // While the flag is set, a repeated call does not list the component twice.
    if (orOnStructureChange && !wakesOnStructureChange_ && w.frameComponents_.isParked(*this)) {
        wakesOnStructureChange_ = true;
        w.parkedUntilStructureChanges_.push_back(this);
    }
}

void Component::rejoinFrameWalk() {
    if (hasFrame_) world().frameComponents_.unpark(*this);
}

void Component::start(Sequence sequence) { world().startSequence(*this, std::move(sequence)); }

void Component::stopAllSequences() { world().stopSequences(*this); }

}  // namespace engine

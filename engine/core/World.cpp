#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The frame's walks go through components scattered over the heap, one cache miss each when they
// are thousands: ask for the component a few places ahead, and for the object of one nearer (its
// component has arrived by then), so that the walk does not wait for each in turn.
void prefetchAhead(const std::vector<Component*>& list, std::size_t i, std::size_t n) {
    if (i + 8 < n && list[i + 8]) prefetch(list[i + 8]);
    if (i + 4 < n && list[i + 4]) prefetchFrameFields(list[i + 4]->object());
}
}  // namespace

struct World::RunningSequence {
    Sequence::Handle handle;
    Component* owner = nullptr;
    bool running = false;
    bool cancelled = false;
};

int Layers::indexOf(std::string_view name) {
    int i = find(name);
    if (i >= 0) return i;
    // The physics filter has 16 bits; a 17th layer would silently collide as another one.
    if (names_.size() >= 16) throw DataError("too many collision layers (16 at most): " + std::string(name));
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
}

int Layers::find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Layers::name(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? names_[static_cast<std::size_t>(index)] : none;
}

World::World() : scenes_(std::make_unique<Scenes>(*this)), templates_(std::make_unique<Templates>(*this)) {}

World::~World() {
    // Objects go first: their components may still talk to services while they are destroyed.
    // The last root first; a pass again for any root made while they went.
    for (roots_.compact(true); !roots_.items().empty(); roots_.compact(true))
        for (std::size_t i = roots_.items().size(); i-- > 0;)
            if (SceneObject* r = roots_.items()[i]) destroyNow(*r);
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
}

void World::stepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void World::step(double dt) {
    // 1. time
    time.deltaTime = static_cast<float>(dt);
    rawTime_ += dt;
    time.time = std::round(rawTime_ * 1e9) / 1e9;  // keeps 60 frames of 1/60 s at exactly 1 s
    time.frameCount++;
    for (auto* s : systemsSnapshot()) s->beginFrame(*this);
    // 2. before first frame
    startPending();
    // 3. physics steps due
    physicsSteps(dt);
    // 4. each frame
    for (std::size_t i = 0, n = frameComponents_.items().size(); i < n; ++i) {
        prefetchAhead(frameComponents_.items(), i, n);
        Component* c = frameComponents_.items()[i];
        if (c && c->started_ && c->isActiveAndEnabled()) guarded(c, "frame", [c] { c->onFrame(); });
    }
    // 5. sequences waiting on time, the next frame or a load
    resumeSequences(false);
    // 6. draw
    for (auto* s : systemsSnapshot()) s->draw(*this);
    // 7. sequences waiting for the end of the frame
    resumeSequences(true);
    // 8. destructions and the finished scene load
    carryOutDestructions();
    if (scenes_->loadPending()) {
        scenes_->carryOutPending([this](const LoadOperation& load) {
            // What the new scene's objects destroyed while created (surplus persistent copies) goes
            // now, before it can start, move or draw in the next frame.
            carryOutDestructions();
            // The sequences waiting on this load place the player and rebuild the room before the
            // room's first physics step, or its doors and hazards would act on the player first.
            resumeLoadWaiters(load);
            carryOutDestructions();
        });
    }
    for (auto* s : systemsSnapshot()) s->endFrame(*this);
    compact();
}

const std::vector<System*>& World::systemsSnapshot() {
    // A system may add or remove systems while called; the pass goes over the list as it stood.
    systemsScratch_.assign(systems_.begin(), systems_.end());
    return systemsScratch_;
}

void World::startPending() {
    for (std::size_t i = 0, n = unstarted_.items().size(); i < n; ++i) {
        Component* c = unstarted_.items()[i];
        if (c && c->created_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            unstarted_.remove(*c);
            guarded(c, "start", [c] { c->onStart(); });
        }
    }
}

void World::physicsSteps(double dt) {
    physicsAccumulator_ += dt;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= time.fixedDeltaTime && steps < 8) {
        time.inPhysicsStep = true;
        for (auto* s : systemsSnapshot()) s->beginPhysicsStep(*this);
        for (std::size_t i = 0, n = physicsStepComponents_.items().size(); i < n; ++i) {
            prefetchAhead(physicsStepComponents_.items(), i, n);
            Component* c = physicsStepComponents_.items()[i];
            if (c && c->started_ && c->isActiveAndEnabled())
                guarded(c, "physics step", [c] { c->onPhysicsStep(); });
        }
        for (auto* s : systemsSnapshot()) s->physicsStep(*this, time.fixedDeltaTime);
        time.inPhysicsStep = false;
        physicsAccumulator_ -= time.fixedDeltaTime;
        ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral
    time.physicsStepFraction = static_cast<float>(std::clamp(physicsAccumulator_ / time.fixedDeltaTime, 0.0, 1.0));
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    auto object = std::allocate_shared<SceneObject>(PoolAllocator<SceneObject>{}, *this, std::move(name));
    SceneObject& o = *object;
    objects_.add(std::move(object));
    if (parent) {
        o.parent_ = parent;
        o.hierarchyActive_ = parent->hierarchyActive_;
        parent->children_.push_back(&o);
    } else {
        roots_.add(&o);
    }
    if (constructionDepth_ > 0) {
        o.underConstruction_ = true;
        constructed_.push_back(o.ref());
    }
    return o;
}

void World::beginConstruction() { ++constructionDepth_; }

void World::endConstruction() {
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    auto built = std::move(constructed_);
    constructed_.clear();
    for (auto& r : built)
        if (r) r->underConstruction_ = false;
    for (auto& r : built) {
        if (!r || !r->activeInHierarchy()) continue;
        for (std::size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i].get();
            if (!c->created_) runCreated(*c);
        }
    }
}

void World::registerComponent(Component& c) {
    components_.add(&c);
    if (!c.started_) unstarted_.add(&c);
    if (c.hasFrame_) frameComponents_.add(&c);
    if (c.hasPhysicsStep_) physicsStepComponents_.add(&c);
    structureChanged();
}

void World::unregisterComponent(Component& c) {
    if (!components_.remove(c)) return;
    if (!c.started_) unstarted_.remove(c);
    if (c.hasFrame_) frameComponents_.remove(c);
    if (c.hasPhysicsStep_) physicsStepComponents_.remove(c);
    structureChanged();
}

void World::structureChanged() {
    ++structureVersion_;
    if (parkedUntilStructureChanges_.empty()) return;
    for (auto* c : parkedUntilStructureChanges_) {
        c->wakesOnStructureChange_ = false;
        frameComponents_.unpark(*c);
    }
    parkedUntilStructureChanges_.clear();
}

void World::runCreated(Component& c) {
    c.created_ = true;
    guarded(&c, "create", [&c] { c.onCreate(); });
    if (c.enabled_ && !c.enableNotified_ && c.object_->activeInHierarchy()) {
        c.enableNotified_ = true;
        guarded(&c, "enable", [&c] { c.onEnable(); });
    }
}

void World::destroy(SceneObject& object, float delay) {
    if (delay <= 0) object.destroyPending_ = true;
    pendingDestroys_.push_back({object.ref(), time.time + std::max(0.0f, delay)});
}

void World::carryOutDestructions() {
    if (pendingDestroys_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& p : pendingDestroys_) {
        if (!p.object) continue;
        (p.due <= time.time + 1e-6 ? due : later).push_back(p);
    }
    pendingDestroys_ = std::move(later);
    for (auto& p : due)
        if (p.object) destroyNow(*p.object);
}

void World::destroyNow(SceneObject& object) {
    auto keep = object.shared_from_this();
    destroyRecursive(object);
    if (object.parent_) {
        auto& sib = object.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
        object.parent_ = nullptr;
        object.refreshActive();
    } else {
        roots_.remove(object);
    }
}

void World::destroyRecursive(SceneObject& object) {
    object.destroyPending_ = true;
    object.beingDestroyed_ = true;
    // By index: a destroyed moment may add a component to this very object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        stopSequences(*c);
        if (c->created_) {
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                guarded(c, "disable", [c] { c->onDisable(); });
            }
            guarded(c, "destroy", [c] { c->onDestroy(); });
        }
        unregisterComponent(*c);
    }
    // Each child is held until its own subtree is gone: its last owner is `objects_`, which its
    // destruction empties, and it must not be touched once freed.
    auto kids = object.children_;
    for (auto* child : kids) {
        auto hold = child->shared_from_this();
        destroyRecursive(*child);
        child->parent_ = nullptr;
        child->refreshActive();
    }
    object.children_.clear();
    auto hold = objects_.remove(object);
    // `hold` dies here unless the caller kept a reference; components die with it.
}

// Nobody walks the lists between frames: the holes destruction left are squeezed out here, once
// there are enough of them to be worth a walk.
void World::compact() {
    components_.compact();
    unstarted_.compact();
    frameComponents_.compact();
    physicsStepComponents_.compact();
    objects_.compact();
    roots_.compact();
    if (finishedSequences_ == 0) return;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->handle; }),
                     sequences_.end());
    finishedSequences_ = 0;
}

std::size_t World::frameWalkSize() const {
    std::size_t n = 0;
    for (auto* c : frameComponents_.items()) n += c != nullptr;
    return n;
}

const std::vector<SceneObject*>& World::roots() const {
    roots_.compact(true);
    return roots_.items();
}

void World::removeSystem(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

SceneObject* World::find(std::string_view name) const {
    for (auto& o : objects_.items())
        if (o && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject& World::require(std::string_view name) const {
    if (auto* o = find(name)) return *o;
    throw MissingObject("'" + std::string(name) + "'");
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_.items())
        if (o && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_.items())
        if (o && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void World::logFailure(Component* who, const char* moment, const std::exception& e) {
    std::string line;
    if (who) {
        auto type = who->typeName();
        line = (type.empty() ? std::string("component") : std::string(type)) + " on '" + who->object().name + "' (" +
               moment + "): " + e.what();
    } else {
        line = std::string(moment) + ": " + e.what();
    }
    logError(line);
}

namespace {
template <class Moment>
void sendTo(World& w, SceneObject& to, const char* moment, const Moment& fn) {
    if (!to.activeInHierarchy()) return;
    auto& comps = to.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->hasBeenCreated() && c->hearsContacts()) w.guarded(c, moment, [&] { fn(*c); });
    }
}
}  // namespace

void World::sendCollisionEnter(SceneObject& to, SceneObject& other) {
    sendTo(*this, to, "collision", [&](Component& c) { c.onCollisionEnter(other); });
}
void World::sendCollisionLeave(SceneObject& to, SceneObject& other) {
    sendTo(*this, to, "collision leave", [&](Component& c) { c.onCollisionLeave(other); });
}
void World::sendTriggerEnter(SceneObject& to, SceneObject& other) {
    sendTo(*this, to, "trigger", [&](Component& c) { c.onTriggerEnter(other); });
}
void World::sendTriggerStay(SceneObject& to, SceneObject& other) {
    sendTo(*this, to, "trigger stay", [&](Component& c) { c.onTriggerStay(other); });
}
void World::sendTriggerLeave(SceneObject& to, SceneObject& other) {
    sendTo(*this, to, "trigger leave", [&](Component& c) { c.onTriggerLeave(other); });
}

void World::sendApplicationPause(bool paused) {
    for (std::size_t i = 0, n = components_.items().size(); i < n; ++i) {
        Component* c = components_.items()[i];
        if (c && c->created_ && c->isActiveAndEnabled())
            guarded(c, "application pause", [c, paused] { c->onApplicationPause(paused); });
    }
}

void World::startSequence(Component& owner, Sequence sequence) {
    auto h = sequence.release();
    if (!h) return;
    if (owner.object().beingDestroyed_) {
        h.destroy();  // started from a destroyed or disabled moment: its owner is about to be freed
        return;
    }
    if (!owner.object().activeInHierarchy()) {
        h.destroy();
        logError(std::string(owner.typeName()) + " on '" + owner.object().name +
                 "': a sequence cannot start while the object is inactive");
        return;
    }
    h.promise().owner = &owner;
    auto rs = std::make_unique<RunningSequence>();
    rs->handle = h;
    rs->owner = &owner;
    RunningSequence& ref = *rs;
    sequences_.push_back(std::move(rs));
    ++owner.sequences_;
    resume(ref);
}

void World::resume(RunningSequence& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    auto& p = s.handle.promise();
    if (p.error) {
        auto error = p.error;
        p.error = nullptr;
        guarded(s.owner, "sequence", [error] { std::rethrow_exception(error); });
    }
    if (s.handle.done() || s.cancelled) {
        if (!s.cancelled) --s.owner->sequences_;  // a cancelled one was uncounted when cancelled
        s.handle.destroy();
        s.handle = nullptr;
        ++finishedSequences_;
    }
}

void World::stopSequences(Component& owner) {
    // Most components own none: destroying a room must not walk every sequence for each of them.
    if (owner.sequences_ == 0) return;
    for (auto& s : sequences_) {
        if (s->owner != &owner || !s->handle || s->cancelled) continue;
        --owner.sequences_;
        if (s->running) {
            s->cancelled = true;  // it is on the stack right now; freed when it next suspends
        } else {
            s->handle.destroy();
            s->handle = nullptr;
            ++finishedSequences_;
        }
    }
}

int World::runningSequences() const {
    int n = 0;
    for (auto& s : sequences_)
        if (s->handle && !s->cancelled) ++n;
    return n;
}

void World::resumeLoadWaiters(const LoadOperation& load) {
    for (std::size_t i = 0, n = sequences_.size(); i < n; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (!s->handle || s->cancelled || s->running) continue;
        auto& p = s->handle.promise();
        if (p.wait == WaitKind::Load && p.load.get() == &load) resume(*s);
    }
}

void World::resumeSequences(bool endOfFramePass) {
    const long long frame = time.frameCount;
    for (std::size_t i = 0, n = sequences_.size(); i < n; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (!s->handle || s->cancelled || s->running) continue;
        auto& p = s->handle.promise();
        bool ready = false;
        if (endOfFramePass) {
            ready = p.wait == WaitKind::EndOfFrame && p.waitFrame <= frame;
        } else if (p.waitFrame < frame) {
            switch (p.wait) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = time.time + 1e-6 >= p.resumeAt; break;
                case WaitKind::Load: ready = !p.load || p.load->done; break;
                default: break;
            }
        }
        if (ready) resume(*s);
    }
}

}  // namespace engine

/*
 * Turns the pointer actions and key presses held by Input into calls on UI components, once per
 * frame. A press is resolved by a raycast and recorded under its pointer id; drags and the release
 * then follow that record instead of looking for a new target, so a drag stays with its control
 * after the pointer leaves it. Keys act on the one selected element, which hovering can change.
 * Layout runs before the input, because hits are tested against element rectangles, and again
 * after it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISlider.h"

namespace engine {

namespace {
// Scripted clicks have an id of their own, so they do not replace a press recorded under another
// id.
constexpr int scriptedPointer = -1;

// The first enabled target on the object wins. It is also handed out as a Component, since
// PointerTarget does not derive from it and world.guarded takes the component.
PointerTarget* targetOn(const SceneObject& o, Component** component = nullptr) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->enabled()) {
            if (component) *component = c.get();
            return t;
        }
    return nullptr;
}

// One enabled group with blocksPointer off is enough for false; an object without a group blocks.
bool blocksHere(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const UIGroup*>(c.get()); g && g->enabled() && !g->blocksPointer) return false;
    return true;
}

// A graphic with raycastTarget set catches the pointer even when nothing handles the press, which
// is how a plain panel covers the controls behind it.
bool catchesPointer(const SceneObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const UIGraphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const PointerTarget*>(c.get())) return true;
    }
    return false;
}

// Active elements that may take the pointer, in drawing order (the last one is on top).
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    for (auto* child : o.children()) {
        // Skipping the recursion too makes a hidden object or a non-blocking group count for its
        // whole subtree.
        if (!child->activeSelf() || !blocksHere(*child)) continue;
        out.push_back(child);
        collect(*child, out);
    }
}
}  // namespace

EventSystem& EventSystem::of(World& world) {
    if (auto* es = world.service<EventSystem>()) return *es;
    auto es = std::make_shared<EventSystem>(world);
    world.setService<EventSystem>(es);
    world.addSystem(es.get());
    return *es;
}

void EventSystem::layoutAll() {
    for (auto* c : Canvas::active(world_)) c->layout();
}

// Tries canvases from the top one down; where nothing catches the point, the next canvas gets its
// turn. A hit can have an element but a null target, which means that the point is covered by
// something that takes no presses. An empty Hit means nothing was there.
EventSystem::Hit EventSystem::raycast(Vec2 screen) {
    auto canvases = Canvas::active(world_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (!blocksHere(canvas.object())) continue;
        Vec2 p = canvas.screenToCanvas(screen);
        std::vector<SceneObject*> order;
        collect(canvas.object(), order);
        auto hitOn = [&](SceneObject* element) {
            Hit h;
            h.element = element;
            h.canvas = &canvas;
            h.point = p;
            // The climb lets an image or label on a button pass the press to the button. It stops
            // below the canvas object, whose own components are not considered.
            for (SceneObject* o = element; o && o != &canvas.object(); o = o->parent())
                if (auto* t = targetOn(*o)) {
                    h.receiver = o;
                    h.target = t;
                    break;
                }
            return h;
        };
        // Open lists lie over everything else of their canvas.
        for (auto o = order.rbegin(); o != order.rend(); ++o)
            for (auto& c : (*o)->components())
                if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->enabled() && t->capturesPopup(p))
                    return hitOn(*o);
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            auto* r = (*o)->get<UIRect>();
            // Without a UIRect an object cannot be hit itself, though its children are still in
            // the list.
            if (r && r->visibleRect().contains(p) && catchesPointer(**o)) return hitOn(*o);
        }
    }
    return {};
}

// The raycast comes before the lists are closed, so an open list can still catch the press meant
// for it. Other lists close even when the press is then refused.
bool EventSystem::pointerDown(int id, Vec2 screen) {
    Hit h = raycast(screen);
    // A press anywhere but on an open list closes it.
    for (auto* d : world_.findAll<UIDropdown>())
        if (d->isOpen() && &d->object() != h.receiver) d->close();
    if (!h.target || !h.target->acceptsPointer()) return false;
    // Keeps at most one press per pointer id, which lets pointerUp stop at the first match.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(), [id](auto& p) { return p.id == id; }), presses_.end());
    // Recorded before the handler runs, so the release finds its press whatever the handler does.
    presses_.push_back({id, h.receiver, &h.canvas->object()});
    Component* c = nullptr;
    targetOn(*h.receiver, &c);
    PointerEvent e{id, screen, h.point, h.canvas};
    world_.guarded(c, "pointer down", [&] { h.target->pointerDown(e); });
    return true;
}

void EventSystem::pointerMove(int id, Vec2 screen) {
    // Works on a copy, because a handler may start or end presses and so invalidate iterators into
    // presses_.
    for (auto& p : std::vector<Press>(presses_)) {
        if (p.id != id || !p.receiver || !p.canvas) continue;
        auto* canvas = p.canvas->get<Canvas>();
        Component* c = nullptr;
        // The target is looked up again for each move, so one disabled since the press gets no
        // more drags.
        if (auto* t = targetOn(*p.receiver, &c); t && canvas) {
            PointerEvent e{id, screen, canvas->screenToCanvas(screen), canvas};
            world_.guarded(c, "pointer drag", [&] { t->pointerDrag(e); });
        }
    }
}

bool EventSystem::pointerUp(int id, Vec2 screen) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [id](auto& p) { return p.id == id; });
    if (it == presses_.end()) return false;
    // Copied and erased before any handler runs, so the press ends here even if its target has
    // gone. From here on the result is true, because the press had been taken.
    Press p = *it;
    presses_.erase(it);
    if (!p.receiver || !p.canvas) return true;
    auto* canvas = p.canvas->get<Canvas>();
    Component* c = nullptr;
    auto* t = targetOn(*p.receiver, &c);
    if (!t || !canvas) return true;
    // Compares receivers, not elements: pressing a button's label and releasing on its edge is
    // still a click.
    bool over = raycast(screen).receiver == p.receiver.get();
    PointerEvent e{id, screen, canvas->screenToCanvas(screen), canvas};
    world_.guarded(c, "pointer up", [&] { t->pointerUp(e, over); });
    return true;
}

void EventSystem::hover(Vec2 screen) {
    // A hidden pointer (in play) points at nothing: passing over the pause button must not leave it
    // selected for the next Space or A.
    if (auto* display = world_.service<Display>(); display && !display->cursorVisible) return;
    Hit h = raycast(screen);
    // While a list is open the pointer moves its cursor, and the controls around it keep still.
    for (auto* d : world_.findAll<UIDropdown>())
        if (d->isOpen()) {
            // Only the list under the pointer moves its cursor, but any open list ends the hover
            // here, so the selection does not change.
            if (&d->object() == h.receiver) d->pointerOver(h.point);
            return;
        }
    // Pointing at empty space or at something that is no control keeps the current selection.
    auto* control = h.receiver ? h.receiver->get<UISelectable>() : nullptr;
    // A button that cannot be used is still pointed at, as the keys reach it too; one in a
    // faded-out menu is not.
    if (control && control->isActiveAndEnabled() && UIGroup::interactableAt(*h.receiver)) setSelected(h.receiver);
}

// The keys are used up only if a list did close; otherwise the press stays available to whoever
// reads it next.
bool EventSystem::closeOpenListOnCancel(Input& input) {
    bool cancelled = false;
    for (auto& key : cancelKeys) cancelled = cancelled || input.getKeyDown(key);
    if (!cancelled) return false;
    bool closed = false;
    for (auto* d : world_.findAll<UIDropdown>())
        if (d->isOpen()) d->close(), closed = true;
    // The press is the list's: the menu behind it does not also go back.
    if (closed)
        for (auto& key : cancelKeys) input.useUpKeyDown(key);
    return closed;
}

bool EventSystem::click(Vec2 screen) {
    // A refused press is not recorded, so there is no release to send.
    if (!pointerDown(scriptedPointer, screen)) return false;
    pointerUp(scriptedPointer, screen);
    return true;
}

bool EventSystem::submit() {
    SceneObject* o = selected();
    if (!o || !o->activeInHierarchy()) return false;
    auto* s = o->get<UISelectable>();
    if (!s || !s->isInteractable()) return false;
    world_.guarded(s, "submit", [s] { s->submit(); });
    return true;
}

void EventSystem::beginFrame(World& world) {
    layoutAll();
    auto* input = world.service<Input>();
    if (!input) return;
    input->stepStick(world.time.deltaTime);
    // Iterates over a copy, as a handler may feed Input new pointer actions during the loop.
    for (auto& a : std::vector<Input::PointerAction>(input->pointerActions())) {
        switch (a.kind) {
            case Input::PointerAction::Down: pointerDown(a.id, a.position); break;
            case Input::PointerAction::Move: pointerMove(a.id, a.position); break;
            case Input::PointerAction::Up: pointerUp(a.id, a.position); break;
            case Input::PointerAction::Hover: hover(a.position); break;
        }
    }
    // Closing a list ends the key handling for this frame, so the same frame cannot also submit or
    // change a value.
    if (closeOpenListOnCancel(*input)) {
        layoutAll();
        return;
    }
    for (auto& key : submitKeys)
        if (input->getKeyDown(key)) {
            // A key that submitted nothing is left for others. The break below keeps two submit
            // keys pressed in one frame from submitting twice.
            if (submit()) input->useUpKeyDown(key);
            break;
        }
    // Asked for again after the submit, whose handlers may have selected something else or hidden
    // the element.
    if (SceneObject* o = selected(); o && o->activeInHierarchy())
        if (auto* control = o->get<UISelectable>()) {
            for (auto& key : decreaseKeys)
                if (input->getKeyDown(key)) control->adjust(-1);
            for (auto& key : increaseKeys)
                if (input->getKeyDown(key)) control->adjust(+1);
            // Up steps by -1 and Down by +1, so with the first choice at the top the step follows
            // the key's direction. Other controls leave these keys alone.
            if (control->takesUpDown()) {
                if (input->getKeyDown("Up") || input->getKeyDown("W")) control->adjust(-1);
                if (input->getKeyDown("Down") || input->getKeyDown("S")) control->adjust(+1);
            }
        }
    layoutAll();  // what the input moved is where it belongs for the rest of the frame
}

}  // namespace engine

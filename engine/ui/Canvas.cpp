/*
 * Fits a virtual canvas of art-sized units onto the real screen and places the elements in it. The
 * screen size feeds the scale, and both feed the canvas rectangle and the two point conversions,
 * so layout, hit testing and drawing share one coordinate system. Creation installs the event
 * system, lays out the tree and registers a drawing callback with the renderer. That callback
 * captures the canvas by raw pointer, so destruction has to unregister it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Each source counts only when both its sides are positive, so the result is never zero and the
// scale can be computed from it.
Vec2 uiScreenSize(World& world) {
    if (auto* r = world.service<Renderer>(); r && r->outputWidth() > 0 && r->outputHeight() > 0)
        return {static_cast<float>(r->outputWidth()), static_cast<float>(r->outputHeight())};
    if (auto* d = world.service<Display>(); d && d->windowWidth > 0 && d->windowHeight > 0)
        return {static_cast<float>(d->windowWidth), static_cast<float>(d->windowHeight)};
    return {1280, 720};
}

Vec2 Canvas::screenSize() const { return uiScreenSize(world()); }

float Canvas::scale() const {
    Vec2 s = screenSize();
    float rw = referenceWidth > 0 ? referenceWidth : 1, rh = referenceHeight > 0 ? referenceHeight : 1;
    // The smaller ratio lets the whole reference fit. 1920x1200 over 640x360 gives min(3, 3.33) =
    // 3, and the spare height turns into canvas units: 400 instead of 360.
    float k = std::min(s.x / rw, s.y / rh);
    // Below twice the reference a whole-number scale would waste too much of the screen.
    if (pixelPerfect && k >= 2) k = std::floor(k);
    return k > 0 ? k : 1;
}

CanvasRect Canvas::rect() const {
    Vec2 s = screenSize();
    float k = scale();
    float w = s.x / k, h = s.y / k;
    // The corner is the lower left one, as y grows up: 1280x720 at scale 2 gives {-320, -180, 640,
    // 360}.
    return {-w / 2, -h / 2, w, h};
}

Vec2 Canvas::screenToCanvas(Vec2 p) const {
    Vec2 s = screenSize();
    float k = scale();
    // Screen y runs down, hence the reversed subtraction: at 1280x720 and scale 2, pixel (960,
    // 180) becomes (160, 90).
    return {(p.x - s.x / 2) / k, (s.y / 2 - p.y) / k};
}

Vec2 Canvas::canvasToScreen(Vec2 p) const {
    Vec2 s = screenSize();
    float k = scale();
    return {s.x / 2 + p.x * k, s.y / 2 - p.y * k};
}

namespace {
// Goes parent first, because a child is placed inside the rectangle its parent has just received.
// An object without a UIRect hands its parent's rectangle and scale on unchanged.
void layoutChildren(SceneObject& o, const CanvasRect& parent, Vec2 parentScale, Vec2 origin,
                    void (*one)(UIRect&, const CanvasRect&, Vec2, Vec2)) {
    for (auto* child : o.children()) {
        CanvasRect r = parent;
        Vec2 s = parentScale;
        if (auto* ui = child->get<UIRect>()) {
            one(*ui, parent, parentScale, origin);
            r = ui->rect();
            s = {parentScale.x * child->localScale.x, parentScale.y * child->localScale.y};
            // Rows are placed before they are laid out, so they are drawn where the group puts them.
            if (auto* rows = ui->layoutGroup(); rows && rows->enabled()) rows->arrange(r);
        }
        layoutChildren(*child, r, s, origin, one);
    }
}
}  // namespace

void Canvas::layout() {
    Vec3 at = object().position();
    layoutChildren(object(), rect(), {1, 1}, at.xy(),
                   [](UIRect& ui, const CanvasRect& parent, Vec2 scale, Vec2 origin) { ui.layout(parent, scale, origin); });
}

std::vector<Canvas*> Canvas::active(World& world) {
    std::vector<Canvas*> out;
    for (auto* c : world.findAll<Canvas>()) {
        if (!c->enabled()) continue;
        bool nested = false;
        // Any canvas further up makes this one nested, even a disabled one.
        for (SceneObject* p = c->object().parent(); p && !nested; p = p->parent()) nested = p->get<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    // Stable, so canvases of equal sortOrder keep the order findAll gave them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::onCreate() {
    EventSystem::of(world());  // pointer and submit handling start with the first canvas
    layout();
    if (auto* r = world().service<Renderer>())
        overlay_ = r->addOverlay(
            [this](World&, Renderer& renderer) {
                // The callback stays registered while the canvas is inactive, so the state is
                // checked at each draw.
                if (isActiveAndEnabled()) drawCanvas(*this, renderer);
            },
            100 + sortOrder);
}

void Canvas::onDestroy() {
    if (overlay_)
        if (auto* r = world().service<Renderer>()) r->removeOverlay(overlay_);
    overlay_ = 0;
}

void Canvas::describe(Fields<Canvas>& f) {
    f.field("referenceWidth", &Canvas::referenceWidth)
        .field("referenceHeight", &Canvas::referenceHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .field("pixelPerfect", &Canvas::pixelPerfect);
}

}  // namespace engine

#include "game/menus/ConfirmDialog.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGroup.h"

namespace game {

using engine::SceneObject;

void ConfirmDialog::onCreate() {
    if (auto* yes = confirm ? confirm->get<engine::UIButton>() : nullptr) yes->onClick.push_back([this] { confirmed(); });
    if (auto* no = cancel ? cancel->get<engine::UIButton>() : nullptr) no->onClick.push_back([this] { Close(); });
}

bool ConfirmDialog::isOpen() const { return object().activeSelf(); }

void ConfirmDialog::Open(std::function<void()> onConfirm) {
    onConfirm_ = std::move(onConfirm);
    auto& events = engine::EventSystem::of(world());
    if (!isOpen()) selectedBefore_ = events.selected();
    object().setActive(true);
    events.setSelected(cancel.get());
}

void ConfirmDialog::Close() {
    if (!isOpen()) return;
    object().setActive(false);
    onConfirm_ = nullptr;
    auto& events = engine::EventSystem::of(world());
    if (SceneObject* s = events.selected(); !s || s->isDescendantOf(object())) events.setSelected(selectedBefore_.get());
}

void ConfirmDialog::confirmed() {
    auto go = std::move(onConfirm_);
    Close();
    if (go) go();
}

void ConfirmDialog::onFrame() {
    // A menu that closes takes its question with it: it must not be waiting when the menu shows again.
    if (!engine::UIGroup::interactableAt(object())) {
        Close();
        return;
    }
    auto* input = world().service<engine::Input>();
    if (input && input->getKeyDown("Escape")) start(closeAfterThisFrame());
}

// Closing at the end of the frame keeps the selection on the dialog for anything else that reads
// this frame's keys.
engine::Sequence ConfirmDialog::closeAfterThisFrame() {
    co_await engine::endOfFrame();
    Close();
}

void ConfirmDialog::describe(engine::Fields<ConfirmDialog>& f) {
    f.field("confirm", &ConfirmDialog::confirm).field("cancel", &ConfirmDialog::cancel);
}

}  // namespace game

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace game {

// A question over a menu with a button that goes ahead and one that does not. It opens with the
// safe answer selected, so a key pressed twice never does what cannot be undone; Escape, and the
// menu under it closing, count as that answer.
class ConfirmDialog : public engine::Component {
public:
    engine::ObjectRef confirm;
    engine::ObjectRef cancel;

    void Open(std::function<void()> onConfirm);
    void Close();
    bool isOpen() const;

    static void describe(engine::Fields<ConfirmDialog>& f);
    void onCreate() override;
    void onFrame() override;

private:
    void confirmed();
    engine::Sequence closeAfterThisFrame();
    std::function<void()> onConfirm_;
    engine::ObjectRef selectedBefore_;
};

}  // namespace game

#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// Keeps the first user-interface canvas across room loads; later canvases' copies go.
class CanvasController : public engine::Component {
public:
    bool isPersistent = true;

    void onCreate() override;
    static void describe(engine::Fields<CanvasController>& f);
};

}  // namespace game

#pragma once
#include <functional>
#include <vector>

#include "engine/ui/UISelectable.h"

namespace engine {

// A push button: a click or a submit runs every handler in `onClick`, in order. A handler that
// throws is logged and the others still run.
class UIButton : public UISelectable {
public:
    std::vector<std::function<void()>> onClick;

    void submit() override { click(); }
    void click() override;

    static void describe(Fields<UIButton>& f);
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// Marks a scene object its author wants kept across room loads (when isPersistent is set).
class PersistentObject : public engine::Component {
public:
    bool isPersistent = false;

    void onCreate() override;
    static void describe(engine::Fields<PersistentObject>& f);
};

}  // namespace game

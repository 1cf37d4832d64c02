#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// How long the player has been playing since the game began (a new game or a loaded one): time
// in rooms, cut scenes and the death menu counts; the title and the pause and options menus do
// not. The ending's thank-you shows it.
class PlayClock : public engine::Component {
public:
    float secondsPlayed = 0;

    void restart() { secondsPlayed = 0; }
    // "7:05", or "1:02:09" past an hour.
    static std::string format(float seconds);

    void onFrame() override;
    static void describe(engine::Fields<PlayClock>& f);
};

}  // namespace game

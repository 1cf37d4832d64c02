/*
 * Adds up play time frame by frame and turns a number of seconds into clock text.
 */
#include "game/flow/PlayClock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"

namespace game {

std::string PlayClock::format(float seconds) {
    // Fractions are dropped, so 59.9 gives "0:59"; zero and negative times give "0:00".
    const long total = seconds > 0 ? std::lround(std::floor(seconds)) : 0;
    // 3729 s is 1 hour, 62 % 60 = 2 minutes and 9 seconds, giving "1:02:09".
    const long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char text[32];
    if (h > 0) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", h, m, s);
    else std::snprintf(text, sizeof text, "%ld:%02ld", m, s);
    return text;
}

void PlayClock::onFrame() {
    auto* gm = world().findFirst<GameManager>();
    if (!gm || !gm->hasStarted) return;
    // Only the states that stop the clock are listed, so any other, Transition included, keeps it
    // running.
    switch (gm->gameState) {
        case GameState::MainMenu:
        case GameState::PauseMenu:
        case GameState::OptionsMenu:
        case GameState::Menu: return;
        default: secondsPlayed += world().time.deltaTime;
    }
}

void PlayClock::describe(engine::Fields<PlayClock>& f) { f.field("secondsPlayed", &PlayClock::secondsPlayed); }

}  // namespace game

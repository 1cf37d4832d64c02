#pragma once

namespace game {

// Makes every script component of the game known to data files by its class name.
void registerGameComponents();

}  // namespace game

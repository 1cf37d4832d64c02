#pragma once

namespace game {

// Makes every script component of the game known to data files by its class name.
void registerGameComponents();

// One per folder, each in that folder's *Components.cpp.
void registerFlowComponents();
void registerRoomComponents();
void registerPlayerComponents();
void registerEnemyComponents();
void registerAttackComponents();
void registerHazardComponents();
void registerStateComponents();
void registerSceneryComponents();
void registerMenuComponents();

}  // namespace game

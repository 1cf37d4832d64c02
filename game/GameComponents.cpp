/*
 * Chains the nine folder registrations into one call; a new folder's function has to be added here
 * to run with them.
 */
#include "game/GameComponents.h"

namespace game {

void registerGameComponents() {
    registerFlowComponents();
    registerRoomComponents();
    registerPlayerComponents();
    registerEnemyComponents();
    registerAttackComponents();
    registerHazardComponents();
    registerStateComponents();
    registerSceneryComponents();
    registerMenuComponents();
}

}  // namespace game

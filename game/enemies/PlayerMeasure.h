#pragma once
#include "engine/core/FieldsFwd.h"
#include "engine/core/SceneObject.h"

namespace game {

// The measurement that balls, orbs and enemies take of the player each frame: both positions, the
// unit vector from the player towards the measurer, and the distance between them.
template <class T>
void measurePlayer(T& self, const engine::SceneObject& player) {
    engine::Vec3 me = self.object().position();
    engine::Vec3 them = player.position();
    self.myX = me.x;
    self.myY = me.y;
    self.playerX = them.x;
    self.playerY = them.y;
    self.vectorToPlayer = engine::Vec2(self.myX - self.playerX, self.myY - self.playerY).normalized();
    self.myVector = {self.myX, self.myY};
    self.playerVector = {self.playerX, self.playerY};
    self.dist = engine::Vec2::distance(self.myVector, self.playerVector);
}

// The fields of that measurement, after the kind's own, in the order the kinds declare them.
template <class T>
void describeMeasure(engine::Fields<T>& f) {
    f.field("rb2d", &T::rb2d)
        .field("player", &T::player)
        .field("myX", &T::myX)
        .field("myY", &T::myY)
        .field("playerX", &T::playerX)
        .field("playerY", &T::playerY)
        .field("vectorToPlayer", &T::vectorToPlayer)
        .field("myVector", &T::myVector)
        .field("newVector", &T::newVector)
        .field("playerVector", &T::playerVector)
        .field("dist", &T::dist);
}

}  // namespace game

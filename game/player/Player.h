#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "game/state/SaveRecords.h"

namespace engine {
class RigidBody;
class AudioSource;
class FixedJoystick;
}  // namespace engine

namespace game {

// The player controller: reads input while the game is in play, moves the body each physics step,
// faces left or right, attacks and rolls, and takes damage from whatever hurts on contact.
class Player : public engine::Component {
public:
    bool isPersistent = true;
    float speed = 4;
    float speedBase = 4;
    float hp = 100;
    float hpMax = 100;
    float dmg = 10;
    float baseCooldown = 0.3f;
    float cooldown = 0.2f;
    bool isHurt = false;
    bool isDead = false;
    bool untouchable = false;
    bool isRolling = false;
    float rollBaseCD = 0.5f;
    float rollCD = 0;
    float rollSpeed = 6;
    engine::TemplateRef playerAttack;
    engine::Ref<engine::FixedJoystick> fixedJoystick;  // null again once that joystick is gone
    engine::RigidBody* rb = nullptr;
    engine::Vec2 movement;
    std::vector<engine::AudioClip> audioRoll;
    std::vector<engine::AudioClip> audioHit;
    std::vector<engine::AudioClip> audioDeath;
    engine::AudioSource* a = nullptr;
    std::shared_ptr<Checkpoint> checkPoint;  // none until the first statue is touched
    bool isRespawning = false;  // alive again behind the cover, the old room still around it: untouchable, no door
    // Held still from a door's touch until the next room has set the player down (the cover's end):
    // no motion, no input acted on, no damage, no second door.
    bool passingDoor = false;
    // Seconds left of the grace after a respawn or a load: nothing hurts, and the sprite blinks.
    float graceLeft = 0;

    // The death menu's continue: back to the checkpoint, forgetting the rooms beyond it.
    void GetCheckpoint();
    // Loading a saved game: reload the checkpoint's room without a cover.
    void loadCheckPointCoroutine();
    // Death cleared and health restored together, so that a respawn can never be a death.
    void revive();
    // A door's touch: the body stops where it is and stays out of the world until `leaveDoor`.
    void enterDoor();
    void leaveDoor();

    // Coming back (a respawn, a load, a fresh start after a death) gives a moment to look round.
    void startGrace(float seconds = 1.5f);

    // The on-screen buttons on phones.
    void attack();
    void startRoll();
    // Reacts to health that has just been lowered.
    void Hit();
    engine::Sequence Roll();
    engine::Sequence HitTimer();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onCollisionEnter(engine::SceneObject& other) override;
    void onTriggerEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<Player>& f);

private:
    void face(float x);
    void runGrace(float dt);
    engine::Vec2 aroundCorner(float step) const;
    void forgetRoomsBeyond(const std::string& scene);
    void play(const std::vector<engine::AudioClip>& clips);
    bool inGame() const;
    bool canBeHurt() const { return !isDead && !isRespawning && !passingDoor && !isHurt && !untouchable && graceLeft <= 0; }
};

}  // namespace game

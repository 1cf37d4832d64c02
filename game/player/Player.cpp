#include "game/player/Player.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/FixedJoystick.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "game/attacks/Enemy3Projectile.h"
#include "game/attacks/Laser.h"
#include "game/attacks/LuminaryAttack.h"
#include "game/attacks/Spit.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Spikeball.h"
#include "game/flow/GameManager.h"
#include "game/player/HealthBar.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SetUpSingleton.h"
#include "game/state/Checkpoints.h"
#include "game/state/RoomNumber.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::Vec2;

void Player::onCreate() { SetUpSingleton<Player>(*this, isPersistent); }

void Player::onStart() { a = object().get<engine::AudioSource>(); }

bool Player::inGame() const {
    auto* gm = world().findFirst<GameManager>();
    return gm && gm->gameState == GameState::InGame;
}

void Player::face(float x) {
    if (x < 0) object().localScale = {-1, 1, 0};
    else if (x > 0) object().localScale = {1, 1, 0};
}

void Player::onFrame() {
    // Counted in every state, dead or alive, and even when the input step below fails, so a
    // cooldown started before a menu has run out after it.
    struct CountDown {
        Player& p;
        float dt;
        ~CountDown() {
            p.cooldown -= dt;
            p.rollCD -= dt;
        }
    } countDown{*this, world().time.deltaTime};
    if (graceLeft > 0 && inGame()) runGrace(world().time.deltaTime);
    if (inGame()) {
        if (auto* anim = object().getInChildren<engine::Animator>()) anim->setEnabled(true);
        if (passingDoor) {
            // Whatever freed the body meanwhile (a menu closing), a door's hold outlasts it.
            movement = {0, 0};
            if (rb) rb->setSimulated(false);
            return;
        }
        if (rb) rb->setSimulated(true);
        if (!isDead) {
            auto& input = world().requireService<engine::Input>();
            float h = input.getAxisRaw("Horizontal");
            movement = {h, input.getAxisRaw("Vertical")};
            auto* display = world().service<engine::Display>();
            if (display && display->isPhone()) {
                // A room rebuilds the joystick; until someone hands the new one over, use the one there is.
                if (!fixedJoystick) fixedJoystick = world().findFirst<engine::FixedJoystick>();
                if (!fixedJoystick) throw engine::MissingObject("the player's on-screen joystick");
                float jh = fixedJoystick->Horizontal(), jv = fixedJoystick->Vertical();
                char line[96];
                std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", jh, 0.0, jv);
                engine::log(line);
                if (jh < 0) { face(-1); movement.x = -1; }
                if (jh > 0) { face(1); movement.x = 1; }
                if (jv != 0) movement.y = jv > 0 ? 1.0f : -1.0f;
            } else {
                face(h);
                if (cooldown <= 0 && input.getButtonDown("Attack")) {
                    cooldown = baseCooldown;
                    if (!playerAttack.empty()) world().templates().instantiate(playerAttack, object());
                }
                if (rollCD <= 0 && input.getButtonDown("Roll")) {
                    isRolling = true;
                    rollCD = rollBaseCD;
                    start(Roll());
                }
            }
        }
    }
}

void Player::startGrace(float seconds) {
    graceLeft = seconds;
    runGrace(0);
}

// Blinks in tenths of a second from the grace's first frame; solid again at its end.
void Player::runGrace(float dt) {
    graceLeft -= dt;
    auto* sprite = object().getInChildren<engine::SpriteRenderer>();
    if (!sprite) return;
    const bool shown = graceLeft <= 0 || static_cast<int>(graceLeft * 10) % 2 == 1;
    sprite->color.a = shown ? 1.0f : 0.35f;
}

void Player::onPhysicsStep() {
    if (!rb) return;
    if (isDead || passingDoor) {
        rb->setVelocity({0, 0});  // no drag of its own: a shoved body would slide on for ever
        return;
    }
    const float step = speed * world().time.fixedDeltaTime;
    rb->movePosition(rb->position() + movement * step + aroundCorner(step));
}

// Pressing straight at a wall just beside an opening (a one-tile passage, a lock's gap) eases the
// player sideways into the opening instead of stopping it dead, as if the corners of its collider
// were rounded off. Only a near miss is eased: the opening must start within half a tile and lead on.
Vec2 Player::aroundCorner(float step) const {
    if ((movement.x != 0) == (movement.y != 0) || step <= 0) return {};
    auto* circle = object().get<engine::CircleCollider>();
    auto* walls = world().findFirst<engine::TileMapCollider>();
    if (!circle || !walls) return {};
    const Vec2 dir = movement.x != 0 ? Vec2{movement.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, movement.y > 0 ? 1.0f : -1.0f};
    const Vec2 side{dir.y, dir.x};
    const float r = circle->radius;
    const Vec2 centre = rb->position() + Vec2{circle->offset.x * object().localScale.x, circle->offset.y};
    const Vec2 ahead = dir * (r + 0.05f);
    // The circle at `at` could move on: nothing solid at its front, and for an opening to ease
    // into, nor a tile further on (a notch in a wall is no way through).
    auto clear = [&](Vec2 at, int tilesOn) {
        for (int further = 0; further <= tilesOn; ++further)
            for (float across : {-0.95f, 0.0f, 0.95f})
                if (walls->isSolidAt(at + ahead + dir * static_cast<float>(further) + side * (across * r))) return false;
        return true;
    };
    if (clear(centre, 0)) return {};
    for (float d = 0.05f; d <= 0.5f; d += 0.05f)
        for (float sign : {1.0f, -1.0f})
            if (clear(centre + side * (sign * d), 1)) return side * (sign * std::min(step, d));
    return {};
}

void Player::attack() {
    if (cooldown > 0) return;
    cooldown = baseCooldown;
    if (!playerAttack.empty()) world().templates().instantiate(playerAttack, object());
}

void Player::startRoll() {
    if (rollCD > 0) return;
    isRolling = true;
    rollCD = rollBaseCD;
    start(Roll());
}

void Player::play(const std::vector<engine::AudioClip>& clips) {
    auto* clip = world().random.pick(clips);
    if (!clip || !a) return;
    a->clip = *clip;
    a->play();
}

engine::Sequence Player::Roll() {
    play(audioRoll);
    speed = rollSpeed;
    co_await engine::waitSeconds(0.375);
    isRolling = false;
    speed = speedBase;
}

engine::Sequence Player::HitTimer() {
    co_await engine::waitSeconds(0.15);
    isHurt = false;
}

void Player::onCollisionEnter(engine::SceneObject& other) {
    if (!canBeHurt()) return;  // the dead take no hits
    // Each test stands alone: one body carrying two hurtful kinds hurts twice.
    if (auto* enemy = other.get<Enemy>(); enemy && enemy->damagePlayer && !enemy->dying && !isRolling) {
        hp -= enemy->contactDamage();
        enemy->Knockback();
        Hit();
    }
    if (auto* ball = other.get<Spikeball>(); ball && !isRolling) {
        hp -= ball->dmg;
        ball->Hit();
        Hit();
    }
    if (auto* spit = other.get<Spit>(); spit && spit->damagePlayer && !isRolling) {
        hp -= spit->dmg;
        Hit();
    }
    if (auto* shot = other.get<Enemy3Projectile>(); shot && shot->damagePlayer && !isRolling) {
        hp -= shot->dmg;
        Hit();
    }
}

void Player::onTriggerEnter(engine::SceneObject& other) {
    if (!canBeHurt()) return;
    if (auto* laser = other.get<Laser>(); laser && laser->damagePlayer && !isRolling) {
        hp -= laser->dmg;
        Hit();
    }
    // The boss's area has no flag of its own: it always hurts.
    if (auto* area = other.get<LuminaryAttack>(); area && !isRolling) {
        engine::log("enemy hit me");
        hp -= area->dmg;
        Hit();
    }
}

void Player::Hit() {
    if (hp < 0) hp = 0;  // a hit takes what health there is, never more
    play(audioHit);
    if (hp > 0) {
        isHurt = true;
        start(HitTimer());
    } else if (!isDead) {
        play(audioDeath);
        isDead = true;
        world().requireFirst<GameManager>().openMenu("Death_menu");
    }
    if (auto* bar = world().findFirst<HealthBar>()) bar->Hit();
}

void Player::GetCheckpoint() {
    if (!isDead) {
        engine::log("here");
        return;
    }
    // Alive and whole in one step, before any physics step can see a live body at 0 hp.
    revive();
    if (!checkPoint) {
        // Dead before any checkpoint: start again in the first room rather than lie dead for good.
        engine::log("here");
        start(restartFromFirstRoom(object()));
        return;
    }
    const std::string scene = checkPoint->psa.scene.value_or("");
    engine::log(scene);
    forgetRoomsBeyond(scene);
    start(LoadRoom(checkPoint, object(), world().requireFirst<SceneController>().object()));
}

void Player::revive() {
    isDead = false;
    hp = hpMax;
    passingDoor = false;  // a respawn or a load starts clear of any door
}

void Player::enterDoor() {
    passingDoor = true;
    movement = {0, 0};
    if (rb) {
        rb->setVelocity({0, 0});
        rb->setSimulated(false);
    }
}

void Player::leaveDoor() { passingDoor = false; }

// Rooms further along the chain than the checkpoint's are forgotten; numbers compare as integers.
void Player::forgetRoomsBeyond(const std::string& scene) {
    auto* memory = world().findFirst<SaveManager>();
    if (!memory) return;
    auto n = roomNumber(scene);
    if (!n) {
        engine::logError("the checkpoint's room '" + scene + "' has no room number; no room is forgotten");
        return;
    }
    std::vector<std::string> beyond;
    for (const auto& [id, room] : memory->rooms) {
        auto m = roomNumber(id);
        if (!m) engine::logError("the remembered room '" + id + "' has no room number; it is kept");
        else if (*m > *n) beyond.push_back(id);
    }
    for (const auto& id : beyond) memory->rooms.erase(id);
}

void Player::loadCheckPointCoroutine() {
    if (!checkPoint) throw engine::MissingObject("a checkpoint to load");
    start(LoadRoom(checkPoint, object(), world().requireFirst<SceneController>().object(), false));
}

void Player::describe(engine::Fields<Player>& f) {
    f.field("isPersistent", &Player::isPersistent)
        .field("speed", &Player::speed)
        .field("speedBase", &Player::speedBase)
        .field("hp", &Player::hp)
        .field("hpMax", &Player::hpMax)
        .field("dmg", &Player::dmg)
        .field("baseCooldown", &Player::baseCooldown)
        .field("cooldown", &Player::cooldown)
        .field("isHurt", &Player::isHurt)
        .field("isDead", &Player::isDead)
        .field("untouchable", &Player::untouchable)
        .field("isRolling", &Player::isRolling)
        .field("rollBaseCD", &Player::rollBaseCD)
        .field("rollCD", &Player::rollCD)
        .field("rollSpeed", &Player::rollSpeed)
        .field("playerAttack", &Player::playerAttack)
        .field("fixedJoystick", &Player::fixedJoystick)
        .field("rb", &Player::rb)
        .field("movement", &Player::movement)
        .field("audioRoll", &Player::audioRoll)
        .field("audioHit", &Player::audioHit)
        .field("audioDeath", &Player::audioDeath)
        .field("a", &Player::a);
}

}  // namespace game

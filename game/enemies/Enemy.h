#pragma once
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "game/state/EnemyType.h"

namespace engine {
class RigidBody;
class AudioSource;
}  // namespace engine

namespace game {

class Player;
class Enemy1Animator;

// Every enemy, miniboss, boss and corpse. The row of `enemyType` in the table of kinds picks the
// rule family; all tuning comes from the kind's template. A corpse is an Enemy of a corpse kind: no
// family matches it, so it only measures, takes hits and is knocked back.
class Enemy : public engine::Component {
public:
    enum class Charge { None, WindingUp, Charging, Reeling };

    // What a chasing enemy's frame reads and writes, first and together: a crowd of thousands
    // walks these every frame, and the rest of the enemy (templates, clips, shots) stays cold.
    bool isHit = false;
    bool isRunning = false;
    bool dash = false;
    bool shoot = false;
    Enemy_Type enemyType{};
    float isHitCD = 0.15f;
    float isHitTimer = 0;
    float attDist = 5;
    float speed = 4.5f;
    float evadeDist = 2;
    float dashTimer = 0;
    float dashCD = 0;
    float dashSpeed = 6;
    float dashRandCD = 10;
    float windUp = 0;
    float dist = 0;
    float myX = 0, myY = 0;
    float playerX = 0, playerY = 0;
    engine::Vec2 vectorToPlayer;  // from the player towards this enemy
    engine::Vec2 myVector;
    engine::Vec2 playerVector;
    engine::RigidBody* rb2d = nullptr;
    engine::Ref<Player> player;  // null once the player it measured is gone

private:
    Charge charge_ = Charge::None;  // runtime only: a rebuilt enemy starts chasing
    float chargeClock_ = 0;
    // A charge that runs into something reels from the enemy's next frame, so that whatever it hit
    // sees the charge whichever of the two hears of the contact first.
    bool chargeLanded_ = false;
    // The driver showing this enemy's hurt and brace on its sprite, while it is out of the frame's
    // walk, and what it showed: a change wakes it (see Enemy1Animator).
    friend class Enemy1Animator;
    Enemy1Animator* shownBy_ = nullptr;
    bool shownHit_ = false;
    bool shownBraced_ = false;

public:
    float shootTimer = 0;
    float shootCD = 0;
    float hp = 20;
    float knockback = 8;
    float deathTimer = 0.5f;  // times the frame time: the delay before a dead enemy is removed
    bool canDie = true;
    bool damagePlayer = true;
    bool isRolling = false;
    bool isEvading = false;
    bool dying = false;  // killed, its corpse made; the object goes a moment later, and no capture takes it
    float dmg = 10;
    float shootRandCD = 3;
    float shootSpeed = 6;
    float shootDelay = 1;
    int randPLimit = 3;
    int pBase = 3;
    float invertedDist = 0;
    float dir = 0;
    float maxDist = 10;
    engine::Vec2 newVector;
    engine::AudioSource* a = nullptr;
    engine::TemplateRef corpse;
    engine::TemplateRef myParticles;
    engine::TemplateRef projectile;
    std::vector<engine::AudioClip> audioAttack;
    std::vector<engine::AudioClip> audioHit;
    std::vector<engine::AudioClip> audioCollision;
    std::vector<engine::AudioClip> audioDeath;
    std::optional<engine::Vec2> home;  // where it stood on its first frame: rooms keep that out of a statue's reach

    // A chase-and-dash kind whose template sets `windUp` charges instead of dashing: it braces for
    // `windUp` seconds (tinted, standing, no knock-back moves it), then runs straight at where the
    // player stood for `chargeTime` seconds at `chargeSpeed` units a second, still unmoved by
    // knock-back, hurting `chargeDmg` on contact; then it reels for `recover` seconds, standing
    // open to the sword. Standing and swinging cannot hold it off; stepping or rolling aside can.
    float chargeSpeed = 0;
    float chargeTime = 0;
    float chargeDmg = 0;
    float recover = 0;
    Charge charge() const { return charge_; }
    // Knock-back does not move it while it braces or charges.
    bool braced() const { return charge_ == Charge::WindingUp || charge_ == Charge::Charging; }
    // What a touch costs the player now (read by the player's contact rule).
    float contactDamage() const { return charge_ == Charge::Charging ? chargeDmg : dmg; }

    void UpdateVariables();
    void AttackPlayer();
    void Idle() {}  // kept for the kinds' interface: nothing calls it and it does nothing
    void Hit();
    // A spike ball's hit on a rock golem: neither a roll nor canDie protects it.
    void EnemyRockHit();
    void Death();
    void Knockback();
    engine::Sequence Roll();
    // The hit points the enemy came with from its template (a boss's bar measures against it):
    // a rebuilt enemy keeps its template's figure, not the remembered one.
    float startingHp() const { return startingHp_; }

    void onCreate() override { startingHp_ = hp; }
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;
    void onCollisionEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<Enemy>& f);
    std::optional<engine::FieldProblem> fieldProblem() const;
    // A kind without a row, or whose row names no template, would vanish from a rebuilt room.
    void checkContent(engine::ContentCheck& check) const;

    // What a shooter may let out, whatever its template or save says: the largest shipped volley
    // is 3 + 3 shots, the shortest shipped cooldown 1.2 s. At these bounds 100 shooters (a save's
    // most) cost about twice as much a frame as 100 shipped ones; at 8 + 8 and 0.5 s, nine times.
    static constexpr int MaxVolley = 4;             // randPLimit and pBase each
    static constexpr float MinShotCooldown = 1.0f;  // seconds between volleys

private:
    void chase(float dt);
    void evade(float dt);
    void dashAt();
    void chargeAt(float dt);
    void aimedShot();
    void spray();
    void parentedVolley();
    void redrawShotCooldown();
    engine::SceneObject* copyShot();
    void takeHit(bool damaged);
    engine::RigidBody& body();
    void playHere(const std::vector<engine::AudioClip>& clips);
    void playOnSource(const std::vector<engine::AudioClip>& clips);
    void showChanges();
    void wakeShown();
    float startingHp_ = 0;
    engine::Vec2 chargeDir_;
};

}  // namespace game

#include "game/enemies/Enemy.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/attacks/Enemy3Projectile.h"
#include "game/attacks/LiveShots.h"
#include "game/enemies/Enemy1Animator.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/enemies/Spikeball.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"

namespace game {

using R = EnemyRules;

void Enemy::onStart() {
    a = object().get<engine::AudioSource>();
    rb2d = object().get<engine::RigidBody>();
    player = world().findFirst<Player>();
    home = object().position().xy();
}

void Enemy::onFrame() {
    // The hit window closes at any distance, even when measuring or acting fails this frame.
    struct HitWindow {
        Enemy& e;
        float dt;
        ~HitWindow() {
            if (e.isHit) {
                e.isHitTimer += dt;
                if (e.isHitTimer >= e.isHitCD) {
                    e.isHit = false;
                    e.isHitTimer = 0;
                }
            }
            e.showChanges();
        }
    } window{*this, world().time.deltaTime};

    UpdateVariables();
    if (dist <= attDist) {
        AttackPlayer();
        isRunning = true;
    } else {
        isRunning = false;
    }
}

// The sprite's driver left the frame's walk while what it shows stays the same: wake it when the
// hurt or the brace changed.
void Enemy::showChanges() {
    if (shownBy_ && (isHit != shownHit_ || braced() != shownBraced_)) wakeShown();
}

void Enemy::wakeShown() {
    if (auto* driver = std::exchange(shownBy_, nullptr)) driver->wake();
}

// Out of the frame's walk, the enemy can no longer tell its driver of changes.
void Enemy::onDisable() { wakeShown(); }

void Enemy::onDestroy() {
    if (auto* driver = std::exchange(shownBy_, nullptr)) driver->enemyGone();
}

void Enemy::UpdateVariables() {
    if (!player) throw engine::MissingObject("the player");
    measurePlayer(*this, player->object());
}

engine::RigidBody& Enemy::body() {
    if (!rb2d) throw engine::MissingObject("the rigid body of '" + object().name + "'");
    return *rb2d;
}

void Enemy::AttackPlayer() {
    auto* gm = world().findFirst<GameManager>();
    bool inGame = gm && gm->gameState == GameState::InGame;
    if (!inGame && !(player && player->isDead)) {
        body().setSimulated(false);
        return;
    }
    if (!body().simulated()) body().setSimulated(true);

    float dt = world().time.deltaTime;
    switch (rulesOf(enemyType)) {
    case R::ChaseAndDash:
        if (windUp > 0) {
            chargeAt(dt);
            break;
        }
        chase(dt);
        if (dash) dashTimer += dt;
        if (dashTimer >= dashCD) {
            playHere(audioAttack);
            dashAt();
        }
        break;
    case R::EvadeAndAim:
        evade(dt);
        if (shoot) shootTimer += dt;
        if (shootTimer > shootCD) aimedShot();
        break;
    case R::EvadeAndSpray:
        evade(dt);
        if (shoot) shootTimer += dt;
        if (shootTimer > shootCD) spray();
        break;
    case R::Collector:
        if (dash) dashTimer += dt;
        if (dashTimer >= dashCD) dashAt();
        evade(dt);
        if (shoot) shootTimer += dt;
        if (shootTimer > shootCD) {
            playHere(audioAttack);
            parentedVolley();
        }
        break;
    case R::Boss:
        chase(dt);
        if (dash) dashTimer += dt;
        if (dashTimer >= dashCD && dist < evadeDist) {
            isRolling = true;
            dashAt();
            start(Roll());
        }
        if (isEvading) evade(dt);
        if (shoot) shootTimer += dt;
        if (shootTimer > shootCD && dist < evadeDist) {
            playHere(audioAttack);
            parentedVolley();
        }
        break;
    case R::Corpse:
        break;  // as do kind 0 and values without a row
    }
}

void Enemy::chase(float dt) { body().addImpulse(-vectorToPlayer * speed * dt); }

void Enemy::evade(float dt) {
    if (dist <= evadeDist) body().addImpulse(vectorToPlayer * speed * dt);
}

void Enemy::dashAt() {
    body().addImpulse(-vectorToPlayer * dashSpeed);
    dashCD = world().random.range(0.0f, dashRandCD);
    dashTimer = 0;
}

void Enemy::chargeAt(float dt) {
    if (std::exchange(chargeLanded_, false) && charge_ == Charge::Charging) {
        charge_ = Charge::Reeling;
        chargeClock_ = 0;
    }
    chargeClock_ += dt;
    switch (charge_) {
    case Charge::None:
        chase(dt);
        if (dash) dashTimer += dt;
        if (dashTimer >= dashCD) {
            charge_ = Charge::WindingUp;
            chargeClock_ = 0;
            dashCD = world().random.range(0.0f, dashRandCD);
            dashTimer = 0;
        }
        break;
    case Charge::WindingUp:
        body().setVelocity({0, 0});
        if (chargeClock_ >= windUp) {
            playHere(audioAttack);
            chargeDir_ = -vectorToPlayer;  // where the player stands as the wind-up ends
            charge_ = Charge::Charging;
            chargeClock_ = 0;
        }
        break;
    case Charge::Charging:
        body().setVelocity(chargeDir_ * chargeSpeed);
        if (chargeClock_ >= chargeTime) {
            charge_ = Charge::Reeling;
            chargeClock_ = 0;
        }
        break;
    case Charge::Reeling:
        if (chargeClock_ >= recover) {
            charge_ = Charge::None;
            chargeClock_ = 0;
        }
        break;
    }
}

void Enemy::redrawShotCooldown() {
    shootCD = std::max(MinShotCooldown, world().random.range(shootDelay, shootRandCD));
    shootTimer = 0;
}

namespace {
// Each part kept within the bound, its sign kept: a negative part still takes from the other.
int volleyPart(int n) { return std::clamp(n, -Enemy::MaxVolley, Enemy::MaxVolley); }
}  // namespace

engine::SceneObject* Enemy::copyShot() {
    if (projectile.empty()) return nullptr;
    try {
        auto& shot = world().templates().instantiate(projectile, object().position());
        LiveShots::of(world()).add(world(), shot);
        return &shot;
    } catch (...) {
        redrawShotCooldown();  // a broken shot template is reported once a cooldown, not every frame
        throw;
    }
}

void Enemy::aimedShot() {
    playOnSource(audioAttack);
    engine::RigidBody* shot = nullptr;
    auto* copy = copyShot();
    if (copy) shot = copy->get<engine::RigidBody>();
    if (shot) shot->addImpulse(-vectorToPlayer * shootSpeed);
    redrawShotCooldown();
    if (copy && !shot) throw engine::MissingObject("the rigid body of '" + projectile.path + "'");
}

void Enemy::spray() {
    playOnSource(audioAttack);
    for (int i = 0; i < volleyPart(randPLimit) + volleyPart(pBase) && !projectile.empty(); ++i) {
        auto* copy = copyShot();
        copy->setRotation(static_cast<float>(world().random.range(0, 360)));
        // The shot launches itself before its first frame, at the speed set here.
        if (auto* shot = copy->get<Enemy3Projectile>()) shot->shootSpeed = shootSpeed;
    }
    redrawShotCooldown();
}

void Enemy::parentedVolley() {
    // A new size is drawn at every test, and the cooldown after every copy: a volley whose very
    // first test fails leaves the cooldown as it was, so the attempt repeats next frame.
    for (int i = 0; i < world().random.range(0, volleyPart(randPLimit)) + volleyPart(pBase); ++i) {
        if (auto* copy = copyShot()) copy->setParent(&object());  // rides along with its shooter
        redrawShotCooldown();
    }
}

engine::Sequence Enemy::Roll() {
    co_await engine::waitSeconds(0.375);
    isRolling = false;
}

void Enemy::Hit() {
    if (isRolling) return;
    takeHit(canDie);
}

void Enemy::EnemyRockHit() { takeHit(true); }

void Enemy::takeHit(bool damaged) {
    if (dying) return;  // dead already: two blows in its last frame make one death, one corpse
    if (!player) player = world().findFirst<Player>();  // struck before its first frame
    if (!player) throw engine::MissingObject("the player");
    a = object().get<engine::AudioSource>();
    playOnSource(audioHit);
    isHit = true;  // the window keeps its timer: a second hit inside it does not lengthen it
    showChanges();  // shown this frame if the sprite's driver has not had its turn yet
    if (damaged) {
        hp -= player->dmg;  // the player's attack damage, whatever struck
        if (hp <= 0) Death();
    }
    UpdateVariables();
    Knockback();
}

void Enemy::Death() {
    dying = true;
    playHere(audioDeath);
    // Scheduled first, so a broken corpse or effect template cannot leave the enemy alive.
    world().destroy(object(), deathTimer * world().time.deltaTime);
    // Where it is, not where it was last measured: one killed before its first frame has never
    // been measured at all.
    const engine::Vec3 p = object().position();
    engine::Vec3 at{p.x, p.y, 0};
    if (!corpse.empty()) world().templates().instantiate(corpse, at);
    if (!myParticles.empty()) world().templates().instantiate(myParticles, at);
}

void Enemy::Knockback() {
    if (braced()) return;
    body().addImpulse(vectorToPlayer * knockback);
}

void Enemy::onCollisionEnter(engine::SceneObject& other) {
    if (dying) return;  // what runs into it in the moment before it goes finds nothing there
    playHere(audioCollision);
    // A charge ends at whatever it runs into, the player or a wall, and it reels there.
    if (charge_ == Charge::Charging) chargeLanded_ = true;
    bool spikeball = other.get<Spikeball>() != nullptr;
    // Both apply to a rock golem that can die: it takes the damage twice.
    if (spikeball && canDie) Hit();
    if (spikeball && hasTrait(enemyType, EnemyTrait::SpikeBallsOnly)) EnemyRockHit();
}

void Enemy::playHere(const std::vector<engine::AudioClip>& clips) {
    auto* clip = world().random.pick(clips);
    if (!clip) return;
    if (a) a->clip = *clip;
    engine::playClipAtPoint(world(), *clip, object().position());
}

void Enemy::playOnSource(const std::vector<engine::AudioClip>& clips) {
    auto* clip = world().random.pick(clips);
    if (!clip) return;
    if (!a) {
        // Without a source of its own the sound is still heard where the enemy stands.
        engine::playClipAtPoint(world(), *clip, object().position());
        return;
    }
    a->clip = *clip;
    a->play();
}

std::optional<engine::FieldProblem> Enemy::fieldProblem() const {
    using engine::outsideBounds;
    return engine::firstProblem({outsideBounds("randPLimit", randPLimit, 0, MaxVolley), outsideBounds("pBase", pBase, 0, MaxVolley),
                                 outsideBounds("shootDelay", shootDelay, MinShotCooldown, 1e6),
                                 outsideBounds("shootRandCD", shootRandCD, MinShotCooldown, 1e6)});
}

void Enemy::checkContent(engine::ContentCheck& check) const {
    const auto* kind = enemyKind(enemyType);
    if (!kind)
        check.problem("enemyType", "kind " + std::to_string(static_cast<int>(enemyType)) +
                                       " has no row in the enemy kinds (game/state/EnemyType.h)");
    else if (!*kind->templatePath)
        check.problem("enemyType", std::string(kind->name) + " has no template in its row (game/state/EnemyType.h), "
                                   "so a room rebuilt from memory would lose it");
}

void Enemy::describe(engine::Fields<Enemy>& f) {
    f.field("hp", &Enemy::hp)
        .field("knockback", &Enemy::knockback)
        .field("deathTimer", &Enemy::deathTimer)
        .field("speed", &Enemy::speed)
        .field("enemyType", &Enemy::enemyType)
        .field("evadeDist", &Enemy::evadeDist)
        .field("canDie", &Enemy::canDie)
        .field("attDist", &Enemy::attDist)
        .field("damagePlayer", &Enemy::damagePlayer)
        .field("dmg", &Enemy::dmg)
        .field("dash", &Enemy::dash)
        .field("dashRandCD", &Enemy::dashRandCD)
        .field("dashCD", &Enemy::dashCD)
        .field("dashSpeed", &Enemy::dashSpeed)
        .field("dashTimer", &Enemy::dashTimer)
        .field("shoot", &Enemy::shoot)
        .field("shootRandCD", &Enemy::shootRandCD)
        .field("shootCD", &Enemy::shootCD)
        .field("shootSpeed", &Enemy::shootSpeed)
        .field("shootTimer", &Enemy::shootTimer)
        .field("shootDelay", &Enemy::shootDelay)
        .field("corpse", &Enemy::corpse)
        .field("myParticles", &Enemy::myParticles)
        .field("projectile", &Enemy::projectile)
        .field("randPLimit", &Enemy::randPLimit)
        .field("pBase", &Enemy::pBase)
        .field("isRolling", &Enemy::isRolling)
        .field("isRunning", &Enemy::isRunning)
        .field("isEvading", &Enemy::isEvading)
        .field("isHit", &Enemy::isHit)
        .field("isHitCD", &Enemy::isHitCD)
        .field("isHitTimer", &Enemy::isHitTimer);
    describeMeasure(f);
    f.field("windUp", &Enemy::windUp)
        .field("chargeSpeed", &Enemy::chargeSpeed)
        .field("chargeTime", &Enemy::chargeTime)
        .field("chargeDmg", &Enemy::chargeDmg)
        .field("recover", &Enemy::recover);
    f.field("invertedDist", &Enemy::invertedDist)
        .field("dir", &Enemy::dir)
        .field("maxDist", &Enemy::maxDist)
        .field("audioAttack", &Enemy::audioAttack)
        .field("audioHit", &Enemy::audioHit)
        .field("audioCollision", &Enemy::audioCollision)
        .field("audioDeath", &Enemy::audioDeath)
        .field("a", &Enemy::a);
}

}  // namespace game

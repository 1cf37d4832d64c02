// A touch that lasts hurts once, whatever the player does meanwhile: turning round, pausing.
// Every hazard the shipped templates hold is tried, found by what it carries, not by a list.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "game/attacks/Enemy3Projectile.h"
#include "game/attacks/Laser.h"
#include "game/attacks/LaserIndicator.h"
#include "game/attacks/LuminaryAttack.h"
#include "game/attacks/Spit.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Spikeball.h"
#include "game/player/Player.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

// What a touch of this object costs the player, by the components the player's contacts read; 0
// for anything that does not hurt.
float hurtOf(const SceneObject& o) {
    if (auto* e = o.get<Enemy>(); e && e->damagePlayer) return e->dmg;
    if (auto* s = o.get<Spikeball>()) return s->dmg;
    if (auto* s = o.get<Spit>(); s && s->damagePlayer) return s->dmg;
    if (auto* s = o.get<Enemy3Projectile>(); s && s->damagePlayer) return s->dmg;
    if (auto* l = o.get<Laser>(); l && l->damagePlayer) return l->dmg;
    if (auto* a = o.get<LuminaryAttack>()) return a->dmg;
    return 0;
}

struct Hazard {
    std::string path;
    float dmg;
};

// Every template under Prefabs/, built once far from anything, kept when it can hurt.
std::vector<Hazard> shippedHazards() {
    game::registerGameComponents();
    engine::Headless scratch;
    scratch.world.templates().setContentRoot(DEEPCAVE_CONTENT_DIR);
    const std::filesystem::path root = std::filesystem::path(DEEPCAVE_CONTENT_DIR) / "Prefabs";
    std::vector<Hazard> found;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "Prefabs/" + entry.path().lexically_relative(root).replace_extension().generic_string();
        auto& o = scratch.world.templates().instantiate(path, Vec3{1000, 1000, 0});
        if (float dmg = hurtOf(o); dmg > 0) found.push_back({path, dmg});
    }
    return found;
}

// The shipped game in play in the first room, the player unable to walk (so that only its facing
// changes) and the hazard laid on it, held where it is.
struct Touch {
    testing_support::ShippedGame g;
    Player* player = nullptr;

    explicit Touch(const Hazard& hazard) {
        g.startPlaying();
        player = &g.player().require<Player>();
        player->speed = player->speedBase = 0;
        auto& o = g.h.world.templates().instantiate(hazard.path, g.player().position() + Vec3{0, -0.2f, 0});
        if (auto* body = o.get<RigidBody>()) body->bodyType = BodyType::Kinematic;
        if (auto* e = o.get<Enemy>()) e->attDist = -1;  // never acts, never moves
        // The boss's area carries a laser warning whose laser, 1.5 s on, is a touch of its own.
        for (auto* warning : o.getAllInChildren<LaserIndicator>()) g.h.world.destroy(warning->object());
        ObjectRef ref = &o;  // a spit breaks at its first touch
        g.h.step();
        if (auto* l = ref ? ref->get<Laser>() : nullptr) l->speed = 0;
        g.h.step(10);
    }
};

}  // namespace

TEST(LastingTouch, EveryHazardOfTheTemplatesHurtsOnceWhileThePlayerTurnsAndPauses) {
    const auto hazards = shippedHazards();
    std::vector<std::string> names;
    for (auto& h : hazards) names.push_back(h.path);
    // The kinds the player's contacts know, each found in the templates: enemies, spike ball,
    // spit, shot, laser, the boss's area.
    for (const char* kind : {"Prefabs/Enemy1", "Prefabs/Spikeball", "Prefabs/Spit", "Prefabs/Enemy Projectile",
                             "Prefabs/Laser", "Prefabs/Luminary Attack", "Prefabs/Luminary"})
        EXPECT_NE(std::find(names.begin(), names.end(), kind), names.end()) << kind;

    for (const Hazard& hazard : hazards) {
        SCOPED_TRACE(hazard.path);
        Touch t(hazard);
        EXPECT_FLOAT_EQ(t.player->hp, 100 - hazard.dmg) << "touched once";
        // Left, right, left... a quarter second apart, well past the 0.15 s hurt window each time.
        for (int i = 0; i < 8; ++i) {
            t.g.press(i % 2 ? "Right" : "Left");
            t.g.h.step(14);
        }
        EXPECT_EQ(t.g.player().localScale.x, 1) << "it did turn";
        // A pause and back: the frozen body is not a new touch either.
        t.g.press("Escape");
        t.g.h.step(20);
        ASSERT_EQ(t.g.state(), GameState::PauseMenu);
        t.g.press("Escape");
        t.g.h.step(20);
        ASSERT_EQ(t.g.state(), GameState::InGame);
        EXPECT_FLOAT_EQ(t.player->hp, 100 - hazard.dmg) << "a lasting touch costs one hit";
    }
}

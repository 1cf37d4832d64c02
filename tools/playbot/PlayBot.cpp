// The play bot: plays the real game, headless, from the title to the boss's death as a plain
// player would (walk round walls to the next door, cut down whatever comes close, kill the key
// carriers before a lock, touch the statues, continue after a death; it loses its first boss fight
// on purpose, standing by the boss without a swing, so the route holds a death and a continue at
// the last statue), and writes every key and click it gave as an input script. The end-to-end
// playthrough replays that script with the game binary, so after the rooms change, run this again
// and commit the new script:
//
//   playbot --out tests/e2e/playthrough.txt [--frames N] [--seed S]
//
// Exits 0 when the boss died within the frames, 1 otherwise.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Runner.h"
#include "engine/render/TileMap.h"
#include "engine/ui/PointerClick.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "engine/platform/Display.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKeyHolder.h"
#include "game/enemies/Spikeball.h"
#include "game/hazards/EnemyLock.h"
#include "game/hazards/Rock.h"
#include "game/hazards/Stalagmite.h"
#include "game/player/HealthDropper.h"
#include "game/flow/GameManager.h"
#include "game/hazards/CheckPointController.h"
#include "game/player/Player.h"
#include "game/state/Door.h"
#include "tools/ScratchFolder.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::World;
using game::GameState;

bool isBoss(const game::Enemy& e) { return game::rulesOf(e.enemyType) == game::EnemyRules::Boss; }

int roomNumber(const std::string& scene) { return scene.size() > 5 ? std::atoi(scene.c_str() + 5) : 0; }

class Bot {
public:
    std::ostringstream script;
    bool bossDead = false;
    int deaths = 0;

    void frame(World& w) {
        const long long f = w.time.frameCount + 1;  // the frame the input is for
        auto* gm = w.findFirst<game::GameManager>();
        auto* player = w.findFirst<game::Player>();
        if (!gm || !player) return;
        if (w.scenes().activeName() != lastScene_ || f % 600 == 0) {
            lastScene_ = w.scenes().activeName();
            const auto at = player->object().position();
            std::fprintf(stderr, "playbot: frame %lld, %s, state %d, at (%.1f, %.1f), hp %.0f\n", f, lastScene_.c_str(),
                         static_cast<int>(gm->gameState), at.x, at.y, player->hp);
        }
        if (w.scenes().activeName() == "Room 9" && bossWasHere_ && !w.find("Luminary")) bossDead = true;
        if (w.find("Luminary")) bossWasHere_ = true;
        switch (gm->gameState) {
            case GameState::MainMenu: hold(w, f, {}); click(w, f, "Start Game"); return;
            case GameState::DeathMenu:
                hold(w, f, {});
                if (click(w, f, "Continue")) ++deaths, bossWasHere_ = false;
                return;
            case GameState::InGame: break;
            default: hold(w, f, {}); return;
        }
        play(w, f, *player);
    }

private:
    std::set<std::string> held_;
    long long nextClick_ = 0, nextSwing_ = 0;
    bool bossWasHere_ = false;
    std::string lastScene_;
    std::string facingKey_ = "Right";

    void hold(World& w, long long f, std::set<std::string> keys) {
        auto& in = w.requireService<engine::Input>();
        for (auto& k : held_)
            if (!keys.contains(k)) in.keyUp(k), script << f << " release " << k << "\n";
        for (auto& k : keys)
            if (!held_.contains(k)) in.keyDown(k), script << f << " hold " << k << "\n";
        held_ = std::move(keys);
    }
    bool click(World& w, long long f, const std::string& name) {
        if (f < nextClick_) return false;
        nextClick_ = f + 5;
        // A click a fading menu does not take yet changes nothing, so only the taken ones are kept.
        if (engine::ui::click(w, name) != engine::ui::ClickResult::Handled) return false;
        script << f << " click " << name << "\n";
        return true;
    }

    // ---- the room as a grid of tiles the player can stand on
    struct Grid {
        engine::TileMap* map = nullptr;
        engine::TileMapCollider* walls = nullptr;
        int w = 0, h = 0;
        std::vector<char> blocked;
        bool free(int c, int r) const { return c >= 0 && r >= 0 && c < w && r < h && !blocked[r * w + c]; }
    };

    Grid grid(World& w) {
        Grid g;
        SceneObject* tm = w.find("Tilemap");
        if (!tm) return g;
        g.map = tm->get<engine::TileMap>();
        g.walls = tm->get<engine::TileMapCollider>();
        const auto& data = g.map->data();
        g.w = data.width, g.h = data.height;
        g.blocked.assign(static_cast<std::size_t>(g.w * g.h), 0);
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c) g.blocked[r * g.w + c] = g.walls->isSolidAt(g.map->cellCenter(c, r));
        // Things that stand in the way; locks until they open.
        auto block = [&](const SceneObject& o) {
            int c, r;
            g.map->cellAt(o.position().xy(), c, r);
            if (c >= 0 && r >= 0 && c < g.w && r < g.h) g.blocked[r * g.w + c] = 1;
        };
        for (auto* o : w.findAll<game::EnemyLock>()) block(o->object());
        for (auto* o : w.findAll<game::Rock>()) block(o->object());
        for (auto* o : w.findAll<game::Stalagmite>()) block(o->object());
        for (auto* o : w.findAll<game::HealthDropper>()) block(o->object());
        for (auto* o : w.findAll<game::Spikeball>()) block(o->object());
        // A statue already taken is only in the way (one not yet taken is where the bot goes).
        for (auto* cp : w.findAll<game::CheckPointController>())
            if (cp->isUsed && cp->object().parent()) block(*cp->object().parent());
        return g;
    }

    // The next point to walk to on the shortest way from `from` to `to` over free tiles.
    static Vec2 stepTowards(const Grid& g, Vec2 from, Vec2 to) {
        int c0, r0, c1, r1;
        g.map->cellAt(from, c0, r0);
        g.map->cellAt(to, c1, r1);
        std::vector<int> prev(static_cast<std::size_t>(g.w * g.h), -1);
        std::deque<int> todo{r1 * g.w + c1};  // from the goal, so each cell knows its way on
        if (c1 < 0 || r1 < 0 || c1 >= g.w || r1 >= g.h) return to;
        prev[todo.front()] = todo.front();
        const std::array<std::pair<int, int>, 4> dirs{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        while (!todo.empty()) {
            int i = todo.front();
            todo.pop_front();
            if (i == r0 * g.w + c0) break;
            for (auto [dc, dr] : dirs) {
                int c = i % g.w + dc, r = i / g.w + dr;
                if (!g.free(c, r) && !(c == c0 && r == r0)) continue;
                int j = r * g.w + c;
                if (prev[j] >= 0) continue;
                prev[j] = i;
                todo.push_back(j);
            }
        }
        if (c0 < 0 || r0 < 0 || c0 >= g.w || r0 >= g.h || prev[r0 * g.w + c0] < 0) return to;
        int next = prev[r0 * g.w + c0];
        if (next == r1 * g.w + c1) return to;
        return g.map->cellCenter(next % g.w, next / g.w);
    }

    void walk(World& w, long long f, Vec2 at, Vec2 to, std::set<std::string> extra = {}) {
        std::set<std::string> keys = std::move(extra);
        if (to.x - at.x > 0.08f) keys.insert("Right");
        if (to.x - at.x < -0.08f) keys.insert("Left");
        if (to.y - at.y > 0.08f) keys.insert("Up");
        if (to.y - at.y < -0.08f) keys.insert("Down");
        hold(w, f, std::move(keys));
    }

    // ---- what to do next
    void play(World& w, long long f, game::Player& p) {
        const Vec2 at = p.object().position().xy();
        const std::string scene = w.scenes().activeName();
        Grid g = grid(w);
        if (!g.map) return hold(w, f, {});

        // The nearest enemy the sword can hurt, and whether anything must die before the way on.
        game::Enemy* nearest = nullptr;
        game::Enemy* mustDie = nullptr;
        for (auto* e : w.findAll<game::Enemy>()) {
            if (game::isCorpse(e->enemyType) || e->object().destroyPending()) continue;
            if (game::hasTrait(e->enemyType, game::EnemyTrait::SpikeBallsOnly)) continue;
            const float d = Vec2::distance(e->object().position().xy(), at);
            if (!nearest || d < Vec2::distance(nearest->object().position().xy(), at)) nearest = e;
            const bool key = e->object().getInChildren<game::EnemyKeyHolder>() != nullptr ||
                             game::hasTrait(e->enemyType, game::EnemyTrait::OwnKey) || isBoss(*e);
            if (key && (!mustDie || d < Vec2::distance(mustDie->object().position().xy(), at))) mustDie = e;
        }

        // Close enough to swing at: face it and cut. The first time at the boss it does not (the route
        // must die once): it stays by the boss and is struck down.
        const bool learning = nearest && isBoss(*nearest) && deaths == 0;
        if (nearest && !learning) {
            const Vec2 e = nearest->object().position().xy();
            const float reach = isBoss(*nearest) ? 2.0f : 1.3f;
            if (std::abs(e.x - at.x) < reach && std::abs(e.y - at.y) < 0.9f) {
                const std::string side = e.x < at.x ? "Left" : "Right";
                if (f >= nextSwing_ && facingKey_ == side) {
                    hold(w, f, {"J"});
                    nextSwing_ = f + 20;
                } else if (facingKey_ != side) {
                    hold(w, f, {side});  // one frame of walking turns the player round
                    facingKey_ = side;
                } else {
                    hold(w, f, {});
                }
                return;
            }
        }
        if (nearest) {
            const Vec2 e = nearest->object().position().xy();
            // Line up with it when it is near, rather than walking into it.
            if (Vec2::distance(e, at) < 2.5f || nearest == mustDie) {
                const float side = e.x < at.x ? 1.0f : -1.0f;
                Vec2 spot{e.x + side * (isBoss(*nearest) ? 1.8f : 1.0f), e.y};
                if (!g.walls->isSolidAt(spot) || nearest == mustDie) {
                    goTo(w, f, g, at, nearest == mustDie || Vec2::distance(e, at) < 2.5f ? spot : e);
                    return;
                }
            }
        }

        // The key carriers (and the boss) before anything else, then the statues (they keep the
        // progress), then the door to the next room.
        if (mustDie) {
            const Vec2 e = mustDie->object().position().xy();
            return goTo(w, f, g, at, {e.x + (e.x < at.x ? 1.0f : -1.0f), e.y});
        }
        for (auto* cp : w.findAll<game::CheckPointController>())
            if (!cp->isUsed) return goTo(w, f, g, at, cp->object().position().xy());
        for (auto* d : w.findAll<game::Door>())
            if (roomNumber(d->goToScene) > roomNumber(scene)) return goTo(w, f, g, at, d->object().position().xy());
        hold(w, f, {});
    }

    void goTo(World& w, long long f, const Grid& g, Vec2 at, Vec2 to) {
        Vec2 next = stepTowards(g, at, to);
        if (next.x - at.x > 0.08f) facingKey_ = "Right";
        if (next.x - at.x < -0.08f) facingKey_ = "Left";
        walk(w, f, at, next);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "playthrough.txt";
    long long frames = 30000;
    std::uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--out") out = argv[i + 1];
        else if (a == "--frames") frames = std::atoll(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<std::uint32_t>(std::atoll(argv[i + 1]));
    }
    // A data folder of this run's own: bots run side by side must not share (and delete) a save.
    std::optional<tools::ScratchFolder> data;
    try {
        data.emplace("deepcave-playbot");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playbot: %s\n", e.what());
        return 2;
    }

    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::RunOptions run;
    run.headless = true;
    run.frames = static_cast<int>(frames);
    run.seed = seed;
    run.dataDir = data->path();
    Bot bot;
    long long doneAt = -1;
    {
        engine::Runner runner(run);
        runner.setSetup(game::setUpCollisionLayers);
        runner.setFrameHook([&](World& w) {
            bot.frame(w);
            if (bot.bossDead && doneAt < 0) {
                doneAt = w.time.frameCount;
                w.requireService<engine::Display>().quit();
            }
        });
        runner.run("Room 1");
    }
    std::ofstream(out) << "# The play bot's way from the title to the boss's death (tools/playbot/PlayBot.cpp, seed "
                       << seed << "): replay it with --headless --seed " << seed << ".\n"
                       << bot.script.str();
    std::printf("playbot: %s after %lld frames, %d deaths; script in %s\n", doneAt >= 0 ? "the boss died" : "no win",
                doneAt, bot.deaths, out.string().c_str());
    return doneAt >= 0 ? 0 : 1;
}

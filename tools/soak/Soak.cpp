// The soak run: the real game, headless, played for many frames by a seeded random player that
// walks, attacks, rolls, takes doors, takes checkpoints, dies and continues, and goes back to the
// title screen to load the saved game or start a new one. After every frame it checks that the
// world still holds together and that nothing went to the error log; memory must stay flat.
//
//   soak [--frames N] [--seed S] [--content DIR] [--data-dir DIR] [--max-growth-kib K]
//
// Prints what it did and every problem, one a line; exits 0 when there was none.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/platform/Runner.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIGroup.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/hazards/CheckPointController.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/SceneController.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/Door.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveManager.h"

namespace {

using engine::Vec3;
using engine::World;
using game::GameState;

struct Options {
    long long frames = 100000;
    std::uint32_t seed = 1;
    std::filesystem::path content, dataDir;
    long long maxGrowthKiB = 2048;  // negative: not checked
};

long long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

// Every component of a kind, active or not, so a stray inactive copy is counted too.
template <class T>
int countAll(const World& w) {
    int n = 0;
    for (auto* c : w.allComponents())
        if (c && dynamic_cast<T*>(c)) ++n;
    return n;
}

template <class T>
T* firstOfAll(const World& w) {
    for (auto* c : w.allComponents())
        if (auto* t = c ? dynamic_cast<T*>(c) : nullptr) return t;
    return nullptr;
}

class RandomPlayer {
public:
    explicit RandomPlayer(const Options& o) : options_(o), rng_(o.seed) {}

    long long doors = 0, deaths = 0, saves = 0, loads = 0, newGames = 0;
    long long rssAtTenth = -1, rssAtEnd = -1;
    long long problemCount = 0;
    std::vector<std::string> problems;  // the first few; a broken run must not grow without end

    void frame(World& w, engine::LogCapture& log) {
        const long long f = w.time.frameCount;
        for (auto& line : log.errors()) problem(f, "error line: " + line);
        saves += log.count("saving");
        log.clear();
        checkWorld(w, f);
        act(w, f);
        if (f == options_.frames / 10) rssAtTenth = residentKiB();
        if (f >= options_.frames) rssAtEnd = residentKiB();
    }

private:
    // What the player is up to; each goal has a frame by which it must have happened.
    enum class Goal { Title, Wander, Door, Checkpoint, Dead, ToMainMenu, AtMainMenu, Settle };

    const Options& options_;
    std::mt19937 rng_;
    Goal goal_ = Goal::Title;
    long long deadline_ = 600, nextChange_ = 0, nextClick_ = 0;
    std::string expectScene_, clickOnMenu_, titleChoice_;
    Vec3 target_;
    float doorSide_ = 1;
    engine::ObjectRef statue_;
    std::vector<std::string> held_;
    std::map<std::string, bool> known_;

    void problem(long long f, const std::string& what) {
        ++problemCount;
        if (problems.size() >= 200) return;
        std::fprintf(stderr, "soak: frame %lld: %s\n", f, what.c_str());
        problems.push_back(what);
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Asking the scenes builds the room in a scratch world: each name is asked once.
    bool roomExists(World& w, const std::string& id) {
        auto [it, fresh] = known_.try_emplace(id, false);
        if (fresh) it->second = w.scenes().exists(id);
        return it->second;
    }

    template <class T>
    void exactlyOne(const World& w, long long f, const char* kind) {
        if (int n = countAll<T>(w); n != 1) problem(f, std::to_string(n) + " " + kind + " in the world, not one");
    }

    void checkWorld(World& w, long long f) {
        exactlyOne<game::Player>(w, f, "players");
        exactlyOne<game::SceneController>(w, f, "scene controllers");
        exactlyOne<game::SaveManager>(w, f, "room memories");
        exactlyOne<game::CameraController>(w, f, "cameras");
        if (auto* memory = firstOfAll<game::SaveManager>(w))
            for (const auto& [id, room] : memory->rooms) {
                if (!roomExists(w, id)) problem(f, "the room memory holds '" + id + "', a room the game does not have");
                if (!room || room->roomID != id) problem(f, "the room memory's entry '" + id + "' names another room");
            }
    }

    // Input --------------------------------------------------------------------------------------
    void hold(World& w, std::vector<std::string> keys) {
        auto& in = w.requireService<engine::Input>();
        for (auto& k : held_)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) in.keyUp(k);
        for (auto& k : keys)
            if (std::find(held_.begin(), held_.end(), k) == held_.end()) in.keyDown(k);
        held_ = std::move(keys);
    }
    void press(World& w, const std::string& key) {
        auto& in = w.requireService<engine::Input>();
        in.keyDown(key);
        in.keyUp(key);  // counts as pressed for the next frame, not held
    }
    // Walks towards a point, one axis key each way.
    void walkTowards(World& w, game::Player& p, Vec3 to) {
        const Vec3 at = p.object().position();
        std::vector<std::string> keys;
        if (to.x - at.x > 0.1f) keys.push_back("Right");
        if (to.x - at.x < -0.1f) keys.push_back("Left");
        if (to.y - at.y > 0.1f) keys.push_back("Up");
        if (to.y - at.y < -0.1f) keys.push_back("Down");
        hold(w, std::move(keys));
    }
    // A click that a fading menu may not take yet is tried again a little later.
    bool clickWhenTaken(World& w, long long f, const std::string& name) {
        if (f < nextClick_) return false;
        nextClick_ = f + 5;
        return engine::ui::click(w, name) == engine::ui::ClickResult::Handled;
    }

    // A menu choice; a new game over a saved one is asked about first, and the answer is yes.
    bool chooseWhenTaken(World& w, long long f, const std::string& name) {
        if (!clickWhenTaken(w, f, name)) return false;
        if (name == "Start Game") engine::ui::click(w, "Confirm New Game");
        return true;
    }

    void teleport(game::Player& p, Vec3 to) {
        p.object().setPosition(to);
        if (p.rb) p.rb->setVelocity({0, 0});
    }

    void setGoal(Goal g, long long f, long long within) {
        goal_ = g;
        deadline_ = f + within;
    }

    // The game is back in play in `scene`; wait for the covers to clear before the next goal.
    void settle(long long f, std::string scene) {
        expectScene_ = std::move(scene);
        setGoal(Goal::Settle, f, 600);
    }

    static GameState state(World& w) {
        auto* gm = w.findFirst<game::GameManager>();
        return gm ? gm->gameState : GameState{};
    }
    static bool uncovered(World& w) {
        for (const char* cover : {"Blackout", "Room Transition"})
            if (auto* o = w.find(cover))
                if (auto* g = o->get<engine::UIGroup>(); g && g->alpha > 0) return false;
        return true;
    }

    // Choosing and carrying out goals -----------------------------------------------------------
    void act(World& w, long long f) {
        auto* p = w.findFirst<game::Player>();
        if (!p) return;
        if (goal_ != Goal::Wander && f > deadline_) {
            const Vec3 at = p->object().position();
            char where[160];
            std::snprintf(where, sizeof where, "player at (%.2f, %.2f)%s%s, goal at (%.2f, %.2f)", at.x, at.y,
                          p->isDead ? ", dead" : "", p->rb && !p->rb->simulated() ? ", not simulated" : "", target_.x,
                          target_.y);
            problem(f, "stuck: " + describe(goal_) + " did not happen in time (scene '" + w.scenes().activeName() +
                           "', game state " + std::to_string(static_cast<int>(state(w))) + ", " + where + ")");
            hold(w, {});
            setGoal(Goal::Wander, f, 0);
        }
        switch (goal_) {
        case Goal::Title:
            hold(w, {});
            if (titleChoice_.empty()) titleChoice_ = chance(0.5) ? "Load Game" : "Start Game";
            if (chooseWhenTaken(w, f, titleChoice_)) {
                if (titleChoice_ == "Load Game") ++loads;
                else ++newGames;
                settle(f, "Room 1");
            }
            break;
        case Goal::Settle:
            hold(w, {});
            if (state(w) == GameState::InGame && uncovered(w) && !p->isDead) {
                if (!expectScene_.empty() && w.scenes().activeName() != expectScene_)
                    problem(f, "in '" + w.scenes().activeName() + "', expected to be in '" + expectScene_ + "'");
                setGoal(Goal::Wander, f, 0);
            }
            break;
        case Goal::Wander: wander(w, f, *p); break;
        case Goal::Door:
            // Something the fight left lying between the player and the door: step round it.
            if (f == deadline_ - 120) teleport(*p, {target_.x + doorSide_ * 0.8f, target_.y, 0});
            walkTowards(w, *p, target_);
            if (w.scenes().activeName() == expectScene_) {
                ++doors;
                settle(f, expectScene_);
            }
            break;
        case Goal::Checkpoint: {
            auto* cp = statue_ ? statue_->getInChildren<game::CheckPointController>(true) : nullptr;
            if (!cp) {
                setGoal(Goal::Wander, f, 0);
                break;
            }
            walkTowards(w, *p, statue_->position());
            if (cp->isUsed) {
                settle(f, w.scenes().activeName());
            }
            break;
        }
        case Goal::Dead:
            hold(w, {});
            if (state(w) == GameState::DeathMenu && clickWhenTaken(w, f, "Continue")) {
                ++deaths;
                settle(f, p->checkPoint && p->checkPoint->psa.scene ? *p->checkPoint->psa.scene : "Room 1");
            }
            break;
        case Goal::ToMainMenu:
            hold(w, {});
            if (state(w) == GameState::InGame && f >= nextClick_) {
                press(w, "Escape");
                nextClick_ = f + 30;
            } else if (state(w) == GameState::PauseMenu && clickWhenTaken(w, f, "Main Menu")) {
                setGoal(Goal::AtMainMenu, f, 600);
            }
            break;
        case Goal::AtMainMenu:
            if (state(w) == GameState::MainMenu && chooseWhenTaken(w, f, clickOnMenu_)) {
                if (clickOnMenu_ == "Load Game") {
                    ++loads;
                    settle(f, p->checkPoint && p->checkPoint->psa.scene ? *p->checkPoint->psa.scene : "");
                } else {
                    ++newGames;
                    settle(f, "Room 1");
                }
            }
            break;
        }
    }

    static std::string describe(Goal g) {
        switch (g) {
        case Goal::Title: return "starting from the title screen";
        case Goal::Wander: return "wandering";
        case Goal::Door: return "taking a door";
        case Goal::Checkpoint: return "taking a checkpoint";
        case Goal::Dead: return "continuing after death";
        case Goal::ToMainMenu: return "going to the main menu";
        case Goal::AtMainMenu: return "choosing on the main menu";
        case Goal::Settle: return "getting back into play";
        }
        return "?";
    }

    void wander(World& w, long long f, game::Player& p) {
        if (state(w) != GameState::InGame) return;
        if (f >= nextChange_) {
            static const std::vector<std::vector<std::string>> ways = {
                {}, {"Left"}, {"Right"}, {"Up"}, {"Down"}, {"Left", "Up"}, {"Right", "Down"}, {"Left", "Down"}, {"Right", "Up"}};
            hold(w, ways[static_cast<size_t>(below(static_cast<int>(ways.size())))]);
            nextChange_ = f + 10 + below(50);
        }
        if (chance(0.05)) press(w, "J");
        if (chance(0.01)) press(w, "K");

        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (r < 1.0 / 200) goToDoor(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600) goToCheckpoint(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500) die(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500 + 1.0 / 2500) toMainMenu(w, f, "Load Game");
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500 + 1.0 / 2500 + 1.0 / 8000) toMainMenu(w, f, "Start Game");
    }

    // Close to a door, on the room's side of it, then walk in.
    void goToDoor(World& w, long long f, game::Player& p) {
        auto all = w.findAll<game::Door>();
        if (all.empty()) return;
        auto* door = all[static_cast<size_t>(below(static_cast<int>(all.size())))];
        target_ = door->object().position();
        doorSide_ = target_.x < 12 ? 1.0f : -1.0f;  // rooms are 24 wide: step in from the near wall
        teleport(p, {target_.x + doorSide_ * 1.5f, target_.y - 1, 0});
        expectScene_ = door->goToScene;
        setGoal(Goal::Door, f, 240);
    }

    // Below a statue not yet used, then up into it.
    void goToCheckpoint(World& w, long long f, game::Player& p) {
        for (auto* cp : w.findAll<game::CheckPointController>()) {
            if (cp->isUsed) continue;
            auto* statue = cp->object().parent() ? cp->object().parent() : &cp->object();
            statue_ = statue;
            target_ = statue->position();
            teleport(p, statue->position() + Vec3{0, -2.2f, 0});
            setGoal(Goal::Checkpoint, f, 240);
            return;
        }
    }

    void die(World& w, long long f, game::Player& p) {
        if (p.isDead) return;
        p.hp = 0;
        w.guarded(&p, "soak death", [&] { p.Hit(); });
        setGoal(Goal::Dead, f, 900);
    }

    void toMainMenu(World& w, long long f, std::string choice) {
        const auto& dir = w.requireService<engine::Display>().persistentDataPath;
        if (choice == "Load Game" && (dir.empty() || !game::saveFileExists(dir))) return;
        clickOnMenu_ = std::move(choice);
        setGoal(Goal::ToMainMenu, f, 600);
    }
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--frames") o.frames = std::stoll(value());
            else if (a == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(value()));
            else if (a == "--content") o.content = value();
            else if (a == "--data-dir") o.dataDir = value();
            else if (a == "--max-growth-kib") o.maxGrowthKiB = std::stoll(value());
            else throw std::invalid_argument("unknown argument " + a);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soak: %s\n", e.what());
            return false;
        }
    }
    if (o.frames < 10) {
        std::fprintf(stderr, "soak: --frames must be at least 10\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak [--frames N] [--seed S] [--content DIR] [--data-dir DIR] [--max-growth-kib K]\n");
        return 2;
    }
    // A fresh data folder unless one is given: every run starts without a save.
    std::filesystem::path scratch;
    if (options.dataDir.empty()) {
        scratch = std::filesystem::temp_directory_path() / ("deepcave-soak-" + std::to_string(getpid()));
        std::filesystem::remove_all(scratch);
        options.dataDir = scratch;
    }

    // The title screen decides once whether "Load Game" can be clicked, by whether a save exists;
    // a player who saved in an earlier session finds one, standing in the first room.
    if (!std::filesystem::exists(game::saveFilePath(options.dataDir))) {
        std::filesystem::create_directories(options.dataDir);
        auto cp = std::make_shared<game::Checkpoint>();
        cp->psa.scene = "Room 1";
        cp->psa.pos = {12, -8};
        game::SaveFile save(std::string("Room 1"));
        save.playerData.checkpoint = cp;
        save.playerData.scene = "Room 1";
        game::writeSaveFile(options.dataDir, save);
    }

    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::RunOptions run;
    run.headless = true;
    run.frames = static_cast<int>(options.frames);
    run.seed = options.seed;
    run.contentDir = options.content;
    run.dataDir = options.dataDir;

    RandomPlayer player(options);
    int status = 0;
    {
        engine::LogCapture log;
        engine::Runner runner(run);
        runner.setSetup(game::setUpCollisionLayers);
        runner.setFrameHook([&](World& w) { player.frame(w, log); });
        status = runner.run("Room 1");
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch);

    const long long growth = player.rssAtEnd - player.rssAtTenth;
    std::printf("soak: %lld frames, seed %u: %lld doors taken, %lld saves, %lld deaths, %lld loads, %lld new games\n",
                options.frames, options.seed, player.doors, player.saves, player.deaths, player.loads,
                player.newGames);
    std::printf("soak: resident memory %lld KiB at 10%%, %lld KiB at the end (%+lld KiB)\n", player.rssAtTenth,
                player.rssAtEnd, growth);
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "soak: %s\n", what.c_str());
        ++player.problemCount;
        player.problems.push_back(what);
    };
    if (options.maxGrowthKiB >= 0 && growth > options.maxGrowthKiB)
        fail("resident memory grew by " + std::to_string(growth) + " KiB");
    if (status != 0) fail("the game exited with status " + std::to_string(status));
    if (player.problemCount > 0) {
        std::printf("soak: FAILED, %lld problems (the first: %s)\n", player.problemCount, player.problems.front().c_str());
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}

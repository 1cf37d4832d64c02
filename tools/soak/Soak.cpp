// The soak run: the real game, headless, played for many frames by a seeded random player that
// walks, attacks, rolls, takes doors, takes checkpoints, dies and continues, and goes back to the
// title screen to load the saved game or start a new one. After every frame it checks that the
// world still holds together and that nothing went to the error log, and in the frame of every
// room load that the player arrived where it should (Arrivals.h); once the run is warm, the heap
// in use must stay flat (MemoryWatch.h).
// With --tour it plays the door tour of DoorTour.h instead, and ends when the tour is done.
//
//   soak [--frames N] [--seed S] [--content DIR] [--data-dir DIR] [--max-growth-kib K]
//        [--memory-trace FILE.csv] [--tour]
//
// Prints what it did and every problem, one a line; exits 0 when there was none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/formats/TiledScene.h"
#include "engine/platform/CheckContent.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/Runner.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/hazards/CheckPointController.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"
#include "game/state/Door.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveManager.h"
#include "tools/ScratchFolder.h"
#include "tools/soak/Arrivals.h"
#include "tools/soak/DoorTour.h"
#include "tools/soak/Driver.h"
#include "tools/soak/MemoryWatch.h"

namespace {

using engine::Vec3;
using engine::World;
using game::GameState;

struct Options {
    long long frames = 100000;
    std::uint32_t seed = 1;
    std::filesystem::path content, dataDir;
    long long maxGrowthKiB = 64;  // the heap in use, a third of the warm run (MemoryWatch.h); negative: unchecked
    std::filesystem::path memoryTrace;
    bool tour = false;
};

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
    std::vector<soak::MemorySample> memorySamples;
    long long warmFrame = -1;  // the first frame by which every room, a save, a load and a death were seen
    long long residentWhenWarm = -1;
    long long problemCount = 0;
    std::vector<std::string> problems;  // the first few; a broken run must not grow without end

    void frame(World& w, engine::LogCapture& log) {
        const long long f = w.time.frameCount;
        for (auto& line : log.errors()) problem(f, "error line: " + line);
        if (const int written = log.count("saving")) {
            saves += written;
            // Load Game reads the last save, which a resting statue's checkpoint does not write.
            if (auto* p = w.findFirst<game::Player>(); p && p->checkPoint)
                savedScene_ = p->checkPoint->psa.scene.value_or("");
        }
        log.clear();
        checkWorld(w, f);
        checkArrival(w, f);
        act(w, f);
        watchMemory(w, f);
    }

    // What the run has not yet seen of what makes it warm; "" once warm.
    std::string notYetSeen() const {
        std::string missing;
        auto add = [&](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
        for (const auto& room : roomsToEnter_) add(room);
        if (saves == 0) add("a save");
        if (loads == 0) add("a load");
        if (deaths == 0) add("a death");
        return missing;
    }

private:
    // What the player is up to; each goal has a frame by which it must have happened.
    enum class Goal { Title, Wander, Door, Checkpoint, Dead, ToMainMenu, AtMainMenu, Settle };

    static constexpr long long memoryEvery = 100;  // frames between samples

    const Options& options_;
    std::mt19937 rng_;
    soak::Driver drive_;
    soak::RoomLoads loads_;
    std::optional<soak::Cause> cause_;  // what the next room load comes from, when not a door
    Goal goal_ = Goal::Title;
    long long deadline_ = 600, nextChange_ = 0, nextClick_ = 0;
    std::string expectScene_, clickOnMenu_, titleChoice_, goalRoom_;
    std::string savedScene_;  // the checkpoint's room in the save file; "" before the first save
    Vec3 target_;
    engine::ObjectRef statue_, door_;
    std::map<std::string, bool> known_;

    std::set<std::string> roomsToEnter_ = roomsOf(options_.content);

    static std::set<std::string> roomsOf(const std::filesystem::path& content) {
        std::set<std::string> rooms;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(content / "rooms", ec))
            if (e.path().extension() == ".tmj") rooms.insert(e.path().stem().string());
        return rooms;
    }

    void watchMemory(World& w, long long f) {
        if (warmFrame < 0) {
            if (state(w) == GameState::InGame) roomsToEnter_.erase(w.scenes().activeName());
            if (roomsToEnter_.empty() && saves > 0 && loads > 0 && deaths > 0) {
                warmFrame = f;
                residentWhenWarm = soak::residentKiB();
            }
        }
        if (f % memoryEvery != 0 && f < options_.frames) return;
        // Reserved once, so the samples themselves do not grow the heap they measure.
        if (memorySamples.empty()) memorySamples.reserve(static_cast<std::size_t>(options_.frames / memoryEvery + 2));
        auto* memory = firstOfAll<game::SaveManager>(w);
        memorySamples.push_back({f, soak::heapInUseKiB(), soak::residentKiB(), w.scenes().activeName(),
                                 memory ? static_cast<int>(memory->rooms.size()) : 0});
    }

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

    void setGoal(Goal g, long long f, long long within) {
        goal_ = g;
        deadline_ = f + within;
    }

    // The game is back in play in `scene`; wait for the covers to clear before the next goal.
    void settle(long long f, std::string scene) {
        expectScene_ = std::move(scene);
        setGoal(Goal::Settle, f, 600);
    }

    static GameState state(World& w) { return soak::Driver::state(w); }
    static bool uncovered(World& w) { return soak::Driver::uncovered(w); }
    void hold(World& w, std::vector<std::string> keys) { drive_.hold(w, std::move(keys)); }
    bool clickWhenTaken(World& w, long long f, const std::string& name) { return drive_.clickWhenTaken(w, f, name); }
    bool chooseWhenTaken(World& w, long long f, const std::string& name) { return drive_.chooseWhenTaken(w, f, name); }

    // In the frame a room load was carried out: the player arrived where that load puts it.
    void checkArrival(World& w, long long f) {
        if (!loads_.justLoaded(w) || f <= 1) return;
        const auto cause = cause_.value_or(soak::Cause::Door);
        cause_.reset();
        for (auto& line : soak::arrivalProblems(w, soak::expectedArrival(w, cause))) problem(f, line);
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
                if (titleChoice_ == "Load Game") {
                    ++loads;
                    cause_ = soak::Cause::Checkpoint;
                } else {
                    ++newGames;  // plays on in the room already loaded
                }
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
            // Something the fight left lying between the player and the door: start again beside it.
            if (f == deadline_ - 120 && door_)
                if (auto* door = door_->get<game::Door>()) soak::Driver::teleport(*p, soak::approachTo(w, *door));
            drive_.walkTowards(w, *p, target_);
            // Another door, touched on the way while wandering, counts too; the arrival was checked.
            if (w.scenes().activeName() != goalRoom_) {
                ++doors;
                settle(f, w.scenes().activeName());
            }
            break;
        case Goal::Checkpoint: {
            auto* cp = statue_ ? statue_->getInChildren<game::CheckPointController>(true) : nullptr;
            if (!cp) {
                setGoal(Goal::Wander, f, 0);
                break;
            }
            drive_.walkTowards(w, *p, statue_->position());
            if (cp->isUsed) {
                settle(f, w.scenes().activeName());
            }
            break;
        }
        case Goal::Dead:
            hold(w, {});
            if (state(w) == GameState::DeathMenu && clickWhenTaken(w, f, "Continue")) {
                ++deaths;
                cause_ = p->checkPoint ? soak::Cause::Checkpoint : soak::Cause::Start;
                settle(f, p->checkPoint && p->checkPoint->psa.scene ? *p->checkPoint->psa.scene : "Room 1");
            }
            break;
        case Goal::ToMainMenu:
            hold(w, {});
            if (state(w) == GameState::InGame && f >= nextClick_) {
                drive_.press(w, "Escape");
                nextClick_ = f + 30;
            } else if (state(w) == GameState::PauseMenu && clickWhenTaken(w, f, "Main Menu")) {
                setGoal(Goal::AtMainMenu, f, 600);
            }
            break;
        case Goal::AtMainMenu:
            if (state(w) == GameState::MainMenu && chooseWhenTaken(w, f, clickOnMenu_)) {
                cause_ = clickOnMenu_ == "Load Game" ? soak::Cause::Checkpoint : soak::Cause::Start;
                if (clickOnMenu_ == "Load Game") {
                    ++loads;
                    settle(f, savedScene_);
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
        // Killed in a fight: the death menu is there to continue from.
        if (state(w) == GameState::DeathMenu) return setGoal(Goal::Dead, f, 900);
        if (state(w) != GameState::InGame) return;
        if (f >= nextChange_) {
            static const std::vector<std::vector<std::string>> ways = {
                {}, {"Left"}, {"Right"}, {"Up"}, {"Down"}, {"Left", "Up"}, {"Right", "Down"}, {"Left", "Down"}, {"Right", "Up"}};
            hold(w, ways[static_cast<size_t>(below(static_cast<int>(ways.size())))]);
            nextChange_ = f + 10 + below(50);
        }
        if (chance(0.05)) drive_.press(w, "J");
        if (chance(0.01)) drive_.press(w, "K");

        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (!roomsToEnter_.empty() && chance(1.0 / 40)) goToDoor(w, f, p);  // on to the rooms not yet seen
        else if (r < 1.0 / 200) goToDoor(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600) goToCheckpoint(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500) die(w, f, p);
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500 + 1.0 / 2500) toMainMenu(w, f, "Load Game");
        else if (r < 1.0 / 200 + 1.0 / 600 + 1.0 / 1500 + 1.0 / 2500 + 1.0 / 8000) toMainMenu(w, f, "Start Game");
    }

    // Close to a door, on the room's side of it, then walk in.
    void goToDoor(World& w, long long f, game::Player& p) {
        auto all = w.findAll<game::Door>();
        // Until every room has been entered, a door into a new one when there is one: the run is
        // warm sooner, and its memory is judged over more of it.
        std::vector<game::Door*> toNew;
        for (auto* d : all)
            if (roomsToEnter_.contains(d->goToScene)) toNew.push_back(d);
        if (!toNew.empty()) all = std::move(toNew);
        if (all.empty()) return;
        auto* door = all[static_cast<size_t>(below(static_cast<int>(all.size())))];
        target_ = door->object().position();
        door_ = &door->object();
        goalRoom_ = w.scenes().activeName();
        soak::Driver::teleport(p, soak::approachTo(w, *door));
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
            soak::Driver::teleport(p, statue->position() + Vec3{0, -2.2f, 0});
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
            else if (a == "--memory-trace") o.memoryTrace = value();
            else if (a == "--tour") o.tour = true;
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

// Where the first room's start place stands, from its map.
engine::Vec2 startPlace(const std::filesystem::path& content) {
    const std::string map = "rooms/Room 1.tmj";
    for (auto& o : engine::tiledSceneObjects(engine::loadRoomMap(content, map), map))
        for (auto& c : o.value("components", engine::json::array()))
            if (c.value("type", "") == "SpawnPoint" && c.value("spawnID", -1) == game::startSpawnID)
                return {o["position"][0].get<float>(), o["position"][1].get<float>()};
    throw std::runtime_error("the first room has no start place");
}

int tourResult(const soak::DoorTour& tour, int status) {
    std::printf("tour: %zu different doors walked (%lld walks) in %zu rooms, %lld room loads checked, %lld respawns, "
                "%lld restarts, %lld new games in %lld frames\n",
                tour.differentDoorsWalked(), tour.doorsWalked, tour.roomsSeen(), tour.arrivals, tour.respawns,
                tour.restarts, tour.newGames, tour.frames);
    auto problems = tour.problems;
    if (!tour.finished) problems.push_back("the tour did not finish in the frames given");
    if (status != 0) problems.push_back("the game exited with status " + std::to_string(status));
    if (!problems.empty()) {
        std::printf("tour: FAILED, %zu problems (the first: %s)\n", problems.size(), problems.front().c_str());
        return 1;
    }
    std::printf("tour: passed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: soak [--frames N] [--seed S] [--content DIR] [--data-dir DIR] [--max-growth-kib K] "
                     "[--memory-trace FILE.csv] [--tour]\n");
        return 2;
    }
    engine::registerEngineComponents();
    game::registerGameComponents();
    // A fresh data folder of this run's own unless one is given: every run starts without a save.
    std::optional<tools::ScratchFolder> scratch;
    if (options.dataDir.empty()) {
        try {
            scratch.emplace("deepcave-soak");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soak: %s\n", e.what());
            return 2;
        }
        options.dataDir = scratch->path();
    }

    if (options.content.empty()) {
        auto found = engine::findContentFolder();
        if (!found.ok()) {
            std::fprintf(stderr, "soak: %s\n", found.error.c_str());
            return 2;
        }
        options.content = found.folder;
    }

    // The title screen decides once whether "Load Game" can be clicked, by whether a save exists;
    // a player who saved in an earlier session finds one, standing at the first room's start.
    if (!options.tour && !std::filesystem::exists(game::saveFilePath(options.dataDir))) {
        std::filesystem::create_directories(options.dataDir);
        auto cp = std::make_shared<game::Checkpoint>();
        cp->psa.scene = "Room 1";
        try {
            cp->psa.pos = startPlace(options.content);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soak: %s\n", e.what());
            return 2;
        }
        game::SaveFile save(std::string("Room 1"));
        save.playerData.checkpoint = cp;
        save.playerData.scene = "Room 1";
        game::writeSaveFile(options.dataDir, save);
    }

    engine::RunOptions run;
    run.headless = true;
    run.frames = static_cast<int>(options.frames);
    run.seed = options.seed;
    run.contentDir = options.content;
    run.dataDir = options.dataDir;

    RandomPlayer player(options);
    soak::DoorTour tour;
    int status = 0;
    {
        engine::LogCapture log;
        engine::Runner runner(run);
        runner.setSetup(game::setUpCollisionLayers);
        if (options.tour) runner.setFrameHook([&](World& w) { tour.frame(w, log); });
        else runner.setFrameHook([&](World& w) { player.frame(w, log); });
        status = runner.run("Room 1");
    }
    scratch.reset();
    if (options.tour) return tourResult(tour, status);

    std::printf("soak: %lld frames, seed %u: %lld doors taken, %lld saves, %lld deaths, %lld loads, %lld new games\n",
                options.frames, options.seed, player.doors, player.saves, player.deaths, player.loads,
                player.newGames);
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "soak: %s\n", what.c_str());
        ++player.problemCount;
        player.problems.push_back(what);
    };
    if (!options.memoryTrace.empty()) {
        std::ofstream trace(options.memoryTrace);
        trace << "frame,heap_kib,resident_kib,scene,remembered\n";
        for (const auto& m : player.memorySamples)
            trace << m.frame << ',' << m.heapKiB << ',' << m.residentKiB << ',' << m.scene << ',' << m.remembered << '\n';
        if (!trace) fail("cannot write the memory trace " + options.memoryTrace.string());
    }
    auto verdict = soak::judgeMemory(player.memorySamples, player.warmFrame, options.frames, options.maxGrowthKiB);
    if (player.warmFrame < 0) verdict.said = "memory not judged: the run never saw " + player.notYetSeen();
    const long long residentAtEnd = player.memorySamples.empty() ? -1 : player.memorySamples.back().residentKiB;
    if (player.warmFrame >= 0)
        std::printf("soak: %s; resident memory %lld KiB when warm, %lld KiB at the end\n", verdict.said.c_str(),
                    player.residentWhenWarm, residentAtEnd);
    else
        std::printf("soak: %s; resident memory %lld KiB at the end\n", verdict.said.c_str(), residentAtEnd);
    if (verdict.failed)
        fail("the heap in use grew steadily once warm: " + std::to_string(verdict.riseKiB[0]) + " KiB, then " +
             std::to_string(verdict.riseKiB[1]) + " KiB, a third of the run");
    if (status != 0) fail("the game exited with status " + std::to_string(status));
    if (player.problemCount > 0) {
        std::printf("soak: FAILED, %lld problems (the first: %s)\n", player.problemCount, player.problems.front().c_str());
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}

#include <fstream>
#include <functional>
#include <limits>
#include <iterator>
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIGroup.h"
#include "game/enemies/Enemy.h"
#include "game/hazards/CheckPointController.h"
#include "game/state/GameData.h"
#include "game/state/SaveFileFormat.h"
#include "tests/game/state/WorldStateWorld.h"

using namespace engine;
using namespace game;
using testing_support::WorldStateWorld;

namespace {

SceneObject& place(World& w, const char* path, Vec2 at) { return w.templates().instantiate(path, Vec3{at.x, at.y, 0}); }

struct Checkpoints : WorldStateWorld {
    Checkpoints() {
        contents[2] = [this](World& w) {
            auto& statue = place(w, "Prefabs/statue", {0, -4});
            statue.name = "Statue";
            statue.getInChildren<CheckPointController>()->savecheck = savecheck;
            auto& ball = place(w, "Prefabs/Spikeball", {3, 3});
            ball.name = "Ball";
            place(w, "Prefabs/Enemy1", {0, 30}).name = "Slime";
        };
    }
    bool savecheck = true;

    // The room's one statue, placed or rebuilt.
    CheckPointController& statue() { return h.world.requireFirst<CheckPointController>(); }

    // Walks into room 2 and touches its statue.
    void takeCheckpoint() {
        start(1);
        walkTo(2);
        playerObject->setPosition(statue().object().position());
        h.step(3);
        playerObject->setPosition({-5, 0, 0});
        h.step(3);
    }

    void die() {
        player->hp = 0;
        player->isDead = true;
    }

    std::string fileBytes() {
        std::ifstream in(saveFilePath(dataDir), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    float coverAlpha(const char* name) { return h.world.require(name).require<UIGroup>().alpha; }

    // Loads the file on disk and expects it refused as damaged: one line naming `named`, the
    // notice, and the checkpoint, the memory, the room and the file as they were.
    void expectLoadRefused(const std::string& named) {
        const std::string bytes = fileBytes();
        const std::string room = h.world.scenes().activeName();
        auto checkpoint = player->checkPoint;
        auto rooms = memory->rooms;
        log.clear();

        GameData::loadGame(h.world);
        h.step(30);
        EXPECT_EQ(player->checkPoint, checkpoint);
        EXPECT_EQ(memory->rooms, rooms);
        EXPECT_EQ(h.world.scenes().activeName(), room);
        EXPECT_EQ(fileBytes(), bytes);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("savefile.json: "), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(named), std::string::npos) << log.errors()[0];
        EXPECT_EQ(log.count("The saved game could not be read."), 1);
    }
};

TEST_F(Checkpoints, TouchingAStatueTakesACheckpointThereAndSaves) {
    takeCheckpoint();
    ASSERT_TRUE(player->checkPoint);
    const Checkpoint& cp = *player->checkPoint;
    EXPECT_EQ(cp.psa.scene, "Room 2");
    EXPECT_EQ(log.count("ding"), 1);
    EXPECT_EQ(log.count("saving"), 1);
    EXPECT_TRUE(statue().isUsed);
    ASSERT_EQ(cp.cpsd_list.size(), 1u);
    EXPECT_FALSE(cp.cpsd_list[0].isUsed);  // recorded as it was before the touch
    ASSERT_EQ(cp.spikeBall_list.size(), 1u);
    EXPECT_EQ(cp.spikeBall_list[0].color, NoColor);  // checkpoints keep no looks
    EXPECT_EQ(cp.spikeBall_list[0].scale, (Vec3{}));
    EXPECT_EQ(cp.esa_list.size(), 1u);

    // The file holds this checkpoint and the room left on the way.
    SaveFile file = readSaveFile(dataDir, {[](std::string_view) { return true; }, [](std::string_view) { return true; }});
    ASSERT_TRUE(file.playerData.checkpoint);
    EXPECT_EQ(file.playerData.checkpoint->psa.scene, "Room 2");
    ASSERT_EQ(file.rooms.size(), 1u);
    EXPECT_EQ(file.rooms[0].roomID, "Room 1");

    // Touching it again, or another body touching it, takes nothing.
    auto taken = player->checkPoint;
    playerObject->setPosition(statue().object().position());
    h.step(3);
    EXPECT_EQ(player->checkPoint, taken);
    EXPECT_EQ(log.count("ding"), 1);
}

TEST_F(Checkpoints, WithoutSavecheckTheCheckpointIsTakenButNoFileWritten) {
    savecheck = false;
    takeCheckpoint();
    EXPECT_TRUE(player->checkPoint);
    EXPECT_TRUE(statue().isUsed);
    EXPECT_EQ(log.count("saving"), 0);
    EXPECT_FALSE(saveFileExists(dataDir));
}

TEST_F(Checkpoints, RespawnForgetsRoomsBeyondTheCheckpointAndRestoresFullHealth) {
    takeCheckpoint();
    const Vec2 touched = player->checkPoint->psa.pos;
    for (const char* id : {"Room 2", "Room 3", "Room 10"}) {
        memory->rooms[id] = std::make_shared<roomSaveData>();
        memory->rooms[id]->roomID = id;
    }
    // Room 10 sorts before Room 2 as text; the numbers decide.
    ASSERT_EQ(memory->rooms.begin()->first, "Room 1");
    h.world.require("Ball").require<SpriteRenderer>().color = {0, 1, 0, 1};
    h.world.require("Ball").localScale = {2, 2, 1};
    player->hpMax = 140;
    die();

    player->GetCheckpoint();
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(log.count("Room 2"), 1);
    std::vector<std::string> kept;
    for (const auto& [id, room] : memory->rooms) kept.push_back(id);
    EXPECT_EQ(kept, (std::vector<std::string>{"Room 1", "Room 2"}));

    ASSERT_TRUE(h.stepUntil([&] { return coverAlpha("Blackout") == 0 && player->hp > 0; }, 120));
    h.step(30);
    EXPECT_EQ(h.world.scenes().activeName(), "Room 2");
    EXPECT_FLOAT_EQ(player->hp, 140);
    EXPECT_NEAR(playerObject->position().x, touched.x, 1e-3f);
    EXPECT_NEAR(playerObject->position().y, touched.y, 1e-3f);
    EXPECT_TRUE(playerObject->require<RigidBody>().simulated());
    EXPECT_EQ(coverAlpha("Blackout"), 0);

    // Rebuilt from the checkpoint, the statue came back not used; the player, standing where it
    // touched it, takes it again at once.
    EXPECT_EQ(log.count("ding"), 2);
    EXPECT_TRUE(statue().isUsed);
    auto balls = h.world.findAll<Spikeball>();
    ASSERT_EQ(balls.size(), 1u);
    auto fresh = h.world.templates().instantiate("Prefabs/Spikeball", Vec3{50, 50, 0}).ref();
    EXPECT_EQ(balls[0]->object().require<SpriteRenderer>().color, fresh->require<SpriteRenderer>().color);
    EXPECT_EQ(balls[0]->object().localScale, fresh->localScale);
    EXPECT_EQ(countOf<Enemy>(), 1);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Dead on a spike ball in room 3, at the very spot where the checkpoint's room keeps one too:
// neither the room left nor the room entered may kill the player again on the way back.
TEST_F(Checkpoints, ContinueNeverDiesAgainOnTheWay) {
    contents[3] = [](World& w) { place(w, "Prefabs/Spikeball", {3, 3}); };
    takeCheckpoint();
    walkTo(3);
    player->untouchable = false;
    playerObject->setPosition({3, 3, 0});
    die();
    player->GetCheckpoint();
    ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == "Room 2"; }, 60));
    h.step(60);
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(gm->gameState, GameState::InGame) << "no death menu came back";
    EXPECT_GT(player->hp, 0);
    EXPECT_NEAR(playerObject->position().x, player->checkPoint->psa.pos.x, 0.5f);
}

TEST_F(Checkpoints, ContinuingWhileAliveDoesNothing) {
    takeCheckpoint();
    auto rooms = memory->rooms;
    player->GetCheckpoint();
    EXPECT_EQ(log.count("here"), 1);
    h.step(60);
    EXPECT_EQ(h.world.scenes().activeName(), "Room 2");
    EXPECT_EQ(memory->rooms, rooms);
}

// A slime shoves the body about behind the death menu: it takes no door and soon lies still.
TEST_F(Checkpoints, ADeadBodyTakesNoDoorAndComesToRest) {
    start(1);
    die();
    playerObject->setPosition(h.world.require("Door to Room 2").position());
    playerObject->require<RigidBody>().setVelocity({6, 0});
    h.step(30);
    EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
    EXPECT_TRUE(memory->rooms.empty()) << "nothing was stored for a door not taken";
    EXPECT_EQ(playerObject->require<RigidBody>().velocity(), (Vec2{0, 0}));
    EXPECT_NEAR(playerObject->position().x, 8, 0.2f) << "it stops where it lies";
}

// From Continue until the room is replaced the body still walks the room being left: a statue
// beside it is not taken there (a checkpoint and a save of the moment of death, in place of the
// last one), and the key held through it walks on once back.
TEST_F(Checkpoints, OnTheWayBackFromADeathAStatueBesideTheBodyIsNotTaken) {
    start(1);
    walkTo(2);
    playerObject->setPosition(statue().object().position() + Vec3{-1.5f, 0, 0});
    h.step();
    die();
    h.step(30);
    h.input.keyDown("Right");  // towards the statue, held through Continue
    player->GetCheckpoint();
    ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == "Room 1"; }, 60));
    EXPECT_EQ(log.count("ding"), 0);
    EXPECT_FALSE(player->checkPoint);
    EXPECT_FALSE(std::filesystem::exists(saveFilePath(dataDir)));
    h.step(60);
    EXPECT_GT(playerObject->position().x, startPlace.x + 0.5f) << "the key still held walks on once back";
    h.input.keyUp("Right");
}

TEST_F(Checkpoints, ADeathBeforeAnyCheckpointStartsAgainInTheFirstRoom) {
    start(1);
    walkTo(2);
    walkTo(3);
    ASSERT_EQ(memory->rooms.size(), 2u);
    die();
    player->GetCheckpoint();
    EXPECT_EQ(log.count("here"), 1);
    ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == "Room 1"; }, 60));
    h.step(30);
    EXPECT_FALSE(player->isDead);
    EXPECT_FLOAT_EQ(player->hp, player->hpMax);
    EXPECT_TRUE(memory->rooms.empty());
    EXPECT_EQ(playerObject->position().xy(), startPlace) << "where a fresh game starts, not beside the last door";
    EXPECT_EQ(coverAlpha("Blackout"), 0);
    EXPECT_TRUE(playerObject->require<RigidBody>().simulated());
}

TEST_F(Checkpoints, LoadingTheSavedGameReplacesMemoryAndCheckpointAndReloadsItsRoom) {
    takeCheckpoint();
    const Vec2 touched = player->checkPoint->psa.pos;
    walkTo(3);  // remembers room 2 as well, after the save was written
    ASSERT_EQ(memory->rooms.size(), 2u);
    player->checkPoint.reset();
    player->hp = 30;
    gm->gameState = GameState::Transition;

    GameData::loadGame(h.world);
    ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == "Room 2"; }, 10));
    h.step();
    EXPECT_EQ(gm->gameState, GameState::InGame);
    ASSERT_TRUE(player->checkPoint);
    EXPECT_EQ(player->checkPoint->psa.scene, "Room 2");
    std::vector<std::string> kept;
    for (const auto& [id, room] : memory->rooms) kept.push_back(id);
    EXPECT_EQ(kept, (std::vector<std::string>{"Room 1"}));  // as the file has it
    EXPECT_FLOAT_EQ(player->hp, player->hpMax);
    EXPECT_NEAR(playerObject->position().x, touched.x, 1e-3f);
    EXPECT_NEAR(playerObject->position().y, touched.y, 1e-3f);
}

TEST_F(Checkpoints, ADamagedSaveChangesNothingAndSaysSo) {
    takeCheckpoint();
    std::string bytes = fileBytes();
    std::string damaged = bytes.substr(0, bytes.size() / 2);
    {
        std::ofstream out(saveFilePath(dataDir), std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    EXPECT_EQ(h.world.scenes().activeName(), "Room 2");
    expectLoadRefused("savefile.json");
}

// Files the reader takes as well formed but that name what the game cannot hold: each crashed,
// hung or reached outside the content folder before the bounds were checked.
TEST_F(Checkpoints, ASaveBeyondWhatTheGameHoldsIsRefusedLikeADamagedOne) {
    using Forge = std::function<void(SaveFile&)>;
    struct Case {
        const char* fault;
        Forge forge;
        const char* named;
    };
    auto enemy = [](SaveFile& s) -> enemySaveData& { return s.playerData.checkpoint->esa_list.at(0); };
    auto dropper = [](SaveFile& s) -> ItemDropperSaveData& {
        auto& list = s.playerData.checkpoint->idsd_list;
        if (list.empty()) list.push_back({Dropper::BROWNSTATUE, {"Prefabs/Heart"}, {"Prefabs/Statue Shards"}, {1, 1}});
        return list[0];
    };
    const Case cases[] = {
        {"huge scale", [&](SaveFile& s) { enemy(s).scalex = 1e20f; }, "playerData.checkpoint.esa_list[0].scalex: 1e+20"},
        {"largest float scale", [&](SaveFile& s) { enemy(s).scaley = 3e38f; }, "esa_list[0].scaley"},
        {"far checkpoint", [](SaveFile& s) { s.playerData.checkpoint->psa.pos = {3e38f, 3e38f}; }, "psa.pos.x"},
        {"far rock", [](SaveFile& s) { s.rooms.at(0).rock_list.push_back({30, 30, 0, {0, -1001}}); }, "rooms[0].rock_list[0].pos.y"},
        {"endless volley", [&](SaveFile& s) { enemy(s).pBase = std::numeric_limits<int>::max(); }, "pBase"},
        {"volley past the bound", [&](SaveFile& s) { enemy(s).randPLimit = 5; }, "esa_list[0].randPLimit: 5 is outside 0 to 4"},
        {"negative mass", [&](SaveFile& s) { enemy(s).mass = -1; }, "mass"},
        {"glaring colour", [&](SaveFile& s) { enemy(s).color.g = 7; }, "color.g"},
        {"101 enemies", [&](SaveFile& s) { s.playerData.checkpoint->esa_list.resize(101, enemy(s)); },
         "esa_list: 101 records, more than 100"},
        {"player as a drop", [&](SaveFile& s) { dropper(s).drop = {"Prefabs/Player"}; }, "drop: 'Prefabs/Player' is not a pickup"},
        {"heart as particles", [&](SaveFile& s) { dropper(s).particles = {"Prefabs/Heart"}; }, "is not a particle effect"},
        {"drop outside the content", [&](SaveFile& s) { dropper(s).drop = {"../../../../elsewhere/Evil"}; }, "no such template"},
        {"drop by a climbing path", [&](SaveFile& s) { dropper(s).drop = {"Prefabs/../Prefabs/Heart"}; }, "no such template"},
    };
    takeCheckpoint();
    const SaveFileContent anything{[](std::string_view) { return true; }, [](std::string_view) { return true; }};
    const SaveFile taken = readSaveFile(dataDir, anything);
    ASSERT_FALSE(taken.playerData.checkpoint->esa_list.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SaveFile forged = taken;
        forged.playerData.checkpoint = std::make_shared<Checkpoint>(*taken.playerData.checkpoint);
        c.forge(forged);
        writeSaveFile(dataDir, forged);
        expectLoadRefused(c.named);
    }
    // The file as the game wrote it is within every bound.
    writeSaveFile(dataDir, taken);
    log.clear();
    GameData::loadGame(h.world);
    h.step(5);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(Checkpoints, ASaveThatCannotBeWrittenIsShownAndLeavesTheStatueUnlit) {
    std::ofstream(dataDir / "not a folder") << "x";
    h.display.persistentDataPath = dataDir / "not a folder";
    takeCheckpoint();
    EXPECT_FALSE(statue().isUsed);
    EXPECT_EQ(log.count("The game could not be saved."), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("savefile.json"), std::string::npos) << log.errors()[0];
}

// A save "Load Game" would refuse is never written: the file on disk stays as it was, the player
// sees the failed-save notice and one line says why.
TEST_F(Checkpoints, ASaveTheLoaderWouldRefuseIsNotWrittenAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::function<void(Checkpoints&)> spoil;
        const char* named;
    };
    const Case cases[] = {
        {"101 hearts in a remembered room",
         [](Checkpoints& t) { t.memory->rooms.at("Room 1")->healthItemSaveDatas.resize(101); },
         "rooms[0].healthItemSaveDatas: 101 records, more than 100"},
        {"a remembered room not named as a room",
         [](Checkpoints& t) {
             auto cave = std::make_shared<roomSaveData>();
             cave->roomID = "Cave";
             t.memory->rooms["Cave"] = cave;
         },
         "not a room name"},
        {"a checkpoint holding an enemy scaled past what a save holds",
         [](Checkpoints& t) { t.player->checkPoint->esa_list.at(0).scalex = 100; },
         "playerData.checkpoint.esa_list[0].scalex: 100 is outside -64 to 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Fresh : Checkpoints {
            void TestBody() override {}
        } t;
        t.takeCheckpoint();
        ASSERT_TRUE(saveFileExists(t.dataDir));
        const std::string before = t.fileBytes();
        c.spoil(t);
        t.log.clear();
        try {
            GameData::saveGame(t.h.world, *t.playerObject);
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.fileBytes(), before);
        EXPECT_EQ(t.log.count("The game could not be saved."), 1);
    }
}

// The second game on one data folder plays on; its statues stay unlit and say why.
TEST_F(Checkpoints, AGameWithoutTheDataFolderTakesNoStatueAndWritesNothing) {
    std::ofstream(saveFilePath(dataDir)) << "the first game's save";
    h.display.savingRefused = "another Deepcave is using the data folder " + dataDir.string();
    takeCheckpoint();
    EXPECT_FALSE(statue().isUsed);
    EXPECT_EQ(fileBytes(), "the first game's save");
    EXPECT_EQ(log.count("Another Deepcave is running; this one cannot save."), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("another Deepcave"), std::string::npos) << log.errors()[0];
}

// A folder that could not be locked at all (a pipe planted at the lock) is not another game.
TEST_F(Checkpoints, AFolderThatCouldNotBeLockedShowsTheFailedSave) {
    h.display.savingRefused = "cannot lock the data folder " + dataDir.string() + " (deepcave.lock is not a regular file)";
    takeCheckpoint();
    EXPECT_FALSE(statue().isUsed);
    EXPECT_FALSE(saveFileExists(dataDir));
    EXPECT_EQ(log.count("The game could not be saved."), 1);
}

TEST_F(Checkpoints, LoadingWithNoFileSaysSoAndChangesNothing) {
    start(1);
    GameData::loadGame(h.world);
    EXPECT_EQ(log.count("No game saved!"), 1);
    h.step(10);
    EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
    EXPECT_FALSE(player->checkPoint);
}

}  // namespace

// Coming back by any way (continue at a checkpoint, continue with none, load the saved game) gives
// a moment's grace: a spike ball thrown at the player every tenth of a second does nothing for the
// first 1.4 s, the sprite blinks meanwhile, and after 1.6 s the next one hurts and the sprite is solid.
TEST_F(Checkpoints, EveryWayBackGivesAMomentsGraceShownByABlink) {
    struct Way {
        const char* name;
        const char* room;  // where the way leads
        std::function<void(Checkpoints&)> go;
    };
    const Way ways[] = {
        {"continue at the checkpoint", "Room 2",
         [](Checkpoints& t) {
             t.takeCheckpoint();
             t.walkTo(3);
             t.die();
             t.player->GetCheckpoint();
         }},
        {"continue with no checkpoint", "Room 1",
         [](Checkpoints& t) {
             t.start(1);
             t.walkTo(2);
             t.die();
             t.player->GetCheckpoint();
         }},
        {"load the saved game", "Room 2",
         [](Checkpoints& t) {
             t.takeCheckpoint();
             t.walkTo(3);
             t.gm->gameState = GameState::Transition;
             GameData::loadGame(t.h.world);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        struct Fresh : Checkpoints {
            void TestBody() override {}
        } t;
        auto& sprite = t.h.world.require("Player Sprite").add<SpriteRenderer>();
        way.go(t);
        ASSERT_TRUE(t.h.stepUntil([&] { return t.h.world.scenes().activeName() == way.room; }, 60));
        t.player->untouchable = false;
        const float hp = t.player->hp;
        SceneObject* ball = nullptr;
        auto throwBall = [&] {
            if (ball) t.h.world.destroyNow(*ball);
            ball = &t.spikeball(t.playerObject->position().xy() + Vec2{0.3f, 0});
            t.h.step(6);
        };
        std::set<float> alphas;
        for (int i = 0; i < 14; ++i) {
            throwBall();
            alphas.insert(sprite.color.a);
        }
        EXPECT_FLOAT_EQ(t.player->hp, hp) << "hurt within 1.4 s of coming back";
        EXPECT_GE(alphas.size(), 2u) << "the sprite does not blink";
        t.h.step(12);
        throwBall();
        EXPECT_FLOAT_EQ(t.player->hp, hp - 10) << "the grace lasts too long";
        EXPECT_FLOAT_EQ(sprite.color.a, 1);
    }
}

// A statue taken with an enemy on the player's heels does not bring that enemy back beside it:
// one the room placed goes back where it first stood, one with no such place is set beyond its
// reach, and both start their dash and shot waits again. A corpse stays where it lies.
TEST_F(Checkpoints, AStatueTakenInAFightRecordsTheFightersOutOfReach) {
    start(1);
    walkTo(2);
    const Vec2 at = statue().object().position().xy();
    auto& roomSlime = h.world.require("Slime");
    h.step();
    roomSlime.setPosition({at.x + 1, at.y, 0});
    auto& newcomer = place(h.world, "Prefabs/Enemy1", {at.x - 1, at.y});
    newcomer.name = "Newcomer";
    place(h.world, "Prefabs/Enemy1corpse", {at.x, at.y + 1}).name = "Corpse";
    h.step(2);
    for (const char* name : {"Slime", "Newcomer"}) {
        auto& e = h.world.require(name).require<Enemy>();
        e.dashTimer = 1.9f;
        e.shootTimer = 1.9f;
    }
    playerObject->setPosition({at.x, at.y, 0});
    h.step(2);
    ASSERT_TRUE(player->checkPoint);
    const Checkpoint& cp = *player->checkPoint;
    ASSERT_EQ(cp.esa_list.size(), 3u);
    int corpses = 0;
    for (const auto& r : cp.esa_list) {
        const float d = Vec2::distance(r.pos, cp.psa.pos);
        if (r.enemyType == Enemy_Type::ENEMY1_CORPSE) {
            ++corpses;
            EXPECT_LT(d, 1.5f) << "the corpse was moved";
            continue;
        }
        EXPECT_GT(d, 7) << "a slime wakes within 6 and walks a tile in no time";
        EXPECT_EQ(r.dashTimer, 0);
        EXPECT_EQ(r.shootTimer, 0);
    }
    EXPECT_EQ(corpses, 1);
    EXPECT_TRUE(std::any_of(cp.esa_list.begin(), cp.esa_list.end(),
                            [](const enemySaveData& r) { return Vec2::distance(r.pos, {0, 30}) < 0.01f; }))
        << "the room's slime is not back where the room put it";
}

// A door holds the player still from its touch until the next room has set them down: walking on
// into the door, swinging and rolling all the while, and hit under the cover, the player does not
// move, act or lose health; once the cover lifts the held key walks them on. Every shipped door,
// into a fresh room and back into the remembered one.
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttack.h"
#include "game/rooms/RoomFloor.h"
#include "game/rooms/StartInRoom.h"
#include "tests/e2e/CliRun.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

struct Approach {
    Vec3 from;
    const char* key;  // held to walk from `from` into the door
};

// A tile and a half straight out from the door, on the room's floor.
std::optional<Approach> approachTo(World& w, const Door& door) {
    const Vec3 at = door.object().position();
    struct Way {
        float dx, dy;
        const char* key;
    };
    for (Way way : {Way{1.5f, 0, "Left"}, Way{-1.5f, 0, "Right"}, Way{0, 1.5f, "Down"}, Way{0, -1.5f, "Up"}}) {
        const Vec3 from{at.x + way.dx, at.y + way.dy, 0};
        if (standsOnRoomFloor(w, from.xy())) return Approach{from, way.key};
    }
    return std::nullopt;
}

struct Game {
    testing_support::ShippedGame g;
    Player& player() { return g.player().require<Player>(); }
    UIGroup& cover() { return g.h.world.require("Room Transition").require<UIGroup>(); }
    std::size_t attacks() { return g.h.world.findAll<PlayerAttack>().size(); }
};

// Walks through `door` holding its key, and checks the hold frame by frame. Returns false (with a
// failure said) when the door was never reached.
bool walkThroughHeld(Game& t, const Door& door) {
    auto& w = t.g.h.world;
    // The one the game keeps: a room that holds a player of its own (the first) adds another for a frame.
    Player& p = t.player();
    const std::string from = w.scenes().activeName(), to = door.goToScene;
    const int id = door.doorID;
    SCOPED_TRACE(from + " door " + std::to_string(id) + " to " + to);
    auto way = approachTo(w, door);
    if (!way) {
        ADD_FAILURE() << "no floor beside the door";
        return false;
    }
    p.object().setPosition(way->from);
    p.rb->setVelocity({0, 0});
    t.g.h.input.keyDown(way->key);
    if (!t.g.h.stepUntil([&] { return t.cover().interactable; }, 120)) {
        ADD_FAILURE() << "the door was never reached";
        t.g.h.input.keyUp(way->key);
        return false;
    }
    const Vec3 touched = p.object().position();
    p.untouchable = false;  // open to hits again: only the door may keep them off
    const float hp = p.hp;
    const int attacksBefore = t.attacks();
    std::optional<Vec3> placed;
    int frames = 0;
    for (; frames < 120; ++frames) {
        // Swing and roll on alternate frames; a spit lands on the player every frame.
        t.g.h.input.keyDown(frames % 2 ? "Attack" : "Roll");
        t.g.h.step();
        t.g.h.input.keyUp(frames % 2 ? "Attack" : "Roll");
        if (!t.cover().interactable) break;  // coming off: play again
        auto& ball = w.templates().instantiate("Prefabs/Spit", Vec3{-1000, -1000, 0});
        p.onCollisionEnter(ball);
        w.destroyNow(ball);
        const Vec3 now = p.object().position();
        if (!placed && w.scenes().activeName() == to) {
            placed = w.require("SP" + std::to_string(id)).position();
            EXPECT_EQ(now, *placed) << "set down at the spawn point in the frame the room came";
        }
        EXPECT_EQ(now, placed ? *placed : touched) << frames << " frames after the touch";
        EXPECT_FALSE(p.rb->simulated()) << frames;
        EXPECT_FALSE(p.isRolling) << frames;
    }
    EXPECT_TRUE(placed) << "never set down in " << to;
    EXPECT_LT(frames, 60) << "the cover never came off";
    EXPECT_EQ(p.hp, hp);
    EXPECT_EQ(t.attacks(), attacksBefore);
    p.untouchable = true;
    // The cover going means play again: the held key walks the player on within a few frames.
    t.g.h.step(6);
    t.g.h.input.keyUp(way->key);
    EXPECT_TRUE(p.rb->simulated());
    if (placed) {
        const Vec3 now = p.object().position();
        EXPECT_GT(std::hypot(now.x - placed->x, now.y - placed->y), 0.1f) << "still held after the cover";
    }
    t.g.h.step(10);
    return placed.has_value();
}

}  // namespace

TEST(DoorHold, EveryDoorHoldsThePlayerStillUntilTheNextRoomSetsThemDown) {
    int doors = 0;
    for (int n = 1; n <= 9; ++n) {
        const std::string room = "Room " + std::to_string(n);
        std::vector<int> ids;
        {
            Game probe;
            startPlayIn(probe.g.h.world, room);
            ASSERT_TRUE(probe.g.h.stepUntil([&] { return probe.g.state() == GameState::InGame; }, 60));
            probe.g.h.step(5);
            for (auto* d : probe.g.h.world.findAll<Door>()) ids.push_back(d->doorID);
        }
        for (int id : ids) {
            Game t;
            auto& w = t.g.h.world;
            startPlayIn(w, room);
            ASSERT_TRUE(t.g.h.stepUntil([&] { return t.g.state() == GameState::InGame; }, 60));
            t.g.h.step(5);
            t.player().untouchable = true;  // the room's enemies are not what this is about
            const Door* door = nullptr;
            for (auto* d : w.findAll<Door>())
                if (d->doorID == id) door = d;
            ASSERT_NE(door, nullptr) << room << " door " << id << " of " << ids.size() << " in " << w.scenes().activeName();
            ++doors;
            if (!walkThroughHeld(t, *door)) continue;
            // And back into the room just left, rebuilt from memory.
            const Door* back = nullptr;
            for (auto* d : w.findAll<Door>())
                if (d->goToScene == room) back = d;
            ASSERT_NE(back, nullptr) << "no way back to " << room;
            walkThroughHeld(t, *back);
            EXPECT_EQ(w.scenes().activeName(), room);
        }
    }
    EXPECT_GE(doors, 16);
}

// A door to a room the content check refuses: the room is not played, the error says why in the
// check's words, and the player stays in the room they were in, the cover gone and free to walk,
// not sent round the same door again.
TEST(DoorHold, ADoorToARefusedRoomLeavesThePlayerWhereTheyWere) {
    namespace fs = std::filesystem;
    const fs::path content = e2e::shippedContentWithOwnRooms(e2e::scratch("refused-room") / "content");
    fs::copy_file(content / "rooms" / "Room 2.tmj", content / "rooms" / "Cave.tmj");

    Game t;
    auto& w = t.g.h.world;
    w.templates().setContentRoot(content);
    w.scenes().setContentRoot(content);
    startPlayIn(w, "Room 1");
    ASSERT_TRUE(t.g.h.stepUntil([&] { return t.g.state() == GameState::InGame; }, 60));
    t.g.h.step(5);
    Player& p = t.player();
    auto doors = w.findAll<Door>();
    ASSERT_FALSE(doors.empty());
    Door& door = *doors.front();
    door.goToScene = "Cave";
    auto way = approachTo(w, door);
    ASSERT_TRUE(way);
    p.object().setPosition(way->from);
    engine::LogCapture log;
    t.g.h.input.keyDown(way->key);
    ASSERT_TRUE(t.g.h.stepUntil([&] { return t.cover().interactable; }, 120)) << "the door was never reached";
    t.g.h.input.keyUp(way->key);
    ASSERT_TRUE(t.g.h.stepUntil([&] { return t.cover().alpha == 0 && !p.passingDoor; }, 120)) << "the cover stays";
    EXPECT_EQ(w.scenes().activeName(), "Room 1");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("rooms/Cave.tmj: \"Cave\" is not a room name (\"Room \" and a number); the save "
                                   "cannot hold this room"),
              std::string::npos)
        << log.errors()[0];
    // Off the door and left alone: a second of standing there raises no cover.
    t.g.h.step(60);
    EXPECT_FALSE(t.cover().interactable);
    EXPECT_FLOAT_EQ(t.cover().alpha, 0);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(p.rb->simulated());
    EXPECT_FALSE(p.isDead);
    // And free to walk.
    const Vec3 standing = p.object().position();
    t.g.h.input.keyDown(way->key);
    t.g.h.step(10);
    t.g.h.input.keyUp(way->key);
    EXPECT_NE(p.object().position(), standing);
}

/*
 * Checks where the player is set down when a room loads, by driving the SceneController directly.
 * A spawn point takes its name from its id, "SP2" for 2, and the controller looks for the name
 * held in its spawnID. LoadNextRoom first makes that name from doorID, then freezes the player and
 * raises the cover; LoadRoomCoroutine uses whatever name is already there.
 */
#include "game/rooms/SpawnPoint.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;
using testing_support::PlayerWorld;

namespace {

struct Spawns : PlayerWorld {
    SceneController* sc = nullptr;
    Spawns() { sc = &h.world.requireFirst<SceneController>(); }

    // A room whose spawn points have these ids, each at (id, 10 + id), created in this order.
    void room(const std::string& name, std::vector<int> ids) {
        // The ids are captured by value because the builder runs when the room loads, after room()
        // has returned.
        h.world.scenes().define(name, [ids](World& w) {
            w.create("Floor");
            for (int id : ids) {
                auto& o = w.create("Spawn");  // renamed by the spawn point itself
                o.localPosition = {static_cast<float>(id), 10.0f + static_cast<float>(id), 0};
                o.add<SpawnPoint>([id](SpawnPoint& s) { s.spawnID = id; });
            }
        });
    }

    void loadWithoutCover(const std::string& name) {
        sc->LoadRoomCoroutine(name, true);
        h.step(3);
    }
};

}  // namespace

TEST_F(Spawns, PlayerArrivesAtTheMatchingSpawnWhicheverIsCreatedFirst) {
    for (auto order : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
        room("Room 2", order);
        // Back to the origin, so that the second pass cannot succeed on the place left by the
        // first.
        playerObject->setPosition({0, 0, 0});
        sc->spawnID = "SP2";
        sc->LoadRoomCoroutine("Room 2", false);
        h.step();  // the room is built at the end of this frame
        EXPECT_EQ(playerObject->position(), (Vec3{2, 12, 0}));
        ASSERT_TRUE(sc->sp);
        EXPECT_EQ(sc->sp->name, "SP2");
        EXPECT_FALSE(sc->updateScene);
        // The camera snapped onto the player, keeping its own z.
        EXPECT_EQ(h.world.find("Main Camera")->position(), (Vec3{2, 12, -10}));
        h.step(2);
    }
}

TEST_F(Spawns, ARoomWithoutTheSoughtSpawnLeavesThePlayerWhereItWas) {
    // Neither id makes "SP2", and no other spawn point is taken in its stead.
    room("Room 3", {1, 4});
    playerObject->setPosition({7, 7, 0});
    sc->spawnID = "SP2";
    loadWithoutCover("Room 3");
    EXPECT_EQ(playerObject->position(), (Vec3{7, 7, 0}));
}

TEST_F(Spawns, DoorLoadFadesTheCoverAndFindsNegativeIds) {
    room("Room 4", {-2, 0, 3});
    sc->doorID = -2;
    sc->roomID = "Room 4";
    sc->LoadNextRoom();
    EXPECT_EQ(sc->spawnID, "SP-2");
    EXPECT_TRUE(sc->updateScene);
    EXPECT_FALSE(playerObject->require<RigidBody>().simulated());
    auto& cover = *h.world.find("Room Transition");
    EXPECT_TRUE(cover.require<UIGroup>().interactable);
    EXPECT_FLOAT_EQ(cover.require<UIFader>().lerpTime, 0.2f);

    // The cover takes 0.2 s to rise, 12 frames at 60 a second, so 20 leaves room for the load.
    ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == "Room 4"; }, 20));
    EXPECT_FLOAT_EQ(cover.require<UIGroup>().alpha, 1) << "the room changes under a whole cover";
    EXPECT_EQ(playerObject->position(), (Vec3{-2, 8, 0}));
    // Half a second, enough for the cover to come down again and the player's body to be released.
    h.step(30);
    EXPECT_FLOAT_EQ(cover.require<UIGroup>().alpha, 0);
    EXPECT_FALSE(cover.require<UIGroup>().interactable);
    EXPECT_TRUE(playerObject->require<RigidBody>().simulated());
    EXPECT_EQ(playerObject->position(), (Vec3{-2, 8, 0}));  // the placement holds through the physics
}

TEST_F(Spawns, SpawnIdIsKeptForLaterLoads) {
    room("Room 1", {3, 5});
    room("Room 5", {3});
    sc->doorID = 3;
    sc->roomID = "Room 5";
    sc->LoadNextRoom();
    h.step(20);
    // Room 5 also put the player at (3, 13), so without this move the last check would pass even
    // if Room 1 placed nobody.
    playerObject->setPosition({0, 0, 0});
    // A new game later loads "Room 1" without a door: the last door's spawn still applies.
    loadWithoutCover("Room 1");
    EXPECT_EQ(playerObject->position(), (Vec3{3, 13, 0}));
}

TEST_F(Spawns, SameIdTwiceTakesTheLastListedButPlacesByName) {
    room("Room 6", {1, 1});
    // Takes the place of the definition above, whose two points would both stand at (1, 11); at x
    // = 4 and x = 9 they can be told apart.
    h.world.scenes().define("Room 6", [](World& w) {
        for (float x : {4.0f, 9.0f}) {
            auto& o = w.create("Spawn");
            o.localPosition = {x, 0, 0};
            o.add<SpawnPoint>([](SpawnPoint& s) { s.spawnID = 1; });
        }
    });
    sc->spawnID = "SP1";
    loadWithoutCover("Room 6");
    // The controller's sp ends on the later of the two, while the player goes to the first object
    // found under the name "SP1".
    EXPECT_FLOAT_EQ(sc->sp->position().x, 9);
    EXPECT_FLOAT_EQ(playerObject->position().x, 4);
}

// A room changes only under a whole cover, and the cover then only fades away: the first frame of
// a new room is black, and no frame flashes. Door to a new room, door to a remembered room,
// Continue after a death, Load Game.
#include <functional>

#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"
#include "game/state/Door.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

// Runs `start`, then frame by frame watches the room's tile map (gone when the room is replaced)
// and the cover's alpha, which the next frame is drawn with.
void expectChangeUnderWholeCover(testing_support::ShippedGame& g, const char* cover, const std::function<void()>& start) {
    ObjectRef room = g.h.world.find("Tilemap");
    ASSERT_TRUE(room);
    auto& group = g.h.world.require(cover).require<UIGroup>();
    start();
    bool replaced = false;
    float last = group.alpha;
    for (int f = 0; f < 400; ++f) {
        g.h.step();
        if (!replaced && !room) {
            replaced = true;
            EXPECT_FLOAT_EQ(group.alpha, 1) << "the first frame of the new room is drawn under the whole cover";
        } else if (replaced) {
            EXPECT_LE(group.alpha, last) << f << ": the cover only fades out once the room is there";
        }
        last = group.alpha;
        if (replaced && group.alpha == 0) break;
    }
    EXPECT_TRUE(replaced);
    EXPECT_FLOAT_EQ(group.alpha, 0) << "and it comes off";
}

void throughDoor(testing_support::ShippedGame& g, const std::string& room, int doorID) {
    auto& door = g.h.world.create("Door").add<Door>([&](Door& d) {
        d.doorID = doorID;
        d.goToScene = room;
    });
    door.onTriggerEnter(g.player());
}

}  // namespace

TEST(Cover, EveryRoomChangeHappensUnderAWholeCoverThatThenOnlyFades) {
    testing_support::ShippedGame g;
    g.startPlaying();
    {
        SCOPED_TRACE("a door to a new room");
        expectChangeUnderWholeCover(g, "Room Transition", [&] { throughDoor(g, "Room 2", 12); });
    }
    {
        SCOPED_TRACE("a door to a remembered room");
        expectChangeUnderWholeCover(g, "Room Transition", [&] { throughDoor(g, "Room 1", 21); });
    }
    auto& player = g.player().require<Player>();
    {
        SCOPED_TRACE("Continue after a death");
        createCheckPoint(std::make_shared<Checkpoint>(), g.player(), true);  // and saved, for the load below
        player.hp = 5;
        g.h.world.templates().instantiate("Prefabs/Spikeball", g.player().position());
        g.h.step(60);
        ASSERT_TRUE(player.isDead);
        expectChangeUnderWholeCover(g, "Blackout", [&] { ASSERT_TRUE(g.click("Continue")); });
    }
    {
        SCOPED_TRACE("Load Game from the main menu");
        g.h.step(60);
        for (int i = 0; i < 3 && g.state() != GameState::PauseMenu; ++i) {  // the first may close the advertisement
            g.press("Escape");
            g.h.step(30);
        }
        ASSERT_EQ(g.state(), GameState::PauseMenu);
        ASSERT_TRUE(g.click("Main Menu"));
        g.h.step(60);
        ASSERT_EQ(g.state(), GameState::MainMenu);
        expectChangeUnderWholeCover(g, "Blackout", [&] { ASSERT_TRUE(g.click("Load Game")); });
        EXPECT_EQ(g.state(), GameState::InGame);
    }
}

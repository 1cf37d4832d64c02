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

// Pause, then the main menu from the pause menu.
void toMainMenuDuringPlay(testing_support::ShippedGame& g) {
    for (int i = 0; i < 3 && g.state() != GameState::PauseMenu; ++i) {  // the first may close the advertisement
        g.press("Escape");
        g.h.step(30);
    }
    ASSERT_EQ(g.state(), GameState::PauseMenu);
    ASSERT_TRUE(g.click("Main Menu"));
    g.h.step(60);
    ASSERT_EQ(g.state(), GameState::MainMenu);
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
        toMainMenuDuringPlay(g);
        expectChangeUnderWholeCover(g, "Blackout", [&] { ASSERT_TRUE(g.click("Load Game")); });
        EXPECT_EQ(g.state(), GameState::InGame);
    }
}

namespace {

// What of the menus shows: the name of the first menu drawn (active, not see-through), or "".
std::string menuShowing(testing_support::ShippedGame& g) {
    for (const char* name : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"}) {
        SceneObject* m = SceneObject::findObject(g.h.world.require("Menu_UIPanel"), name);
        if (m && m->activeInHierarchy() && m->require<UIGroup>().alpha > 0) return name;
    }
    return "";
}

}  // namespace

// The menu that started it fades out under the cover; it must be gone before the cover lifts, or
// the title (or "You died") shows over the room the player comes back to.
TEST(Cover, NoMenuLeftShowsOverTheRoomItsCoverLiftsFrom) {
    struct Route {
        const char* name;
        bool checkpoint;
        std::function<void(testing_support::ShippedGame&)> go;
    };
    auto dieThenContinue = [](testing_support::ShippedGame& g) {
        g.dieWhereStanding();
        ASSERT_TRUE(g.click("Continue"));
    };
    const Route routes[] = {
        {"Continue before any checkpoint", false, dieThenContinue},
        {"Continue at a checkpoint", true, dieThenContinue},
        {"New Game from the pause menu", false,
         [](testing_support::ShippedGame& g) {
             toMainMenuDuringPlay(g);
             ASSERT_TRUE(g.click("Start Game"));
         }},
        {"Load Game from the pause menu", true,
         [](testing_support::ShippedGame& g) {
             toMainMenuDuringPlay(g);
             ASSERT_TRUE(g.click("Load Game"));
         }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        testing_support::ShippedGame g;
        g.startPlaying();
        g.walkInto("Room 2", 12);
        if (r.checkpoint) createCheckPoint(std::make_shared<Checkpoint>(), g.player(), true);
        g.h.step(10);
        ObjectRef room = g.h.world.find("Tilemap");
        r.go(g);
        bool replaced = false;
        int shownOverPlay = 0;
        std::string what;
        for (int f = 0; f < 300; ++f) {
            g.h.step();
            replaced = replaced || !room;
            auto& cover = g.h.world.require("Blackout").require<UIGroup>();
            if (replaced && cover.alpha < 1 && g.state() == GameState::InGame && !menuShowing(g).empty()) {
                ++shownOverPlay;
                what = menuShowing(g);
            }
            if (replaced && cover.alpha == 0) break;
        }
        EXPECT_TRUE(replaced);
        EXPECT_EQ(g.h.world.require("Blackout").require<UIGroup>().alpha, 0) << "the cover came off";
        EXPECT_EQ(shownOverPlay, 0) << what << " showed over the room in play";
        EXPECT_EQ(g.state(), GameState::InGame);
    }
}

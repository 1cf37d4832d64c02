/*
 * Puts a single door in a fresh world for each case, runs the content check over it and reads the
 * problems collected as lines of text.
 */
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/core/ContentCheck.h"
#include "game/GameComponents.h"
#include "game/state/Door.h"

using namespace engine;
using namespace game;

namespace {

// The content check refuses a door that leads nowhere and names the file, the door and the field.
TEST(DoorCheck, ADoorMustLeadToARoomTheGameHas) {
    registerGameComponents();
    struct Case {
        const char* goTo;
        bool problem;
    };
    // An empty target passes: only a name that is set but not among the rooms, such as "Room 99",
    // is a problem.
    for (const Case c : {Case{"Room 2", false}, Case{"Room 99", true}, Case{"", false}}) {
        SCOPED_TRACE(c.goTo);
        Headless h;
        auto& door = h.world.create("East door");
        door.add<Door>([&](Door& d) { d.goToScene = c.goTo; });
        ContentCheck check({"Room 1", "Room 2"}, {"Prefabs/Door"});
        check.checkTree(door, "rooms/Room 1.tmj");
        if (!c.problem) {
            EXPECT_TRUE(check.problems.empty());
            continue;
        }
        // Stops here on any other count, so the index below never reads an empty list.
        ASSERT_EQ(check.problems.size(), 1u);
        const std::string& line = check.problems[0];
        // Each part is searched for separately, leaving the message's wording and order free.
        for (const char* part : {"rooms/Room 1.tmj", "East door", "Door.goToScene", "Room 99"})
            EXPECT_NE(line.find(part), std::string::npos) << line;
    }
}

}  // namespace

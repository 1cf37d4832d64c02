// Scripted play of the first room with the real game binary: what a playtester checks by hand.
// The room: the player starts at (12, -8); brown statues stand at (5.5, -5.5) and (18.5, -5.5), a
// heart lies at (4.5, -11.5) and the spike ball at (12.5, -11.5). Walking covers 4 units a second,
// 1/15 of a unit a frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/CliRun.h"

namespace {

using nlohmann::json;

json play(const std::string& script, int frames) {
    auto dir = e2e::scratch("playtest");
    // The game opens on the title screen; play begins with its first button.
    std::ofstream(dir / "input.txt") << "1 click Start Game\n" << script;
    auto run = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--seed", "1", "--data-dir",
                             (dir / "data").string(), "--input", (dir / "input.txt").string(), "--report",
                             (dir / "report.json").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    return json::parse(e2e::readFile(dir / "report.json"));
}

std::vector<json> named(const json& report, const std::string& name) {
    std::vector<json> found;
    for (auto& o : report["objects"])
        if (o["name"] == name) found.push_back(o);
    return found;
}

bool hasObjectNear(const json& report, const std::string& name, float x, float y) {
    for (auto& o : named(report, name))
        if (std::abs(o["x"].get<float>() - x) < 0.05f && std::abs(o["y"].get<float>() - y) < 0.05f) return true;
    return false;
}

json spikeball(const json& report) {
    auto balls = named(report, "Spikeball");
    EXPECT_EQ(balls.size(), 1u);
    return balls.empty() ? json::object() : balls[0];
}

// Walks straight down from the start into the spike ball below.
const std::string walkIntoTheBall = "10 hold Down\n80 release Down\n";

}  // namespace

// Walls, pillars, water and statues stop the player's feet where their tiles or bases begin.
TEST(Playtest, SolidThingsStopThePlayerAtTheirEdge) {
    struct Case {
        const char* what;
        std::string script;
        int frames;
        float x, y;
    };
    const Case cases[] = {
        {"north wall face", "10 hold Up\n", 150, 12.0f, -4.15f},
        {"pillar to the right", "10 hold Right\n", 100, 15.7f, -8.0f},
        {"pillar to the left", "10 hold Left\n", 100, 8.3f, -8.0f},
        {"north-east corner, diagonally", "10 hold Up\n10 hold Right\n", 200, 20.7f, -4.15f},
        {"south-west corner, diagonally", "10 hold Down\n10 hold Left\n", 200, 3.3f, -12.55f},
        {"water", "10 hold Down\n40 release Down\n41 hold Right\n139 release Right\n140 hold Down\n", 220, 18.5f,
         -10.55f},
        {"east statue's side", "10 hold Up\n43 release Up\n45 hold Right\n200 release Right\n", 205, 17.8f, -5.84f},
        {"west statue's base from below",
         "10 hold Up\n34 release Up\n35 hold Left\n133 release Left\n134 hold Up\n", 170, 5.5f, -6.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = play(c.script, c.frames);
        EXPECT_NEAR(report["player"]["x"].get<float>(), c.x, 0.05f);
        EXPECT_NEAR(report["player"]["y"].get<float>(), c.y, 0.05f);
    }
}

// The swing sits on the side the player faces and reaches about a unit: a statue inside it breaks
// into a heart and shards where it stood; one behind the player or out of reach stays.
TEST(Playtest, TheSwingBreaksAStatueOnlyOnTheSideThePlayerFaces) {
    // Each script ends standing level with the west statue's base, then presses J.
    struct Case {
        const char* what;
        std::string script;
        bool breaks;
    };
    const Case cases[] = {
        {"right of it, facing left", "10 hold Up\n43 release Up\n45 hold Left\n200 release Left\n210 press J\n", true},
        {"left of it, facing right",
         "10 hold Up\n62 release Up\n64 hold Left\n175 release Left\n177 hold Down\n197 release Down\n"
         "200 press Right\n205 press J\n",
         true},
        {"right of it, facing away", "10 hold Up\n43 release Up\n45 hold Left\n200 release Left\n205 press Right\n"
                                     "210 press J\n",
         false},
        {"a unit and a half away, facing it", "10 hold Up\n43 release Up\n45 hold Left\n116 release Left\n"
                                              "130 press J\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = play(c.script, 240);
        EXPECT_EQ(hasObjectNear(report, "brownstatue", 5.5f, -5.5f), !c.breaks);
        EXPECT_EQ(hasObjectNear(report, "Heart", 5.5f, -5.5f), c.breaks);
        EXPECT_EQ(hasObjectNear(report, "Statue Shards", 5.5f, -5.5f), c.breaks);
        EXPECT_TRUE(hasObjectNear(report, "brownstatue", 18.5f, -5.5f));  // the other statue is untouched
    }
}

// Touching the spike ball costs its 10 damage once and knocks it off, away from the player.
TEST(Playtest, WalkingIntoTheSpikeBallHurtsOnceAndKnocksItAway) {
    auto before = play("", 30);
    auto hit = play(walkIntoTheBall, 150);
    EXPECT_EQ(hit["player"]["hp"], 90);
    auto ball0 = spikeball(before), ball = spikeball(hit);
    // The player came from above and to the left of it: it went down and to the right.
    EXPECT_GT(ball["x"].get<float>(), ball0["x"].get<float>() + 1.0f);
    EXPECT_LT(ball["y"].get<float>(), ball0["y"].get<float>() - 0.5f);

    auto rolled = play("10 hold Down\n50 press K\n80 release Down\n", 150);
    EXPECT_EQ(rolled["player"]["hp"], 100);  // a roll passes the ball unhurt
}

TEST(Playtest, TheSwordSendsTheSpikeBallAwayFromThePlayer) {
    // Stand left of the ball, level with it, face right and swing.
    auto report = play("10 hold Left\n20 release Left\n22 hold Down\n75 release Down\n80 press Right\n85 press J\n",
                       150);
    auto ball = spikeball(report);
    EXPECT_GT(ball["x"].get<float>(), 12.5f + 1.5f);
    EXPECT_NEAR(ball["y"].get<float>(), -11.5f, 0.2f);
    EXPECT_EQ(report["player"]["hp"], 100);
}

// A heart heals only a hurt player: at full health it stays put, after the spike ball it is used.
TEST(Playtest, TheHeartHealsThePlayerAfterTheSpikeBall) {
    // After the ball: up a little, left along the pit's row above it, then down onto the heart.
    const std::string toHeart = "85 hold Up\n120 release Up\n122 hold Left\n234 release Left\n236 hold Down\n";
    auto unhurt = play("10 hold Down\n43 release Down\n45 hold Left\n157 release Left\n159 hold Down\n", 200);
    EXPECT_EQ(unhurt["player"]["hp"], 100);
    EXPECT_TRUE(hasObjectNear(unhurt, "Heart", 4.5f, -11.5f));
    EXPECT_GT(unhurt["player"]["y"].get<float>(), -10.9f);  // it stands on the heart's top like on a rock

    auto healed = play(walkIntoTheBall + toHeart, 255);  // a few frames after the pickup
    EXPECT_EQ(healed["player"]["hp"], 100);  // 90 + 20, no more than the maximum
    EXPECT_FALSE(hasObjectNear(healed, "Heart", 4.5f, -11.5f));
    EXPECT_TRUE(hasObjectNear(healed, "Heart Sparkle", 4.5f, -11.5f));
}

// Pause and resume: keys held while paused do not move the player; after resuming they do.
TEST(Playtest, EscapeTwiceResumesAndThePausedPlayerStaysPut) {
    auto paused = play("30 press Escape\n40 hold Right\n", 100);
    EXPECT_EQ(paused["gameState"], 4);
    EXPECT_NEAR(paused["player"]["x"].get<float>(), 12.0f, 0.01f);

    auto resumed = play("30 press Escape\n60 press Escape\n90 hold Right\n", 120);
    EXPECT_EQ(resumed["gameState"], 1);
    EXPECT_GT(resumed["player"]["x"].get<float>(), 13.0f);
}

// A roll with movement covers more ground than walking for the same time.
TEST(Playtest, RollingCarriesThePlayerFurtherThanWalking) {
    auto walked = play("10 hold Right\n", 43);
    auto rolled = play("10 hold Right\n20 press K\n", 43);
    EXPECT_NEAR(rolled["player"]["x"].get<float>() - walked["player"]["x"].get<float>(), 0.75f, 0.1f);
}

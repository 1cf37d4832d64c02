// A short soak of the real game: the random player takes doors, saves, dies and loads in the
// three-room soak folder with no error line and the world whole after every frame. The tour walks
// every door of the shipped world both ways and dies past every checkpoint. And the soak itself
// must notice a broken world, and tell a leak from where play happened to be.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"
#include "tools/soak/MemoryWatch.h"

namespace {

const std::filesystem::path soakContent = std::filesystem::path(DEEPCAVE_FIXTURE_DIR) / "soak";

e2e::Run runSoak(const std::vector<std::string>& args) { return e2e::runBinary(DEEPCAVE_SOAK_BINARY, args); }

long long counted(const std::string& out, const std::string& what) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("(\\d+) " + what))) return -1;
    return std::stoll(m[1]);
}

// The soak folder's rooms and templates, with one room replaced.
std::filesystem::path contentWith(const std::string& room, const std::string& extraObject) {
    auto dir = e2e::scratch("soak-content-" + std::to_string(std::hash<std::string>{}(extraObject)));
    for (const char* part : {"Prefabs", "animations", "fonts", "music", "sounds", "sprites", "tiles"})
        std::filesystem::create_directory_symlink(std::filesystem::canonical(soakContent / part), dir / part);
    std::filesystem::copy(soakContent / "rooms", dir / "rooms");
    auto path = dir / "rooms" / (room + ".tmj");
    std::string map = e2e::readFile(path);
    const std::string anchor = "\"objects\": [";
    auto at = map.find(anchor);
    EXPECT_NE(at, std::string::npos);
    map.insert(at + anchor.size(), extraObject + ",");
    std::ofstream(path) << map;
    return dir;
}

}  // namespace

TEST(Soak, TheSoakRoomsPassTheContentCheck) {
    auto r = e2e::runGame({"--check-content", "--content", soakContent.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(Soak, ShortRunTakesDoorsSavesDiesAndLoadsCleanly) {
    // A short run is still settling in (each room's art is first read here), so memory is left to
    // the long run.
    auto r = runSoak({"--frames", "2400", "--seed", "1", "--content", soakContent.string(), "--max-growth-kib", "-1"});
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("soak: passed"), std::string::npos) << r.out;
    for (const char* what : {"doors taken", "saves", "deaths", "loads", "new games"}) EXPECT_GT(counted(r.out, what), 0) << what << "\n" << r.out;
}

TEST(Soak, ABrokenWorldFailsTheRun) {
    struct Case {
        const char* room;
        const char* object;
        const char* said;
    };
    const Case cases[] = {
        // A room's own player that does not stand down for the first one.
        {"Room 2",
         R"({"id": 900, "name": "Player", "x": 192, "y": 136, "width": 0, "height": 0, "point": true, "properties": [
             {"name": "template", "type": "string", "value": "Prefabs/Player"},
             {"name": "Player.isPersistent", "type": "bool", "value": false}]})",
         "2 players in the world"},
        // A door into a room the game does not have: the room holding it is refused, and the door
        // leading there fails with an error line.
        {"Room 2",
         R"({"id": 900, "name": "Door", "x": 120, "y": 104, "width": 0, "height": 0, "point": true, "properties": [
             {"name": "template", "type": "string", "value": "Prefabs/Door"},
             {"name": "Door.goToScene", "type": "string", "value": "Room 99"}]})",
         "error line: "},
    };
    for (const auto& c : cases) {
        auto dir = contentWith(c.room, c.object);
        auto r = runSoak({"--frames", "1200", "--seed", "8", "--content", dir.string(), "--max-growth-kib", "-1"});
        EXPECT_EQ(r.exit, 1) << c.said << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("soak: FAILED"), std::string::npos) << r.out;
    }
}

namespace {

// What the shipped rooms hold, read from their maps: each room's number, its doors and whether a
// checkpoint statue stands in it.
struct ShippedWorld {
    std::map<std::string, int> doors;
    std::set<std::string> statueRooms;
};

ShippedWorld shippedWorld() {
    ShippedWorld w;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(DEEPCAVE_CONTENT_DIR) / "rooms")) {
        const std::string room = e.path().stem().string();
        w.doors[room] = 0;
        auto map = nlohmann::json::parse(e2e::readFile(e.path()));
        for (auto& layer : map["layers"])
            for (auto& o : layer.value("objects", nlohmann::json::array()))
                for (auto& p : o.value("properties", nlohmann::json::array())) {
                    if (p["name"] != "template") continue;
                    if (p["value"] == "Prefabs/Door") ++w.doors[room];
                    if (p["value"] == "Prefabs/statue") w.statueRooms.insert(room);
                }
    }
    return w;
}

int number(const std::string& room) { return std::stoi(room.substr(4)); }

}  // namespace

TEST(Soak, TheTourWalksEveryDoorBothWaysAndComesBackToEveryCheckpoint) {
    const ShippedWorld world = shippedWorld();
    long long doors = 0, respawns = 0;
    for (auto& [room, n] : world.doors) doors += n;
    for (auto& statue : world.statueRooms)
        for (auto& [room, n] : world.doors) respawns += number(room) > number(statue);

    auto r = runSoak({"--tour", "--frames", "30000", "--content", DEEPCAVE_CONTENT_DIR, "--max-growth-kib", "-1"});
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("tour: passed"), std::string::npos) << r.out;
    EXPECT_EQ(counted(r.out, "rooms,"), static_cast<long long>(world.doors.size())) << r.out;
    EXPECT_EQ(counted(r.out, "different doors walked"), doors) << "every door, each from its own room\n" << r.out;
    EXPECT_EQ(counted(r.out, "respawns"), respawns) << "a death in every room past each checkpoint\n" << r.out;
    EXPECT_EQ(counted(r.out, "restarts"), 1) << "a death before any checkpoint\n" << r.out;
    EXPECT_EQ(counted(r.out, "new games"), 1) << r.out;
}

namespace {

// A made-up run of 100,000 frames sampled every 100, warm at 20,000: play moves between a new game
// in the first room (nothing remembered) and Rooms 3, 5 and 8 with the rooms before them
// remembered, which hold 400, 700 and 1,500 KiB more; `deep(frame)` sends it down the chain, 2,000
// frames a room; `leak(frame)` is what a leak has added by then.
std::vector<soak::MemorySample> madeUpRun(const std::function<long long(long long)>& leak,
                                          const std::function<bool(long long)>& deep) {
    std::vector<soak::MemorySample> run;
    for (long long f = 100; f <= 100000; f += 100) {
        const int place = deep(f) ? 1 + static_cast<int>(f / 2000 % 3) : 0;
        const long long wobble = (f / 100) % 7 * 40;  // shots and particles come and go
        const long long held[] = {0, 400, 700, 1500};
        const char* scene[] = {"Room 1", "Room 3", "Room 5", "Room 8"};
        const int remembered[] = {0, 2, 4, 7};
        run.push_back({f, 15000 + held[place] + wobble + leak(f), -1, scene[place], remembered[place]});
    }
    return run;
}

}  // namespace

TEST(SoakMemory, AnHonestRunPassesWherePlayWasAndThroughAStepUpButALeakFails) {
    auto alternating = [](long long f) { return f / 6000 % 2 == 1; };
    // Never in the first room in one half: the least held over a half is then no guide at all.
    auto deepFirst = [](long long f) { return f < 60000 || f / 6000 % 4 == 0; };
    auto deepLast = [](long long f) { return f >= 60000 || f / 6000 % 4 == 0; };
    auto none = [](long long) { return 0LL; };
    auto perDoor = [](long long kib) {  // a door every 250 frames
        return [kib](long long f) { return f / 250 * kib; };
    };
    struct Case {
        const char* what;
        std::function<long long(long long)> leak;
        std::function<bool(long long)> deep;
        bool fails;
    } cases[] = {
        {"honest, alternating", none, alternating, false},
        {"honest, deep first", none, deepFirst, false},
        {"honest, deep last", none, deepLast, false},
        {"1 KiB a door", perDoor(1), alternating, true},
        {"1 KiB a door, deep first", perDoor(1), deepFirst, true},
        {"1 KiB a door, deep last", perDoor(1), deepLast, true},
        // Rooms first met before the run is warm grow what is held; that is the working set.
        {"working set before warm", [](long long f) { return std::min(f, 20000LL) / 10; }, alternating, false},
        // A busier fight than any before moves a store's mark up once, for good.
        {"a store's mark steps up", [](long long f) { return f < 55000 ? 0LL : 256LL; }, alternating, false},
        {"a store's mark steps up, 1 KiB a door", [](long long f) { return (f < 55000 ? 0 : 256) + f / 250; },
         deepFirst, true},
    };
    for (const auto& c : cases) {
        auto v = soak::judgeMemory(madeUpRun(c.leak, c.deep), 20000, 100000, 64);
        EXPECT_TRUE(v.judged) << c.what << ": " << v.said;
        EXPECT_EQ(v.failed, c.fails) << c.what << ": " << v.said;
    }
}

TEST(SoakMemory, NoVerdictWithoutAWarmRunOrAHeapToRead) {
    auto run = madeUpRun([](long long f) { return f; }, [](long long f) { return f / 6000 % 2 == 1; });
    auto unread = run;
    for (auto& s : unread) s.heapKiB = -1;  // a sanitizer's allocator
    auto onePlace = run;
    for (auto& s : onePlace) s.scene = "Room 1", s.remembered = 0;
    const struct {
        const char* what;
        std::vector<soak::MemorySample> samples;
        long long warm;
    } cases[] = {{"never warm", run, -1}, {"warm at the last frame", run, 100000}, {"heap unread", unread, 20000},
                 {"one place", onePlace, 20000}};
    for (const auto& c : cases) {
        auto v = soak::judgeMemory(c.samples, c.warm, 100000, 64);
        EXPECT_FALSE(v.judged) << c.what;
        EXPECT_FALSE(v.failed) << c.what;
        EXPECT_NE(v.said.find("not judged"), std::string::npos) << c.what << ": " << v.said;
    }
}

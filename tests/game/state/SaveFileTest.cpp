#include <algorithm>
#include <csignal>
#include <cstdint>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <limits>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/formats/NrbfString.h"
#include "engine/platform/AtomicFile.h"
#include "fuzz/SaveFileSupport.h"

namespace {

using namespace game;
using nlohmann::ordered_json;
using testing_support::knownContent;
using testing_support::sampleSave;
using testing_support::TempDir;

// A full disk in miniature: no file may grow past `bytes` while it lives (the signal ignored, so a
// write fails with EFBIG as on a full disk).
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ordered_json parsed(const SaveFile& s) { return ordered_json::parse(engine::readNrbfString(encodeSaveFile(s))); }

std::vector<std::string> keysOf(const ordered_json& o) {
    std::vector<std::string> k;
    for (auto& [key, value] : o.items()) k.push_back(key);
    return k;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spill(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(SaveFileText, MembersAreNamedAndOrderedAsEachRecordDeclaresThem) {
    auto j = parsed(sampleSave());
    const auto& cp = j["playerData"]["checkpoint"];
    using Keys = std::vector<std::string>;
    const Keys player = {"health", "pos", "scene", "checkpoint"};
    struct Case { const char* where; const ordered_json& record; Keys keys; };
    const std::vector<Case> cases = {
        {"root", j, {"currentScene", "playerData", "rooms"}},
        {"playerData", j["playerData"], player},
        {"psa", cp["psa"], player},
        {"checkpoint", cp, {"psa", "esa_list", "rock_list", "healthItemSaveDatas", "spikeBall_list", "cpsd_list", "idsd_list"}},
        {"room", j["rooms"][0], {"roomID", "esa_list", "rock_list", "healthItemSaveDatas", "spikeBall_list", "idsd_list", "cpsd_list"}},
        {"enemy", cp["esa_list"][0],
         {"pos", "enemyType", "hasKey", "health", "knockback", "deathTimer", "speed", "evadeDist", "attDist",
          "dashRandCD", "dashCD", "dashSpeed", "dashTimer", "shootRandCD", "shootCD", "shootSpeed", "shootTimer",
          "shootDelay", "isHitCD", "isHitTimer", "dist", "dmg", "canDie", "isHit", "damagePlayer", "dash", "shoot",
          "randPLimit", "pBase", "mass", "lineardrag", "color", "scalex", "scaley", "scalez"}},
        {"rock", cp["rock_list"][0], {"hp", "hpMax", "losthp", "pos"}},
        {"heart", cp["healthItemSaveDatas"][0], {"Health", "pos"}},
        {"spike ball", cp["spikeBall_list"][0], {"dmg", "kb", "dist", "pos", "color", "scale"}},
        {"dropper", cp["idsd_list"][0], {"type", "drop", "particles", "pos"}},
        {"statue", cp["cpsd_list"][0], {"pos", "isUsed", "visable"}},
        {"2D vector", cp["rock_list"][0]["pos"], {"x", "y"}},
        {"3D vector", cp["spikeBall_list"][0]["scale"], {"x", "y", "z"}},
        {"colour", cp["esa_list"][0]["color"], {"r", "g", "b", "a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(keysOf(c.record), c.keys) << c.where;
}

TEST(SaveFileText, ValuesTakeTheirJsonForms) {
    auto j = parsed(sampleSave());
    const auto& cp = j["playerData"]["checkpoint"];
    EXPECT_EQ(j["currentScene"], "Room 3");
    EXPECT_EQ(cp["esa_list"][0]["enemyType"], 4);                  // enumerations as their integer
    EXPECT_EQ(cp["esa_list"][0]["hasKey"], true);
    EXPECT_TRUE(cp["healthItemSaveDatas"][0]["Health"].is_number_integer());
    EXPECT_EQ(cp["idsd_list"][0]["type"], 1);
    EXPECT_EQ(cp["idsd_list"][0]["drop"], "Prefabs/Heart");         // templates by resource path
    EXPECT_TRUE(cp["idsd_list"][0]["particles"].is_null());         // or null when none
    EXPECT_TRUE(cp["psa"]["checkpoint"].is_null());
    EXPECT_EQ(j["rooms"][0]["spikeBall_list"][0]["color"], (ordered_json{{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}));
    EXPECT_EQ(cp["spikeBall_list"][0]["scale"], (ordered_json{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}));
    // Pretty-printed: one member per line.
    auto text = saveFileJson(sampleSave());
    EXPECT_NE(text.find("\n    \"playerData\": {\n"), std::string::npos) << text.substr(0, 200);
}

TEST(SaveFileText, EmptyRoomMemoryWritesEmptyRooms) {
    auto s = sampleSave();
    s.rooms.clear();
    EXPECT_NE(saveFileJson(s).find("\"rooms\": []"), std::string::npos);
}

TEST(SaveFileText, EveryPlayerHealthIsZero) {
    auto s = sampleSave();
    // Even a psa that was handed a checkpoint by mistake writes none: the type's cycle stays finite.
    s.playerData.checkpoint->psa.checkpoint = s.playerData.checkpoint;
    auto j = parsed(s);
    EXPECT_EQ(j["playerData"]["health"], 0.0);
    EXPECT_EQ(j["playerData"]["checkpoint"]["psa"]["health"], 0.0);
    EXPECT_TRUE(j["playerData"]["checkpoint"]["psa"]["checkpoint"].is_null());
    s.playerData.checkpoint->psa.checkpoint.reset();
}

// The writer streams its text; it must be exactly what the JSON library prints for the same tree,
// whatever the values: float forms, non-finite floats, escapes, empty lists, no checkpoint.
TEST(SaveFileText, StreamedTextIsTheLibrarysOwnPrinting) {
    using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                           std::uint64_t, float>;
    using lim = std::numeric_limits<float>;
    struct Case { const char* name; float f; const char* text; };
    const std::vector<Case> cases = {
        {"plain", 0.1f, "Room 1"},
        {"negative zero", -0.0f, "Room \"quoted\" \\ back"},
        {"smallest denormal", lim::denorm_min(), "tab\tnew\nline\x01"},
        {"largest", -lim::max(), "caf\xC3\xA9 \xE2\x9C\x93"},
        {"not a number", lim::quiet_NaN(), "/slash"},
        {"infinity", lim::infinity(), ""},
        {"whole", 16777216.0f, "Room 12"},
    };
    for (const auto& c : cases) {
        auto s = sampleSave();
        s.currentScene = c.text;
        s.playerData.pos = {c.f, -c.f};
        s.rooms[0].esa_list[0].health = c.f;
        s.rooms[0].esa_list[0].randPLimit = -1;
        s.rooms[1].esa_list.clear();
        s.rooms.push_back({});
        const auto text = saveFileJson(s);
        EXPECT_EQ(FloatJson::parse(text).dump(4), text) << c.name;
        s.playerData.checkpoint.reset();
        const auto noCheckpoint = saveFileJson(s);
        EXPECT_EQ(FloatJson::parse(noCheckpoint).dump(4), noCheckpoint) << c.name;
    }
}

// Nesting is counted as the parser goes: a value inside 16 lists is read (and refused as the wrong
// shape), one inside 17 is refused as too deep.
TEST(SaveFileRead, NestingLimitSitsAtSixteenLevels) {
    struct Case { int levels; const char* message; };
    for (auto [levels, message] : {Case{1, "root: expected an object"}, {16, "root: expected an object"},
                                   {17, "nested deeper than 16"}, {18, "nested deeper than 16"}}) {
        const auto text = std::string(static_cast<std::size_t>(levels), '[') + "1" + std::string(static_cast<std::size_t>(levels), ']');
        try {
            decodeSaveFile(engine::writeNrbfString(text), knownContent());
            ADD_FAILURE() << levels << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << levels << ": " << e.what();
        }
    }
}

// Past 64 members an object is no record of a save, and a list of members searched on every
// insert must not grow without bound.
TEST(SaveFileRead, ObjectsHoldAtMostSixtyFourMembers) {
    for (int members : {64, 65}) {
        std::string text = "{";
        for (int i = 0; i < members; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\": 0";
        text += "}";
        try {
            decodeSaveFile(engine::writeNrbfString(text), knownContent());
            ADD_FAILURE() << members << ": accepted";
        } catch (const engine::DataError& e) {
            const bool tooMany = std::string(e.what()).find("more than 64 members") != std::string::npos;
            EXPECT_EQ(tooMany, members > 64) << members << ": " << e.what();
        }
    }
}

// Members are looked for from where the last one was found; a file written in another order
// reads the same.
TEST(SaveFileRead, MembersInAnyOrderReadTheSame) {
    const auto bytes = encodeSaveFile(sampleSave());
    std::function<ordered_json(const ordered_json&)> reversed = [&](const ordered_json& j) {
        if (j.is_array()) {
            ordered_json out = ordered_json::array();
            for (const auto& e : j) out.push_back(reversed(e));
            return out;
        }
        if (!j.is_object()) return j;
        ordered_json out = ordered_json::object();
        std::vector<std::pair<std::string, ordered_json>> members;
        for (const auto& [k, v] : j.items()) members.emplace_back(k, reversed(v));
        for (auto m = members.rbegin(); m != members.rend(); ++m) out[m->first] = m->second;
        return out;
    };
    const auto shuffled = reversed(ordered_json::parse(engine::readNrbfString(bytes)));
    ASSERT_NE(shuffled.dump(4), engine::readNrbfString(bytes));
    const auto back = decodeSaveFile(engine::writeNrbfString(shuffled.dump(4)), knownContent());
    EXPECT_EQ(encodeSaveFile(back), bytes);
}

TEST(SaveFileRoundTrip, WriteReadWriteGivesTheSameBytesAndRecords) {
    const auto original = sampleSave();
    const auto bytes = encodeSaveFile(original);
    const auto back = decodeSaveFile(bytes, knownContent());
    EXPECT_EQ(encodeSaveFile(back), bytes);

    EXPECT_EQ(back.currentScene, original.currentScene);
    EXPECT_EQ(back.playerData.pos, original.playerData.pos);
    EXPECT_EQ(back.rooms, original.rooms);
    const auto &a = *back.playerData.checkpoint, &b = *original.playerData.checkpoint;
    EXPECT_EQ(a.psa.scene, b.psa.scene);
    EXPECT_EQ(a.psa.pos, b.psa.pos);
    EXPECT_FALSE(a.psa.checkpoint);
    EXPECT_EQ(a.esa_list, b.esa_list);  // includes float extremes and int limits, bit for bit
    EXPECT_EQ(a.rock_list, b.rock_list);
    EXPECT_EQ(a.healthItemSaveDatas, b.healthItemSaveDatas);
    EXPECT_EQ(a.spikeBall_list, b.spikeBall_list);
    EXPECT_EQ(a.cpsd_list, b.cpsd_list);
    EXPECT_EQ(a.idsd_list, b.idsd_list);
}

// The fuzzing seeds are saves as the writer makes them; each must still load and write back unchanged.
TEST(SaveFileRoundTrip, SeedSavesLoadAndWriteBackUnchanged) {
    const auto corpus = std::filesystem::path(DEEPCAVE_FIXTURE_DIR) / ".." / ".." / "fuzz" / "corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const auto bytes = slurp(entry.path());
        EXPECT_EQ(encodeSaveFile(decodeSaveFile(bytes, knownContent())), bytes) << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 1) << corpus;
}

TEST(SaveFileRead, MissingMembersTakeTheirDefaults) {
    const char* text = R"({"playerData": {"checkpoint": {"psa": {"scene": "Room 2"}, "esa_list": [{"pos": {"y": 4}}]}},
                           "rooms": [{"roomID": "Room 1", "spikeBall_list": [{}]}]})";
    auto s = decodeSaveFile(engine::writeNrbfString(text), knownContent());
    EXPECT_FALSE(s.currentScene);
    EXPECT_FALSE(s.playerData.scene);
    const auto& cp = *s.playerData.checkpoint;
    EXPECT_EQ(cp.psa.pos, (engine::Vec2{0, 0}));
    ASSERT_EQ(cp.esa_list.size(), 1u);
    EXPECT_EQ(cp.esa_list[0].pos, (engine::Vec2{0, 4}));
    EXPECT_EQ(static_cast<int>(cp.esa_list[0].enemyType), 0);
    EXPECT_EQ(cp.esa_list[0].color, NoColor);
    EXPECT_TRUE(cp.rock_list.empty() && cp.cpsd_list.empty() && cp.idsd_list.empty());
    ASSERT_EQ(s.rooms.size(), 1u);
    EXPECT_EQ(s.rooms[0].spikeBall_list, std::vector<SpikeBallSaveData>{SpikeBallSaveData{}});
    EXPECT_TRUE(s.rooms[0].esa_list.empty());
}

// A key written twice in one object reads as the JSON library reads it: the last value wins. Many
// keys test the reader's quick path for new keys as well as the search for repeated ones.
TEST(SaveFileRead, ARepeatedKeyTakesItsLastValue) {
    std::string enemy = R"({"pos": {"x": 1, "y": 2}, "health": 5)";
    for (int i = 0; i < 40; ++i) enemy += ", \"unknown" + std::to_string(i) + "\": " + std::to_string(i);
    enemy += R"(, "health": 7, "pos": {"y": 9}})";
    const std::string text = R"({"playerData": {"checkpoint": {"psa": {"scene": "Room 2"}, "esa_list": [)" + enemy +
                             R"(]}}, "rooms": []})";
    auto s = decodeSaveFile(engine::writeNrbfString(text), knownContent());
    const auto& e = s.playerData.checkpoint->esa_list.at(0);
    EXPECT_EQ(e.health, 7);
    EXPECT_EQ(e.pos, (engine::Vec2{0, 9})) << "the whole later value replaces the earlier one";
}

TEST(SaveFileRead, CheckpointInsideAPsaIsIgnored) {
    const char* text = R"({"playerData": {"checkpoint": {"psa": {"scene": "Room 2", "checkpoint": [1, "junk"]}}}, "rooms": []})";
    auto s = decodeSaveFile(engine::writeNrbfString(text), knownContent());
    EXPECT_FALSE(s.playerData.checkpoint->psa.checkpoint);
}

// Each damaged file is refused with a message saying where, and the file stays as it was.
TEST(SaveFileRead, DamagedFilesFailCleanlyAndChangeNothing) {
    const std::string good = saveFileJson(sampleSave());
    auto edit = [&](auto change) {
        auto j = ordered_json::parse(good);
        change(j);
        return engine::writeNrbfString(j.dump(4));
    };
    auto stream = engine::writeNrbfString(good);
    auto forged = stream.substr(0, 22) + std::string("\xFF\xFF\xFF\x7F", 4) + stream.substr(24);
    struct Case { const char* name; std::string bytes; const char* message; };
    const std::vector<Case> cases = {
        {"truncated", stream.substr(0, stream.size() / 2), "exceeds"},
        {"not a stream at all", good, "byte 0"},
        {"root is a class record", stream.substr(0, 17) + '\x05' + stream.substr(18), "byte 17"},
        {"forged huge length", forged, "exceeds"},
        {"bad JSON", engine::writeNrbfString(good.substr(0, good.size() - 2)), "not JSON"},
        {"JSON root not an object", engine::writeNrbfString("[1, 2]"), "root: expected an object"},
        {"text member a number", edit([](auto& j) { j["currentScene"] = 3; }), "currentScene: expected a string or null"},
        {"float member a string", edit([](auto& j) { j["playerData"]["checkpoint"]["esa_list"][0]["health"] = "x"; }),
         "playerData.checkpoint.esa_list[0].health: expected a number"},
        {"bool member a number", edit([](auto& j) { j["rooms"][1]["cpsd_list"][0]["isUsed"] = 1; }),
         "rooms[1].cpsd_list[0].isUsed: expected true or false"},
        {"int member a fraction", edit([](auto& j) { j["playerData"]["checkpoint"]["healthItemSaveDatas"][0]["Health"] = 1.5; }),
         "healthItemSaveDatas[0].Health: expected a whole number"},
        {"int member out of range", edit([](auto& j) { j["rooms"][0]["esa_list"][0]["pBase"] = 1ll << 40; }),
         "esa_list[0].pBase: integer out of range"},
        {"float beyond a float", engine::writeNrbfString(R"({"playerData": {"health": 1e39}})"), "not JSON"},
        {"vector member a list", edit([](auto& j) { j["rooms"][0]["esa_list"][0]["pos"] = {1, 2}; }),
         "rooms[0].esa_list[0].pos: expected an object"},
        {"vector part a string", edit([](auto& j) { j["playerData"]["pos"]["y"] = "1"; }), "playerData.pos.y: expected a number"},
        {"list an object", edit([](auto& j) { j["rooms"][0]["rock_list"] = ordered_json::object(); }),
         "rooms[0].rock_list: expected a list"},
        {"list element a number", edit([](auto& j) { j["rooms"] = {1}; }), "rooms[0]: expected an object"},
        {"list null", edit([](auto& j) { j["rooms"] = nullptr; }), "rooms: expected a list"},
        {"no checkpoint", edit([](auto& j) { j["playerData"].erase("checkpoint"); }), "holds no checkpoint"},
        {"checkpoint without scene", edit([](auto& j) { j["playerData"]["checkpoint"]["psa"]["scene"] = nullptr; }),
         "psa.scene: missing room name"},
        {"checkpoint in an unknown room", edit([](auto& j) { j["playerData"]["checkpoint"]["psa"]["scene"] = "Room 13"; }),
         "psa.scene: no such room"},
        {"duplicate roomID", edit([](auto& j) { j["rooms"][1]["roomID"] = "Room 1"; }), "rooms[1].roomID: room listed twice"},
        {"unknown room", edit([](auto& j) { j["rooms"][1]["roomID"] = "Room 40"; }), "rooms[1].roomID: no such room"},
        {"room without id", edit([](auto& j) { j["rooms"][0].erase("roomID"); }), "rooms[0].roomID: missing room name"},
        {"unknown template", edit([](auto& j) { j["rooms"][0]["idsd_list"][0]["drop"] = "Prefabs/Bomb"; }),
         "rooms[0].idsd_list[0].drop: no such template"},
        {"template not a path", edit([](auto& j) { j["rooms"][0]["idsd_list"][0]["particles"] = 7; }),
         "particles: expected a template path"},
        {"nested too deep", engine::writeNrbfString(std::string(40, '[') + std::string(40, ']')), "nested deeper"},
    };
    TempDir dir("savefile-damaged");
    for (const auto& c : cases) {
        spill(saveFilePath(dir.path), c.bytes);
        try {
            readSaveFile(dir.path, knownContent());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::DataError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.name << ": " << msg;
            EXPECT_EQ(msg.rfind(saveFilePath(dir.path).string(), 0), 0u) << c.name << ": names the file: " << msg;
        }
        EXPECT_EQ(slurp(saveFilePath(dir.path)), c.bytes) << c.name;
    }
}

// Names that do not follow "Room <number>" are refused by the naming rule itself, whatever the game
// claims to have.
TEST(SaveFileRead, RoomNamesOutsideTheNamingRuleAreRefused) {
    auto anything = knownContent();
    anything.hasScene = [](std::string_view) { return true; };
    for (const char* name : {"Kitchen", "Room ", "Room", "room 1", "Room 1a", "Room -1", "Room  1", "Room 99999999999"}) {
        auto s = sampleSave();
        s.rooms[0].roomID = name;
        try {
            decodeSaveFile(encodeSaveFile(s), anything);
            ADD_FAILURE() << name << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("not a room name"), std::string::npos) << e.what();
        }
    }
}

TEST(SaveFileStorage, LivesAsSavefileJsonInTheDataFolder) {
    TempDir dir("savefile-storage");
    EXPECT_EQ(saveFilePath("/data/dir").string(), "/data/dir/savefile.json");
    EXPECT_FALSE(saveFileExists(dir.path));
    EXPECT_NO_THROW(deleteSaveFile(dir.path));  // nothing to delete is no error

    writeSaveFile(dir.path, sampleSave());
    EXPECT_TRUE(saveFileExists(dir.path));
    EXPECT_EQ(slurp(dir.path / "savefile.json"), encodeSaveFile(sampleSave()));

    auto smaller = sampleSave();
    smaller.rooms.clear();
    writeSaveFile(dir.path, smaller);  // each save replaces the whole file
    EXPECT_TRUE(readSaveFile(dir.path, knownContent()).rooms.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file left behind";

    deleteSaveFile(dir.path);
    EXPECT_FALSE(saveFileExists(dir.path));
    EXPECT_THROW(readSaveFile(dir.path, knownContent()), std::system_error);
}

TEST(SaveFileStorage, FailedWriteReportsAndKeepsTheOldSave) {
    TempDir dir("savefile-failed-write");
    writeSaveFile(dir.path, sampleSave());
    const auto before = slurp(saveFilePath(dir.path));
    EXPECT_THROW(writeSaveFile(dir.path / "missing", sampleSave()), std::system_error);
    {
        const FileSizeLimit fullDisk(16);
        EXPECT_THROW(writeSaveFile(dir.path, SaveFile{}), std::system_error);
    }
    EXPECT_EQ(slurp(saveFilePath(dir.path)), before);
    EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{"savefile.json"}));  // no temporary left behind
}

// What others plant beside the save (a link out of the folder, a pipe) is never followed or
// opened: the save replaces a link, a pipe is refused unread, and the owner clears stray temporaries.
TEST(SaveFileStorage, NothingPlantedBesideTheSaveIsFollowedOrOpened) {
    TempDir dir("savefile-planted");
    TempDir elsewhere("savefile-planted-target");
    const auto victim = elsewhere.path / "victim";
    spill(victim, "keep");
    const auto save = saveFilePath(dir.path);
    std::filesystem::create_symlink(victim, save.string() + ".tmp");  // the name every save once used
    ASSERT_EQ(::mkfifo((save.string() + ".1-1-0.tmp").c_str(), 0644), 0);
    std::filesystem::create_symlink(victim, save);

    writeSaveFile(dir.path, sampleSave());
    EXPECT_EQ(slurp(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(save));
    EXPECT_EQ(readSaveFile(dir.path, knownContent()).currentScene, sampleSave().currentScene);
    EXPECT_EQ(engine::removeStrayTemporaries(save), 2);
    EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{"savefile.json"}));
    EXPECT_EQ(slurp(victim), "keep");

    std::filesystem::remove(save);
    ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0);
    try {
        readSaveFile(dir.path, knownContent());  // would wait for a writer for ever if it opened it so
        ADD_FAILURE() << "a pipe was read as a save";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
}

TEST(SaveFileStorage, OversizedFileIsRefusedBeforeReading) {
    TempDir dir("savefile-oversized");
    spill(saveFilePath(dir.path), "");
    std::filesystem::resize_file(saveFilePath(dir.path), MaxSaveFileBytes + 1);
    try {
        readSaveFile(dir.path, knownContent());
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
}

// The file is read into a buffer sized from what it holds: every byte arrives, none past the bound.
TEST(SaveFileStorage, BoundedReadGetsEveryByteUpToTheBound) {
    TempDir dir("bounded-read");
    const auto file = dir.path / "bytes";
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{200001}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        spill(file, bytes);
        EXPECT_EQ(engine::readFileBounded(file, size), bytes) << size;
        if (size > 0) {
            EXPECT_THROW(engine::readFileBounded(file, size - 1), engine::DataError) << size;
        }
    }
}

}  // namespace

/*
 * Builds a small content folder in the temporary directory, breaks it in one way or another and
 * reads the problems checkContent lists. ContentFolder lays down a folder that passes; the tests
 * then overwrite or add files and expect messages that name the file, the object and the field.
 * Many of them also load the same content in a Headless world, to show that play refuses what the
 * check refuses. The component types, among them one defined here that leads to another room, are
 * registered once before the tests run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/Headless.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/formats/TiledScene.h"
#include "engine/platform/CheckContent.h"
#include "tests/support/SoundFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = DEEPCAVE_FIXTURE_DIR "/render";

// A component that leads to another scene: its own check knows whether that scene exists.
class Exit : public Component {
public:
    std::string room;
    // The name given here is what data files use: "room" inside a component, "Exit.room" as a
    // property in a room.
    static void describe(Fields<Exit>& f) { f.field("room", &Exit::room); }
    // Called on a built component, so it sees the value after template and room have been
    // combined. The first argument of problem() is the field, which comes out in the message as
    // 'Exit.room'.
    void checkContent(ContentCheck& check) const {
        if (!check.sceneExists(room)) check.problem("room", "no room '" + room + "'");
    }
};

// Does its work in the constructor, so the one global object below registers the types before
// main() runs a test, and only once for the whole program.
struct Registered {
    Registered() {
        registerEngineComponents();
        registerComponent<Exit>("Exit");
    }
};
const Registered registered;

// Replaces the whole file if it exists and makes missing folders, so a test can put a broken
// version over a good one.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A point object as Tiled writes it. The id matters only where another object's property of type
// "object" refers to it.
json tiledObject(int id, const std::string& name, json properties) {
    return {{"id", id}, {"name", name}, {"type", ""}, {"x", 8}, {"y", 8}, {"point", true}, {"properties", properties}};
}
json prop(const char* name, const char* type, json value) { return {{"name", name}, {"type", type}, {"value", value}}; }

// A room of the render fixtures' tile set holding `objects`.
std::string room(json objects, const std::string& tileset = "../tiles/test.tsj") {
    // Starts from a fixture room and changes only its tile set and its objects, so layer 1 of that
    // file has to remain the object layer. The tile set's path is relative to the rooms folder.
    json doc = json::parse(std::ifstream(fixtures / "rooms" / "Objects.tmj"));
    doc["tilesets"] = json::array({{{"firstgid", 1}, {"source", tileset}}});
    doc["layers"][1]["objects"] = std::move(objects);
    return doc.dump(1);
}

// A small content folder that checks clean: one room, one template using a sprite, a sound and
// an animation controller.
class ContentFolder : public ::testing::Test {
protected:
    // The same path is used by every test in one process, so tests depend on SetUp and TearDown
    // clearing it. The process id keeps parallel runs apart.
    fs::path root = fs::temp_directory_path() / ("deepcave-content-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
        // Copies, not links: the tests overwrite and delete these files, and the fixtures must
        // stay as they are.
        for (const char* dir : {"sprites", "animations", "tiles"})
            fs::copy(fixtures / dir, root / dir, fs::copy_options::recursive);
        // The check also wants the font that play uses, so a clean folder needs one.
        fs::copy(fs::path(DEEPCAVE_CONTENT_DIR) / "fonts", root / "fonts", fs::copy_options::recursive);
        fs::create_directories(root / "sounds");
        fs::copy_file(fs::path(DEEPCAVE_CONTENT_DIR) / "sounds" / "heart.wav", root / "sounds" / "beep.wav");
        write(root / "Prefabs" / "Good.json", R"({"name": "Good", "components": [
            {"type": "SpriteRenderer", "sprite": "grid.png#1"}, {"type": "AudioSource", "clip": "sounds/beep.wav"},
            {"type": "Animator", "controller": "hero"}]})");
        write(root / "rooms" / "Room 1.tmj",
              room(json::array({tiledObject(1, "Goody", {prop("template", "string", "Prefabs/Good")})})));
    }
    void TearDown() override { fs::remove_all(root); }

    // Every problem must name the broken file; the clean ones say nothing.
    void expectOnlyProblem(const std::string& file, const std::vector<std::string>& expected) {
        // Checks the whole folder, and every problem found must name the file and contain all the
        // expected fragments. It therefore suits only a break that shows up in one kind of
        // message; other tests search the list themselves.
        auto r = checkContent(root);
        ASSERT_FALSE(r.problems.empty()) << file << " passed the check";
        for (auto& p : r.problems) {
            EXPECT_NE(p.find(file), std::string::npos) << "blames another file: " << p;
            for (auto& e : expected) EXPECT_NE(p.find(e), std::string::npos) << "'" << e << "' missing from: " << p;
        }
    }
};

TEST_F(ContentFolder, CleanFolderPassesAndCountsWhatItRead) {
    auto r = checkContent(root);
    // front() is evaluated only when the expectation fails, that is when the list has an entry to
    // show.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.rooms, 1);
    EXPECT_EQ(r.templates, 1);
}

TEST_F(ContentFolder, BrokenTemplateNamesFileObjectAndField) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Some values sit just past a limit: 1e400 is too large for a double, while 1e39 fits a double
    // but not a float. A polygon with sides of 1 at scale 0.001 has corners 0.001 apart, so they
    // merge. Where an object is a child, its path is given, as in 'T/C'.
    const Case cases[] = {
        {R"({"name": "T", "components": [{"type": "Nope"}]})", {"object 'T'", "unknown component 'Nope'"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprit": "grid.png"}]})",
         {"object 'T'", "has no field 'sprit'"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "order": "front"}]})",
         {"object 'T'", "field 'SpriteRenderer.order'", "expected an integer"}},
        {R"({"name": "T", "tag": 3})", {"object 'T'", "field 'tag'", "expected a string"}},
        {R"({"name": "T", "active": "yes"})", {"object 'T'", "field 'active'"}},
        {R"({"name": "T", "children": [{"name": "C", "template": "Prefabs/Gone"}]})",
         {"object 'T/C'", "field 'template'", "Prefabs/Gone"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprite": "nope.png#0"}]})",
         {"object 'T'", "field 'SpriteRenderer.sprite'", "nope.png"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprite": "grid.png#999"}]})",
         {"field 'SpriteRenderer.sprite'", "frames"}},
        {R"({"name": "T", "components": [{"type": "AudioSource", "clip": "sounds/nope.wav"}]})",
         {"object 'T'", "field 'AudioSource.clip'", "sounds/nope.wav"}},
        {R"({"name": "T", "components": [{"type": "Animator", "controller": "nope"}]})",
         {"object 'T'", "field 'Animator.controller'", "nope"}},
        {R"({"name": "T", "components": [{"type": "UIButton", "selectOnUp": "Nobody"}]})",
         {"object 'T'", "field 'UIButton.selectOnUp'", "no object at 'Nobody'"}},
        {R"({"name": "T", "components": [{"type": "RigidBody", "bodyType": 7}]})",
         {"object 'T'", "field 'RigidBody.bodyType'", "7"}},
        {R"({"name": "T", "components": [)", {"not valid JSON"}},
        {R"({"name": "T", "children": [{"name": "C", "template": "Prefabs/Bad"}]})",
         {"template includes itself: Prefabs/Bad -> Prefabs/Bad"}},
        {R"({"name": "T", "template": "Prefabs/Bad"})", {"template includes itself"}},
        {R"({"name": "T", "children": [{"name": "C", "template": "Prefabs/../Prefabs/Good"}]})",
         {"object 'T/C'", "field 'template'", "no such template"}},
        {R"({"name": "T", "children": [{"name": "C", "template": "/etc/passwd"}]})", {"object 'T/C'", "no such template"}},
        // Values play could not take: the library's own exception, a stack overflow, a frame
        // that never ends, a Box2D assertion.
        {R"({"name": "T", "components": [{"type": "RigidBody", "mass": 1e400}]})",
         {"field 'components[0].mass'", "1e400 is too large a number"}},
        {R"({"name": "T", "rotation": -1e400})", {"field 'rotation'", "-1e400 is too large a number"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprite": )" + std::string(50000, '[') +
             std::string(50000, ']') + "}]}",
         {"field 'components[0].sprite[0][0]", "nested more than 128 deep"}},
        {R"({"name": "T", "components": [{"type": "RigidBody", "mass": 1e39}]})",
         {"object 'T'", "field 'RigidBody.mass'", "1e+39 is beyond the range of a number here"}},
        {R"({"name": "T", "components": [{"type": "ParticleSystem", "maxParticles": 10000000000000000000}]})",
         {"field 'ParticleSystem.maxParticles': 10000000000000000000 is beyond the range of a whole number"}},
        {R"({"name": "T", "components": [{"type": "ParticleSystem", "rateOverTime": 1e9}]})",
         {"object 'T'", "field 'ParticleSystem.rateOverTime': 1e+09 is outside 0 to 1000"}},
        {R"({"name": "T", "components": [{"type": "ParticleSystem", "looping": true, "duration": 1e-6}]})",
         {"field 'ParticleSystem.duration'", "at least 0.05 s"}},
        {R"({"name": "T", "components": [{"type": "ParticleSystem", "maxParticles": 1000000}]})",
         {"field 'ParticleSystem.maxParticles'"}},
        {R"({"name": "T", "components": [{"type": "EdgeCollider", "points": [[0, 0], [1, 1], [1, 1]]}]})",
         {"object 'T'", "field 'EdgeCollider.points': points 1 and 2 are closer than 0.005 units"}},
        {R"({"name": "T", "scale": [0.001, 0.001, 1], "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1]]}]})",
         {"object 'T'", "field 'PolygonCollider.points'", "merge"}},
        {R"({"name": "T", "components": [{"type": "SpriteRenderer", "order": ")" + std::string(5000, 'y') + R"("}]})",
         {"expected an integer, got \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy..."}},
    };
    for (auto& c : cases) {
        // One of the texts is over 100,000 characters long, so only its beginning goes into the
        // trace.
        SCOPED_TRACE(c.text.substr(0, 120));
        // Every row uses the same file, and the rows on a template that includes itself rely on
        // its being called Prefabs/Bad.
        write(root / "Prefabs" / "Bad.json", c.text);
        expectOnlyProblem("Prefabs/Bad.json", c.expected);
        // A message may quote the bad value only in part, even where the value is thousands of
        // characters long.
        for (auto& p : checkContent(root).problems) EXPECT_LT(p.size(), 400u) << "quotes too much: " << p.substr(0, 400);

        // In play the template is refused whole: nothing of it enters the scene.
        Headless h;
        h.world.templates().setContentRoot(root);
        // The number of root objects is compared before and after, so an object left half built
        // would be noticed.
        const auto before = h.world.roots().size();
        EXPECT_THROW(h.world.templates().instantiate("Prefabs/Bad", Vec3{}), DataError);
        EXPECT_EQ(h.world.roots().size(), before);
    }
}

// A PNG header claiming `w` x `h` pixels, with nothing decodable after it.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The length is given because the text contains zero bytes and would otherwise end at the
    // first one.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its numbers with the highest byte first: 60000 is 0xEA60 and goes out as 00 00 EA
    // 60.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(43, '\x5a');
}

// Each of these once passed the check and then degraded play: an invisible sprite, a room
// without tiles, menus without labels, advertisements silently off, 14 GB for one image.
TEST_F(ContentFolder, ImagesFontsAndSettingsAreDecodedAndCheckedAsPlayUsesThem) {
    struct Case {
        fs::path file;
        std::string text;  // empty: the file is removed
        std::vector<std::string> expected;
    };
    const std::string grid = "sprites/extra.png";  // a new sheet: the one in use stays cached as read
    // Nothing in the folder uses extra.png or unused.ogg, so these rows also show that images and
    // sounds are checked whether or not something refers to them.
    const Case cases[] = {
        {grid, pngHeader(60000, 60000), {"claims 60000 x 60000 pixels, more than 4096 a side"}},
        // Too large on one side only is too large: a strip can be as costly as a square.
        {grid, pngHeader(5000, 16), {"claims 5000 x 16 pixels, more than 4096 a side"}},
        {grid, pngHeader(16, 5000), {"claims 16 x 5000 pixels, more than 4096 a side"}},
        {grid, pngHeader(16, 16), {"cannot decode the image"}},
        {grid, "GIF89a", {"not a PNG image"}},
        {"tiles/test.png", pngHeader(64, 64), {"tiles/test.png", "cannot decode the image"}},
        {"tiles/test.tsj", "garbage", {"tiles/test.tsj"}},
        {"fonts/DejaVuSans.ttf", "", {"fonts/DejaVuSans.ttf: missing"}},
        {"fonts/DejaVuSans.ttf", "not a font at all", {"fonts/DejaVuSans.ttf: not a font"}},
        {"settings.json", "{", {"settings.json: not valid JSON"}},
        {"settings.json", "[1]", {"settings.json: expected"}},
        {"settings.json", R"({"advertising": 5})", {"settings.json: 'advertising' must be an object"}},
        {"settings.json", R"({"advertising": {"gameId": 3}})", {"settings.json: 'advertising.gameId' must be a string"}},
        {"settings.json", std::string(50000, '['), {"settings.json: field '[0][0]", "nested more than 128 deep"}},
        {"sounds/beep.wav", testing_support::wavBytes(1, 1, 16, 1, 256 * 1024), {"sounds/beep.wav: 1 Hz, outside 8000 to 192000"}},
        {"music/unused.ogg", "OggS but nothing", {"music/unused.ogg: an Ogg file too short"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file.string() + ": " + c.text.substr(0, 20));
        const fs::path file = root / c.file, kept = root / "kept";
        // The good file is set aside, as the next row needs the folder whole again.
        if (fs::exists(file)) fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        if (c.text.empty()) fs::remove(file);
        else fs::create_directories(file.parent_path()), std::ofstream(file, std::ios::binary) << c.text;
        // No system font to fall back on: the folder's own font is what is checked.
        auto r = checkContent(root, {});
        // One problem has to hold all the fragments, but others may stand beside it: a broken tile
        // set, for example, can also be reported through the room that uses it.
        const bool named = std::any_of(r.problems.begin(), r.problems.end(), [&](const std::string& p) {
            return std::all_of(c.expected.begin(), c.expected.end(), [&](const std::string& e) { return p.find(e) != std::string::npos; });
        });
        EXPECT_TRUE(named) << (r.problems.empty() ? std::string("content ok") : r.problems.front());
        // Renaming puts the good file back and removes the copy in one go, so the next row does
        // not find an old one. Without a copy the file was new and is deleted.
        if (fs::exists(kept)) fs::rename(kept, file);
        else fs::remove(file);
    }
    EXPECT_TRUE(checkContent(root).problems.empty()) << "each file put back";
}

// A package carries no font and plays with the system's; a copy in the content is still the one
// checked, however good the system's is, as it is the one play uses.
TEST_F(ContentFolder, TheFontIsCheckedWherePlayFindsIt) {
    const fs::path system = root.string() + "-system.ttf", own = root / "fonts" / "DejaVuSans.ttf";
    fs::copy_file(own, system, fs::copy_options::overwrite_existing);
    fs::remove(own);
    EXPECT_TRUE(checkContent(root, {system}).problems.empty());
    // With neither font there is one problem, and it names both places that were looked at.
    auto missing = checkContent(root, {root / "nowhere.ttf"}).problems;
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find(own.string() + ": missing, and so is " + (root / "nowhere.ttf").string()), std::string::npos)
        << missing[0];
    // The system's font is good here and the folder's own is not, so falling back quietly would
    // let the folder pass.
    write(own, "not a font at all");
    auto broken = checkContent(root, {system}).problems;
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find(own.string() + ": not a font"), std::string::npos) << broken[0];
    fs::remove(system);
}

// Links back into the tree ("." twice, a parent) made the walk for images endless; each real
// folder is now entered once, and a folder linked from outside is still checked, once.
TEST_F(ContentFolder, TheWalkEndsWhateverTheLinksAndEntersEachFolderOnce) {
    // Lies beside the content folder, so it can be reached only through the links and has to be
    // removed here, before and after.
    const fs::path outside = root.string() + "-outside";
    fs::remove_all(outside);
    write(outside / "broken.png", pngHeader(16, 16));
    fs::create_directory_symlink(".", root / "here");
    fs::create_directory_symlink(".", root / "again");
    // From inside sprites this leads back to the content folder, a loop through a parent, where
    // the two links above loop on the spot.
    fs::create_directory_symlink("..", root / "sprites" / "up");
    fs::create_directory_symlink(outside, root / "linked");
    fs::create_directory_symlink(outside, root / "sprites" / "linked too");
    auto r = checkContent(root);
    // Two problems would mean the outside folder was entered through both of its links, and none
    // that linked folders are skipped.
    ASSERT_EQ(r.problems.size(), 1u) << r.problems.front();
    EXPECT_NE(r.problems[0].find("broken.png: cannot decode the image"), std::string::npos) << r.problems[0];
    fs::remove_all(outside);
}

// Each template is checked in a world of its own, so only the chain carried between those worlds
// can see a cycle or a chain too deep; without it the stack ran out.
TEST_F(ContentFolder, TemplateCyclesAndDeepChainsAreCaughtAcrossTemplates) {
    // The circle uses both ways to include a template: A has B as a child, and B is based on A.
    write(root / "Prefabs" / "A.json", R"({"name": "A", "children": [{"template": "Prefabs/B"}]})");
    write(root / "Prefabs" / "B.json", R"({"name": "B", "template": "Prefabs/A"})");
    auto r = checkContent(root);
    ASSERT_FALSE(r.problems.empty());
    // Each template is the start of its own check, so the same circle is reported from both ends.
    for (const char* chain : {"Prefabs/A -> Prefabs/B -> Prefabs/A", "Prefabs/B -> Prefabs/A -> Prefabs/B"})
        EXPECT_NE(std::find_if(r.problems.begin(), r.problems.end(),
                               [&](const std::string& p) { return p.find(chain) != std::string::npos; }),
                  r.problems.end())
            << chain;
    Headless h;
    h.world.templates().setContentRoot(root);
    EXPECT_THROW(h.world.templates().instantiate("Prefabs/A", Vec3{}), DataError);

    fs::remove(root / "Prefabs" / "A.json");
    fs::remove(root / "Prefabs" / "B.json");
    // One more than the limit of 16 gives 17 files, Deep0 to Deep16. Each names the next and the
    // last names none, so the chain from Deep0 is too long by one and the chain from Deep1 just
    // fits.
    const std::size_t deep = Templates::MaxTemplateNesting + 1;
    for (std::size_t i = 0; i < deep; ++i)
        write(root / "Prefabs" / ("Deep" + std::to_string(i) + ".json"),
              i + 1 < deep ? R"({"template": "Prefabs/Deep)" + std::to_string(i + 1) + R"("})" : R"({"name": "Bottom"})");
    Headless h2;
    h2.world.templates().setContentRoot(root);
    try {
        h2.world.templates().instantiate("Prefabs/Deep0", Vec3{});
        ADD_FAILURE() << "a chain of " << deep << " templates was built";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("nest more than 16 deep: Prefabs/Deep0 -> Prefabs/Deep1"), std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(h2.world.templates().instantiate("Prefabs/Deep1", Vec3{}));  // 16 is allowed
}

// A template's values are only defaults, so play copies it whatever its own check says; a room
// that places it with a bad value is refused (the table below).
TEST_F(ContentFolder, KindCheckSeesTheKnownRooms) {
    // The folder has only Room 1, so Room 9 is unknown. The same template passes once it names
    // Room 1.
    write(root / "Prefabs" / "Door.json", R"({"name": "Door", "components": [{"type": "Exit", "room": "Room 9"}]})");
    expectOnlyProblem("Prefabs/Door.json", {"object 'Door'", "field 'Exit.room'", "no room 'Room 9'"});
    write(root / "Prefabs" / "Door.json", R"({"name": "Door", "components": [{"type": "Exit", "room": "Room 1"}]})");
    EXPECT_TRUE(checkContent(root).problems.empty());
    // Rooms place it with their own values; the check runs on what the room builds.
    write(root / "rooms" / "Room 2.tmj",
          room(json::array({tiledObject(1, "Way Out", {prop("template", "string", "Prefabs/Door"),
                                                       prop("Exit.room", "string", "Room 3")})})));
    // The template's own value is good, so the blame falls on the room that replaced it.
    expectOnlyProblem("rooms/Room 2.tmj", {"object 'Way Out'", "field 'Exit.room'", "no room 'Room 3'"});
}

TEST_F(ContentFolder, BrokenRoomNamesFileObjectAndPropertyAndIsRefused) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
        // Empty in rows that need no second file. Files written for one row stay for the later
        // ones, where they must not raise problems of their own.
        std::string extraFile = {}, extraText = {};
    };
    const json goody = tiledObject(1, "Goody", {prop("template", "string", "Prefabs/Good")});
    // Has no template, so it exists in the map but is not built. Referring to it is a different
    // error from referring to id 42, which is not in the map at all.
    const json note = {{"id", 5}, {"name", "Note"}, {"type", ""}, {"x", 0}, {"y", 0}, {"point", true}};
    // The template Good has no UIButton. A property naming a registered component the object lacks
    // adds it, while 'Nope' is not a component and is refused.
    const Case cases[] = {
        {room(json::array({goody}), "../tiles/gone.tsj"), {"gone.tsj"}},
        {room(json::array({goody}), "../tiles/dark.tsj"), {"tileset 'dark'", "gone.png"}, "tiles/dark.tsj",
         R"({"type": "tileset", "name": "dark", "image": "gone.png", "imagewidth": 32, "imageheight": 16,
             "tilewidth": 16, "tileheight": 16, "columns": 2, "tilecount": 2})"},
        {room(json::array({tiledObject(2, "Thing", {prop("template", "string", "Prefabs/Gone")})})),
         {"object 'Thing'", "Prefabs/Gone"}},
        {room(json::array({goody, tiledObject(2, "Thing", {prop("template", "string", "Prefabs/Good"),
                                                            prop("Nope.speed", "int", 1)})})),
         {"object 'Thing'", "property 'Nope.speed'", "no component 'Nope'"}},
        {room(json::array({tiledObject(2, "Button", {prop("template", "string", "Prefabs/Good"),
                                                     prop("UIButton.selectOnUp", "object", 42)})})),
         {"object 'Button'", "property 'UIButton.selectOnUp'", "no object with id 42"}},
        {room(json::array({note, tiledObject(2, "Button", {prop("template", "string", "Prefabs/Good"),
                                                           prop("UIButton.selectOnUp", "object", 5)})})),
         {"object 'Button'", "property 'UIButton.selectOnUp'", "not placed in the room"}},
        {room(json::array({tiledObject(2, "Button", {prop("template", "string", "Prefabs/Good"),
                                                     prop("UIButton.selectOnUp", "string", "Nobody")})})),
         {"object 'Button'", "field 'UIButton.selectOnUp'", "no object at 'Nobody'"}},
        {room(json::array({tiledObject(2, "Way Out", {prop("template", "string", "Prefabs/Door"),
                                                      prop("Exit.room", "string", "Room 3")})})),
         {"object 'Way Out'", "field 'Exit.room'", "no room 'Room 3'"}, "Prefabs/Door.json",
         R"({"name": "Door", "components": [{"type": "Exit", "room": "Room 1"}]})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected.back());
        if (!c.extraFile.empty()) write(root / c.extraFile, c.extraText);
        write(root / "rooms" / "Room 2.tmj", c.text);
        expectOnlyProblem("Room 2.tmj", c.expected);

        // In play the load is refused and the room the player is in stays as it was.
        Headless h;
        h.world.templates().setContentRoot(root);
        addTiledSceneLoader(h.world);
        // A good room has to be active first, and the assertion makes sure that its object is
        // there, or the checks after the failed load would prove nothing.
        h.world.scenes().loadNow("Room 1");
        ASSERT_NE(h.world.find("Goody"), nullptr);
        // The failure is reported through the returned handle, not thrown, and one step is enough
        // to settle it. The old room must keep both its name and its objects.
        auto load = h.world.scenes().loadAsync("Room 2");
        h.step();
        EXPECT_TRUE(load->failed);
        EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
        EXPECT_NE(h.world.find("Goody"), nullptr);
    }
}

TEST_F(ContentFolder, EveryBrokenObjectAndFileIsListed) {
    write(root / "Prefabs" / "Bad.json", R"({"name": "T", "components": [{"type": "Nope"}]})");
    // Three objects are broken in different ways and the fourth is good, so the check has to go on
    // after each error, as well as from file to file.
    write(root / "rooms" / "Room 2.tmj",
          room(json::array({tiledObject(1, "First", {prop("template", "string", "Prefabs/Gone")}),
                            tiledObject(2, "Second", {prop("template", "string", "Prefabs/Good"),
                                                      prop("SpriteRenderer.order", "string", "front")}),
                            tiledObject(3, "Third", {prop("template", "string", "Prefabs/Good"),
                                                     prop("UIButton.selectOnUp", "string", "Nobody")}),
                            tiledObject(4, "Fine", {prop("template", "string", "Prefabs/Good")})})));
    auto r = checkContent(root);
    // Both fragments must be in the same problem. An empty one matches any text, which the search
    // for 'Fine' below uses to look through the whole list.
    auto has = [&](const std::string& a, const std::string& b) {
        for (auto& p : r.problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Room 2.tmj", "'First'"));
    EXPECT_TRUE(has("Room 2.tmj", "'Second'"));
    EXPECT_TRUE(has("Room 2.tmj", "'Third'"));
    EXPECT_TRUE(has("Prefabs/Bad.json", "unknown component"));
    EXPECT_FALSE(has("", "'Fine'"));
    // One problem for each of the three objects and one for the template, with no follow-up
    // errors.
    EXPECT_EQ(r.problems.size(), 4u);
}

TEST_F(ContentFolder, MissingOrEmptyFolderIsAProblem) {
    // A folder that does not exist is reported in the list like other problems, without an
    // exception.
    EXPECT_FALSE(checkContent(root / "nowhere").problems.empty());
    fs::remove_all(root / "rooms");
    auto r = checkContent(root);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("no rooms"), std::string::npos);
}

TEST_F(ContentFolder, ObjectPropertyRefersToANamedRoomObject) {
    // Id 1 is Goody's. Id 0 is how Tiled writes a reference to no object, so it must neither fail
    // nor be looked up.
    write(root / "rooms" / "Room 2.tmj",
          room(json::array({tiledObject(1, "Goody", {prop("template", "string", "Prefabs/Good")}),
                            tiledObject(2, "Button", {prop("template", "string", "Prefabs/Good"),
                                                      prop("UIButton.selectOnUp", "object", 1),
                                                      prop("UIButton.selectOnDown", "object", 0)})})));
    EXPECT_TRUE(checkContent(root).problems.empty());
    Headless h;
    h.world.templates().setContentRoot(root);
    addTiledSceneLoader(h.world);
    h.world.scenes().loadNow("Room 2");
    SceneObject& button = h.world.require("Button");
    // The button was added by the room's properties, after the three components of the template,
    // so it is the last one. Written out, the reference gives the object's name where the map had
    // its id.
    const json fields = fieldsToJson(*button.components().back());
    EXPECT_EQ(fields["selectOnUp"], "Goody");
    EXPECT_TRUE(fields["selectOnDown"].is_null());
}

}  // namespace

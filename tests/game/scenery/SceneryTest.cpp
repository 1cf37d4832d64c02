// Room decoration: the hermit's greeting and text flag, scenery that turns see-through while the
// player is behind it, shadows that stay upright, and tile colliders rebuilt as the room starts.
#include "engine/formats/TiledMap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "game/scenery/DetailObject.h"
#include "game/scenery/NPC.h"
#include "game/scenery/ShadowScript.h"
#include "game/scenery/TilemapUpdater.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;

namespace {

struct Scenery : testing_support::PlayerWorld {
    // A body that is not the player, parked far away until moved in.
    SceneObject& stranger(const char* tag) {
        // At x = -20 the body is far from the objects the tests place at (5, 0), so it touches
        // nothing until walk() brings it over.
        auto& o = h.world.create("Stranger");
        o.tag = tag;
        o.localPosition = {-20, 0, 0};
        o.add<RigidBody>();
        o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; });
        return o;
    }

    // The body jumps to the spot and does not travel, so it touches nothing on the way. The three
    // steps give the physics time to report the entry or exit before the caller checks its effect.
    void walk(SceneObject& body, Vec2 to) {
        body.setPosition(to);
        h.step(3);
    }
};

}  // namespace

TEST_F(Scenery, NpcGreetsEveryBodyButOnlyThePlayerMakesItVisible) {
    SceneObject& npcObject = h.world.templates().instantiate("Prefabs/NPC", Vec3{5, 0, 0});
    auto& npc = npcObject.require<NPC>();
    SceneObject& enemy = stranger("Enemy");
    h.step();
    ASSERT_FALSE(npc.audioIndex.empty());
    // Any one of the greetings, picked at random.
    auto greetings = [&] {
        // The clip is picked at random, so the plays of every greeting are added up and tests look
        // at the change in the sum. Which one was heard does not matter.
        int n = 0;
        for (auto& clip : npc.audioIndex) n += plays(clip.name().c_str());
        return n;
    };
    auto& audio = Audio::of(h.world);

    struct Case { SceneObject* body; bool visibleInside; };
    for (auto [body, visibleInside] : {Case{&enemy, false}, {playerObject, true}}) {
        int before = greetings();
        walk(*body, {5, 0});
        // The body stays inside for three frames, so a rise of exactly one shows that the greeting
        // belongs to the entry and is not repeated while the body stands there.
        EXPECT_EQ(greetings(), before + 1) << body->tag;
        EXPECT_TRUE(audio.recentPlays().back().oneShot);
        EXPECT_EQ(audio.recentPlays().back().position, npcObject.position());
        EXPECT_EQ(npc.visible, visibleInside) << body->tag;
        walk(*body, {-20, 0});
        EXPECT_FALSE(npc.visible) << body->tag;
    }

    // Another body leaving while the player stays does not hide the text.
    walk(*playerObject, {5, 0});
    // The enemy enters half a unit above the player and leaves again while the player stays. A
    // script that cleared the flag on every exit would hide the text here.
    walk(enemy, {5, 0.5f});
    walk(enemy, {-20, 0});
    EXPECT_TRUE(npc.visible);
}

TEST_F(Scenery, NpcWithoutGreetingsStaysQuiet) {
    SceneObject& npcObject = h.world.templates().instantiate("Prefabs/NPC", Vec3{5, 0, 0});
    npcObject.require<NPC>().audioIndex.clear();
    h.step();
    // With no clip names to look for, the world's total play count is compared, so a sound of any
    // kind would show. The text must still appear, as it does not hang on a greeting being played.
    long long before = Audio::of(h.world).playCount();
    walk(*playerObject, {5, 0});
    EXPECT_EQ(Audio::of(h.world).playCount(), before);
    EXPECT_TRUE(npcObject.require<NPC>().visible);
}

TEST_F(Scenery, SceneryIsSeeThroughWhileThePlayerIsBehindItAndKeepsItsTint) {
    auto& rock = h.world.create("Pillar");
    rock.localPosition = {5, 0, 0};
    // Three different channel values, none of them 1, make a script that resets the colour to
    // white fail. Only the alpha may change.
    auto& sprite = rock.add<SpriteRenderer>([](SpriteRenderer& s) { s.color = {0.8f, 0.6f, 0.4f, 1}; });
    rock.add<BoxCollider>([](BoxCollider& b) {
        b.isTrigger = true;
        b.size = {2, 2};
    });
    rock.add<DetailObject>();
    SceneObject& enemy = stranger("Enemy");
    h.step();

    walk(enemy, {5, 0});
    EXPECT_EQ(sprite.color, (Color{0.8f, 0.6f, 0.4f, 1})) << "only the player counts";

    playerObject->setPosition({5, 0, 0});
    // The wait stops on the first frame whose alpha is no longer 1. A gradual fade would be caught
    // at some value between 1 and 0.4 and fail the exact comparison that follows.
    ASSERT_TRUE(h.stepUntil([&] { return sprite.color.a != 1; }, 5));
    EXPECT_EQ(sprite.color, (Color{0.8f, 0.6f, 0.4f, 0.4f})) << "40 % at once, not on the way there";

    playerObject->setPosition({-5, 0, 0});
    ASSERT_TRUE(h.stepUntil([&] { return sprite.color.a != 0.4f; }, 5));
    EXPECT_EQ(sprite.color, (Color{0.8f, 0.6f, 0.4f, 1}));
}

TEST_F(Scenery, ShadowStaysUprightHoweverItsOwnerTurns) {
    auto& owner = h.world.create("Spinner");
    auto& arm = h.world.create("Arm", &owner);
    auto& shadow = h.world.create("Shadow", &arm);
    shadow.localRotation = 15;
    shadow.add<ShadowScript>();
    struct Case { float ownerDegrees, armDegrees, ownerScaleX; };
    // Without the script the first case would leave the shadow at 30 + 0 + 15 = 45 degrees, its
    // own 15 included. The others cover negative angles, a sum past a full turn (170 + 200 = 370),
    // a mirrored owner and an angle beyond two turns.
    for (auto [ownerDegrees, armDegrees, scaleX] :
         {Case{30, 0, 1}, {-90, 45, 1}, {170, 200, 1}, {75, 0, -1}, {720.5f, -33, 1}}) {
        owner.localRotation = ownerDegrees;
        arm.localRotation = armDegrees;
        owner.localScale.x = scaleX;
        h.step();
        EXPECT_NEAR(shadow.rotation(), 0, 1e-3) << ownerDegrees << " / " << armDegrees;
    }
}

namespace {
const std::filesystem::path walls = DEEPCAVE_FIXTURE_DIR "/render/rooms/Walls.tmj";
}  // namespace

TEST_F(Scenery, TileColliderMatchesTheTilesPresentWhenTheRoomStarts) {
    // The Walls map with an extra all-wall layer that its collider is told to ignore.
    TiledMap m = loadTiledMap(walls);
    TiledLayer overlay = m.layers[0];
    overlay.name = overlay.path = "Overlay";
    // The copied layer becomes solid everywhere, including cell (2, 2), which is open in Ground.
    // If the rebuild took in this layer, the check on that cell would fail.
    for (auto& c : overlay.cells) c = decodeGid(2);
    m.layers.push_back(overlay);

    auto& room = h.world.create("Tilemap");
    auto& map = room.add<TileMap>([&](TileMap& t) { t.setMap(m); });
    auto& collider = room.add<TileMapCollider>([](TileMapCollider& c) { c.layers = {"Ground"}; });
    room.add<TilemapUpdater>();
    // A room object knocks a hole in the wall while the room is being set up.
    map.setTile("Ground", 5, 1, 0);
    // Changing a tile does not touch the collider, which still has the wall here. ASSERT, because
    // if the hole were open already the check after the step would prove nothing about the
    // rebuild.
    ASSERT_TRUE(collider.isSolidAt(map.cellCenter(5, 1)));
    h.step();
    EXPECT_FALSE(collider.isSolidAt(map.cellCenter(5, 1)));
    EXPECT_TRUE(collider.isSolidAt(map.cellCenter(5, 2)));
    EXPECT_FALSE(collider.isSolidAt(map.cellCenter(2, 2))) << "the ignored layer stays ignored";
    // The rebuild has to reuse the collider that is there. A second one beside it would not carry
    // the layer list and could bring the ignored layer back.
    EXPECT_EQ(room.getAllInChildren<TileMapCollider>().size(), 1u);
}

TEST_F(Scenery, TileMapWithoutAColliderGetsOne) {
    auto& room = h.world.create("Tilemap");
    auto& map = room.add<TileMap>([&](TileMap& t) { t.setMap(loadTiledMap(walls)); });
    room.add<TilemapUpdater>();
    h.step();
    // Looked up with get, which can come back null, so that a missing collider fails the ASSERT.
    // It has no layer list set by the test, yet must still tell the wall at (0, 0) from the open
    // cell at (2, 2).
    auto* collider = room.get<TileMapCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isSolidAt(map.cellCenter(0, 0)));
    EXPECT_FALSE(collider->isSolidAt(map.cellCenter(2, 2)));
}

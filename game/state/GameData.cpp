#include "game/state/GameData.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/flow/Notice.h"
#include "game/player/Player.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveableRoom.h"

namespace game {

namespace {

// Rebuilt from its row's template; kinds whose row says otherwise are remembered but not rebuilt.
const EnemyKind* rebuiltKind(Enemy_Type kind) {
    const auto* k = enemyKind(kind);
    return k && k->rebuilt && *k->templatePath ? k : nullptr;
}

void writeBack(engine::SceneObject& o, const enemySaveData& r) {
    if (auto* body = o.get<engine::RigidBody>()) {
        body->linearDrag = r.lineardrag;
        body->mass = r.mass;
    }
    if (auto* sprite = o.getInChildren<engine::SpriteRenderer>(true)) sprite->color = r.color;
    o.localScale = {r.scalex, r.scaley, r.scalez};
    auto& e = o.require<Enemy>();
    e.hp = r.health;
    e.attDist = r.attDist;
    e.canDie = r.canDie;
    e.damagePlayer = r.damagePlayer;
    e.dash = r.dash;
    e.dashCD = r.dashCD;
    e.dashRandCD = r.dashRandCD;
    e.dashSpeed = r.dashSpeed;
    e.dashTimer = r.dashTimer;
    e.deathTimer = r.deathTimer;
    e.dist = r.dist;
    e.dmg = r.dmg;
    e.evadeDist = r.evadeDist;
    e.isHit = r.isHit;
    e.isHitCD = r.isHitCD;
    e.isHitTimer = r.isHitTimer;
    e.knockback = r.knockback;
    e.pBase = r.pBase;
    e.randPLimit = r.randPLimit;
    e.shoot = r.shoot;
    e.shootCD = r.shootCD;
    e.shootDelay = r.shootDelay;
    e.shootRandCD = r.shootRandCD;
    e.shootSpeed = r.shootSpeed;
    e.shootTimer = r.shootTimer;
    e.speed = r.speed;
}

// Empty when the game runs without a data folder (tests, a phone that refused one): then there
// is no save file to write or read.
std::filesystem::path dataDir(engine::World& world) {
    return world.requireService<engine::Display>().persistentDataPath;
}

SaveFileContent whatTheGameHas(engine::World& world) {
    return {[&world](std::string_view scene) { return world.scenes().exists(std::string(scene)); },
            [&world](std::string_view path) { return world.templates().exists(path); }};
}

// A well-formed file may still ask for more than the game can hold; refused the same way.
void checkWhatItHolds(const SaveFile& save, engine::World& world, const std::filesystem::path& file) {
    try {
        checkSaveLimits(save, templateKindsIn(world));
    } catch (const engine::DataError& e) {
        throw engine::DataError(file.string() + ": " + e.what());
    }
}

}  // namespace

std::string GameData::templateFor(Enemy_Type kind) {
    const auto* k = rebuiltKind(kind);
    return k ? k->templatePath : "";
}

engine::SceneObject* GameData::createEnemy(engine::World& world, const enemySaveData& esa) {
    const auto* kind = rebuiltKind(esa.enemyType);
    if (!kind) return nullptr;
    engine::Vec3 at{esa.pos.x, esa.pos.y, 0};
    engine::SceneObject& o = world.templates().instantiate(kind->templatePath, at);
    if (kind->isCorpse()) return &o;
    if (kind->rules == EnemyRules::Boss) o.name = "Luminary";  // the cut scene looks for it so
    writeBack(o, esa);
    return &o;
}

void GameData::saveGame(engine::World& world, engine::SceneObject& player) {
    engine::log("saving");
    SaveFile save(world.scenes().activeName());
    // loadPlayerData
    if (auto* body = player.get<engine::RigidBody>()) save.playerData.pos = body->position();
    save.playerData.scene = save.currentScene;
    save.playerData.checkpoint = player.require<Player>().checkPoint;
    // loadRoomData
    if (auto* memory = world.findFirst<SaveManager>())
        for (const auto& [id, room] : memory->rooms) save.rooms.push_back(*room);
    auto dir = dataDir(world);
    if (dir.empty()) throw engine::MissingObject("a data folder for the save file");
    const std::string& refused = world.requireService<engine::Display>().savingRefused;
    if (!refused.empty()) {
        // The player is told why when it is another window, the one that saves.
        Notice::show(world, refused.starts_with(engine::DataFolderLock::inUse) ? "Another Deepcave is running; this one cannot save."
                                                                              : "The game could not be saved.");
        throw engine::DataError(refused + "; the game is not saved");
    }
    try {
        // Read back as "Load Game" reads it before the old file is replaced: a save the loader
        // would refuse is never written, and the one on disk stays.
        const std::string text = saveFileJson(save);
        try {
            checkSaveLimits(decodeSaveJson(text, whatTheGameHas(world)), templateKindsIn(world));
        } catch (const engine::DataError& e) {
            throw engine::DataError(saveFilePath(dir).string() + ": not saved, \"Load Game\" would refuse it: " + e.what());
        }
        engine::removeStrayTemporaries(saveFilePath(dir));
        writeSaveJson(dir, text);
    } catch (...) {
        // The touch still ends with the error (the statue stays unlit); the player must see it too.
        Notice::show(world, "The game could not be saved.");
        throw;
    }
}

std::optional<SaveFile> GameData::readSavedGame(engine::World& world) {
    auto dir = dataDir(world);
    if (dir.empty() || !saveFileExists(dir)) {
        engine::log("No game saved!");
        return std::nullopt;
    }
    SaveFile save;
    try {
        save = readSaveFile(dir, whatTheGameHas(world));
        checkWhatItHolds(save, world, saveFilePath(dir));
        if (!save.playerData.checkpoint || !save.playerData.checkpoint->psa.scene)
            throw engine::DataError(saveFilePath(dir).string() + ": playerData.checkpoint: no checkpoint to continue from");
        // Content changed since the save was written may refuse its room: better no load than a
        // game going on elsewhere whose first statue would save over the progress.
        const std::string& scene = *save.playerData.checkpoint->psa.scene;
        if (auto why = world.scenes().refusal(scene); !why.empty())
            throw engine::DataError(saveFilePath(dir).string() + ": its room '" + scene + "' cannot be played: " + why);
    } catch (const std::exception& e) {
        // Nothing has changed yet: the file stays as it is, and so does whatever the player was doing.
        engine::logError(std::string("could not load the saved game: ") + e.what());
        Notice::show(world, "The saved game could not be read.");
        return std::nullopt;
    }
    return save;
}

void GameData::startSavedGame(engine::World& world, SaveFile save) {
    auto& player = world.requireFirst<Player>();
    player.checkPoint = save.playerData.checkpoint;
    auto& memory = world.requireFirst<SaveManager>();
    memory.rooms.clear();
    for (auto& room : save.rooms) {
        const std::string id = *room.roomID;  // read before the record moves into the map
        memory.rooms[id] = std::make_shared<roomSaveData>(std::move(room));
    }
    player.revive();  // a game loaded over a dead player starts alive, whole, before any step
    player.loadCheckPointCoroutine();
}

bool GameData::loadGame(engine::World& world) {
    auto save = readSavedGame(world);
    if (save) startSavedGame(world, std::move(*save));
    return save.has_value();
}

}  // namespace game

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "game/state/Dropper.h"
#include "game/state/EnemyType.h"

// What a room, a checkpoint and the save file remember. Plain data: capture and restore read and
// write the components; these records know nothing of them. Fields stand in the order the save
// file writes them. Every default is zero, including colours (a checkpoint keeps no spike-ball
// colour, and a zero colour says so).

namespace game {

struct Checkpoint;

inline constexpr engine::Color NoColor{0, 0, 0, 0};

struct enemySaveData {
    engine::Vec2 pos;
    Enemy_Type enemyType{};
    bool hasKey = false;
    float health = 0;
    float knockback = 0;
    float deathTimer = 0;
    float speed = 0;
    float evadeDist = 0;
    float attDist = 0;
    float dashRandCD = 0;
    float dashCD = 0;
    float dashSpeed = 0;
    float dashTimer = 0;
    float shootRandCD = 0;
    float shootCD = 0;
    float shootSpeed = 0;
    float shootTimer = 0;
    float shootDelay = 0;
    float isHitCD = 0;
    float isHitTimer = 0;
    float dist = 0;
    float dmg = 0;
    bool canDie = false;
    bool isHit = false;
    bool damagePlayer = false;
    bool dash = false;
    bool shoot = false;
    int randPLimit = 0;
    int pBase = 0;
    float mass = 0;
    float lineardrag = 0;
    engine::Color color = NoColor;
    float scalex = 0;
    float scaley = 0;
    float scalez = 0;
    bool operator==(const enemySaveData&) const = default;
};

struct rockSaveData {
    float hp = 0;
    float hpMax = 0;
    float losthp = 0;
    engine::Vec2 pos;
    bool operator==(const rockSaveData&) const = default;
};

struct healthItemSaveData {
    int Health = 0;
    engine::Vec2 pos;
    bool operator==(const healthItemSaveData&) const = default;
};

struct SpikeBallSaveData {
    float dmg = 0;
    float kb = 0;
    float dist = 0;
    engine::Vec2 pos;
    engine::Color color = NoColor;
    engine::Vec3 scale;
    bool operator==(const SpikeBallSaveData&) const = default;
};

struct ItemDropperSaveData {
    Dropper type{};
    engine::TemplateRef drop;       // empty: none
    engine::TemplateRef particles;  // empty: none
    engine::Vec2 pos;
    bool operator==(const ItemDropperSaveData&) const = default;
};

struct CheckPointSaveData {
    engine::Vec2 pos;
    bool isUsed = false;
    bool visable = false;
    bool operator==(const CheckPointSaveData&) const = default;
};

struct playerSaveData {
    float health = 0;  // nothing fills it; kept because the file has it
    engine::Vec2 pos;
    std::optional<std::string> scene;
    // Only the save file's playerData holds one; the player shares it. A checkpoint's own psa has none.
    std::shared_ptr<Checkpoint> checkpoint;
};

struct roomSaveData {
    std::optional<std::string> roomID;
    std::vector<enemySaveData> esa_list;
    std::vector<rockSaveData> rock_list;
    std::vector<healthItemSaveData> healthItemSaveDatas;
    std::vector<SpikeBallSaveData> spikeBall_list;
    std::vector<ItemDropperSaveData> idsd_list;
    std::vector<CheckPointSaveData> cpsd_list;
    bool operator==(const roomSaveData&) const = default;
};

// The data half of a checkpoint. Note cpsd_list before idsd_list, unlike roomSaveData.
struct Checkpoint {
    playerSaveData psa;
    std::vector<enemySaveData> esa_list;
    std::vector<rockSaveData> rock_list;
    std::vector<healthItemSaveData> healthItemSaveDatas;
    std::vector<SpikeBallSaveData> spikeBall_list;
    std::vector<CheckPointSaveData> cpsd_list;
    std::vector<ItemDropperSaveData> idsd_list;
};

struct SaveFile {
    std::optional<std::string> currentScene;
    playerSaveData playerData;
    std::vector<roomSaveData> rooms;  // in the per-room memory's key order

    SaveFile() = default;
    explicit SaveFile(std::optional<std::string> activeScene) : currentScene(std::move(activeScene)) {}
};

}  // namespace game

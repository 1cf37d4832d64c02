/*
 * Builds the templates the content check lists, notes what Enemy each has at its top, then
 * compares both ways: each table row against its template, and each built enemy against the row of
 * its kind. Both passes read the same map, filled once beforehand, and append their findings to
 * check.problems.
 */
#include "game/state/EnemyKindsCheck.h"

#include <map>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKeyHolder.h"

namespace game {

namespace {

// What a template's top object is, as far as the table cares.
struct BuiltEnemy {
    Enemy_Type kind;
    std::string corpse;
    bool carriesKey;
};

// Each template is built in a World of its own, so nothing carries over to the next. Templates
// whose top object has no Enemy stay out of the map.
std::map<std::string, BuiltEnemy> enemyTemplates(const std::filesystem::path& root, const std::set<std::string>& paths) {
    std::map<std::string, BuiltEnemy> out;
    for (const auto& path : paths) {
        try {
            engine::World scratch;
            scratch.templates().setContentRoot(root);
            scratch.scenes().setContentRoot(root);
            const engine::json& description = scratch.templates().load(path);
            scratch.beginConstruction();
            engine::ObjectBuilder b(scratch, path);
            engine::SceneObject& o = b.build(description, nullptr);
            b.finish();
            if (const auto* e = o.get<Enemy>())
                out[path] = {e->enemyType, e->corpse.path, o.getInChildren<EnemyKeyHolder>(true) != nullptr};
        } catch (const std::exception&) {
            // A template that does not build is reported by the template pass.
        }
    }
    return out;
}

// Empty for a kind without a row as well as for a row without a template. A corpse of E{} is kind
// 0, which has no row, so "no corpse" compares as an empty path.
std::string templateOf(Enemy_Type kind) {
    const auto* k = enemyKind(kind);
    return k ? k->templatePath : "";
}

}  // namespace

void checkEnemyKinds(const std::filesystem::path& root, engine::ContentCheck& check) {
    const auto built = enemyTemplates(root, check.templates());
    auto problem = [&](const std::string& path, const std::string& what) {
        check.problems.push_back((root / (path + ".json")).string() + ": " + what);
    };
    // A folder without any of them is not half a game's content but none: said once.
    std::string all;
    bool anyThere = false;
    for (const auto& k : enemyKinds) {
        if (!*k.templatePath) continue;
        anyThere = anyThere || check.templateExists(k.templatePath);
        all += std::string(all.empty() ? "" : ", ") + "'" + k.templatePath + "'";
    }
    if (!anyThere && !all.empty()) {
        check.problems.push_back((root / "Prefabs").string() + ": no enemy templates; the enemy kinds are made from " + all);
        return;
    }
    for (const auto& k : enemyKinds) {
        if (!*k.templatePath) continue;
        const std::string row = std::string("the enemy kind ") + k.name + " (" + k.creature + ")";
        auto it = built.find(k.templatePath);
        if (!check.templateExists(k.templatePath)) {
            problem(k.templatePath, "missing; " + row + " is made from it");
            continue;
        }
        // A template that exists but failed to build is absent from the map, so it is reported
        // here too.
        if (it == built.end() || it->second.kind != k.kind) {
            problem(k.templatePath, "makes no Enemy of kind " + std::string(k.name) + " at its top; " + row + " is made from it");
            continue;
        }
        // For ENEMY1 the row's corpse is ENEMY1_CORPSE, so the template's corpse path must be
        // exactly "Prefabs/Enemy1corpse".
        const std::string corpse = templateOf(k.corpse);
        if (it->second.corpse != corpse)
            problem(k.templatePath, "Enemy.corpse is '" + it->second.corpse + "', but " + row + " leaves " +
                                        (corpse.empty() ? std::string("no corpse") : "'" + corpse + "'"));
        // A mismatch either way counts: KEYHOLDER must have an EnemyKeyHolder, ENEMY1 must not.
        const bool ownKey = k.trait == EnemyTrait::OwnKey;
        if (it->second.carriesKey != ownKey)
            problem(k.templatePath, ownKey ? row + " carries its own key, and this template has none"
                                           : "carries a key, which " + row + " does not: a rebuild would add a second");
    }
    // A second template making an ENEMY1 passes unseen above, since the row names only
    // "Prefabs/Enemy1"; it is caught here. Kinds with no row or no template path are skipped, and
    // a non-empty rowTemplate proves the row exists, so enemyKind can be dereferenced for its
    // name.
    for (const auto& [path, enemy] : built) {
        const std::string rowTemplate = templateOf(enemy.kind);
        if (!rowTemplate.empty() && rowTemplate != path)
            problem(path, "makes an Enemy of kind " + std::string(enemyKind(enemy.kind)->name) + ", whose row names '" + rowTemplate +
                              "': a remembered one would come back as that");
    }
}

}  // namespace game

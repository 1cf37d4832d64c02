// The content check holds the table of enemy kinds and the templates to each other: a template
// whose kind has no row, or whose row names no template or another one, and a row whose template
// is missing or makes something else, are each refused with the file and the kind named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/platform/CheckContent.h"
#include "game/GameComponents.h"
#include "fuzz/SaveFileSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path shipped = DEEPCAVE_CONTENT_DIR;

json shippedTemplate(const std::string& name) { return json::parse(std::ifstream(shipped / "Prefabs" / (name + ".json"))); }

json& enemyOf(json& t) {
    for (auto& c : t["components"])
        if (c["type"] == "Enemy") return c;
    throw std::runtime_error("no Enemy");
}

// The shipped content with its templates replaced, added or left out.
struct ContentWith {
    testing_support::TempDir dir{"enemy-kinds"};
    ContentWith(const std::map<std::string, json>& templates, const std::set<std::string>& leftOut) {
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Prefabs") fs::create_symlink(e.path(), dir.path / e.path().filename());
        fs::create_directories(dir.path / "Prefabs");
        for (const auto& e : fs::directory_iterator(shipped / "Prefabs")) {
            const std::string name = e.path().stem().string();
            if (!leftOut.count(name) && !templates.count(name)) fs::create_symlink(e.path(), dir.path / "Prefabs" / e.path().filename());
        }
        for (const auto& [name, t] : templates) std::ofstream(dir.path / "Prefabs" / (name + ".json")) << t.dump(1);
    }
};

TEST(EnemyKindsCheck, RefusesTemplatesAndRowsThatDoNotMatch) {
    static const bool registered = (engine::registerEngineComponents(), game::registerGameComponents(), true);
    (void)registered;
    std::map<std::string, json> templates;
    auto slimeAs = [&](const std::string& name, const json& kind) {
        json t = shippedTemplate("Enemy1");
        t["name"] = name;
        if (kind.is_null()) enemyOf(t).erase("enemyType");
        else enemyOf(t)["enemyType"] = kind;
        templates[name] = t;
    };
    slimeAs("Forgotten Kind", "FORGOTTEN_KIND");      // a new kind whose row was forgotten
    slimeAs("Kindless", nullptr);                     // kind 0
    slimeAs("Bat Miniboss", "ENEMY2_MINIBOSS1");      // a row that names no template
    slimeAs("Second Slime", "ENEMY1");                // its row names Prefabs/Enemy1
    json spitter = shippedTemplate("Enemy3");
    enemyOf(spitter)["corpse"] = "Prefabs/Enemy1corpse";
    templates["Enemy3"] = spitter;
    json slime = shippedTemplate("Enemy1");
    slime["children"].push_back({{"template", "Prefabs/EnemyKey"}});
    templates["Enemy1"] = slime;
    json holder = shippedTemplate("Keyholder");
    holder["children"].erase(holder["children"].size() - 1);  // the key, last
    templates["Keyholder"] = holder;
    json golem = shippedTemplate("EnemyRockCorpse");
    enemyOf(golem)["enemyType"] = "ENEMYCOLLECTOR_CORPSE";
    templates["EnemyRockCorpse"] = golem;
    ContentWith content(templates, {"Enemy2corpse"});

    auto r = engine::checkContent(content.dir.path);
    struct Case {
        const char* file;
        const char* says;
    };
    for (auto [file, says] : {
             Case{"Prefabs/Forgotten Kind.json", "field 'Enemy.enemyType': expected an enumeration value, got \"FORGOTTEN_KIND\""},
             {"Prefabs/Kindless.json", "field 'Enemy.enemyType': kind 0 has no row in the enemy kinds"},
             {"Prefabs/Bat Miniboss.json", "ENEMY2_MINIBOSS1 has no template in its row"},
             {"Prefabs/Second Slime.json", "makes an Enemy of kind ENEMY1, whose row names 'Prefabs/Enemy1'"},
             {"Prefabs/Enemy2corpse.json", "missing; the enemy kind ENEMY2_CORPSE (bat's remains) is made from it"},
             {"Prefabs/Enemy3.json", "Enemy.corpse is 'Prefabs/Enemy1corpse', but the enemy kind ENEMY3"},
             {"Prefabs/Enemy1.json", "carries a key, which the enemy kind ENEMY1 (slime) does not"},
             {"Prefabs/Keyholder.json", "the enemy kind KEYHOLDER (horned beetle with a key) carries its own key, and this template has none"},
             {"Prefabs/EnemyRockCorpse.json", "makes no Enemy of kind ENEMYROCK_CORPSE at its top"},
             {"Prefabs/CollectorCorpse.json", ""},  // the kind's own template, untouched: no problem
         }) {
        SCOPED_TRACE(file);
        int found = 0;
        for (const auto& p : r.problems)
            if (p.find(file) != std::string::npos && (*says ? p.find(says) != std::string::npos : true)) ++found;
        if (*says) EXPECT_GE(found, 1) << testing::PrintToString(r.problems);
        else EXPECT_EQ(found, 0) << testing::PrintToString(r.problems);
    }
}

}  // namespace

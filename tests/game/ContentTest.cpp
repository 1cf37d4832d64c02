#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"

// Every shipped template must read cleanly: a typo in a field name would otherwise only show up
// when that template is first copied in play.
TEST(Content, EveryTemplateLoads) {
    game::registerGameComponents();
    auto root = std::filesystem::path(DEEPCAVE_CONTENT_DIR);
    int checked = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root / "Prefabs")) {
        if (entry.path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(entry.path(), root).replace_extension("").generic_string();
        engine::Headless h;
        EXPECT_NO_THROW(h.world.templates().load(rel)) << rel;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Deepcave: picks the window or headless runner, registers every component, opens the first room.
#include <cstdio>

#include "engine/EngineComponents.h"
#include "engine/platform/CheckContent.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/Runner.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/state/WorldReport.h"

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "game";
    auto parsed = engine::parseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n\n%s", program, parsed.error.c_str(), engine::usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::usage(program).c_str(), stdout);
        return 0;
    }
    if (parsed.options.contentDir.empty()) {
        auto found = engine::findContentFolder();
        if (!found.ok()) {
            std::fprintf(stderr, "%s: %s\n", program, found.error.c_str());
            return 1;
        }
        parsed.options.contentDir = found.folder;
    }
    engine::registerEngineComponents();
    game::registerGameComponents();
    if (parsed.options.checkContent) return engine::runContentCheck(parsed.options.contentDir);

    // The first room holds the persistent objects (player, camera, canvas...), placed from
    // templates; they survive every later room load.
    const std::string firstScene = parsed.options.scene.empty() ? "Room 1" : parsed.options.scene;
    engine::Runner runner(parsed.options);
    runner.setSetup(game::setUpCollisionLayers);
    runner.setReportExtension(game::reportWorldState);
    return runner.run(firstScene);
}

// libFuzzer target for the content check's reading of rooms and templates: the input is a Tiled
// map (first byte even) or a template (odd), checked against the shipped content the way
// `--check-content` checks a file: parsed, built into a scratch world with every problem
// collected, then each component's own check and, for a map, the room checks. Problems are
// expected; a sanitizer report, a crash or a hang is a find.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/formats/TiledMap.h"
#include "engine/formats/TiledScene.h"
#include "fuzz/ShippedContent.h"
#include "game/GameComponents.h"

namespace {

const engine::ContentCheck& shippedContent() {
    static const engine::ContentCheck check = [] {
        engine::registerEngineComponents();
        game::registerGameComponents();
        return engine::ContentCheck::forFolder(fuzzing::shippedContentRoot());
    }();
    return check;
}

void checkOne(bool isMap, std::string_view text) {
    engine::ContentCheck check = shippedContent();
    engine::World scratch;
    scratch.templates().setContentRoot(fuzzing::shippedContentRoot());
    scratch.scenes().setContentRoot(fuzzing::shippedContentRoot());
    scratch.beginConstruction();
    // A room name, so that the room checks go past the name to what a save of the room holds.
    const std::string file = isMap ? "rooms/Room 90.tmj" : "Prefabs/Fuzz.json";
    if (isMap) {
        engine::TiledMap map = engine::parseTiledMap(text, fuzzing::shippedContentRoot() / file);
        engine::buildTiledScene(scratch, map, file, &check.problems);
        check.checkRoom(scratch, "Room 90", file);
    } else {
        engine::ObjectBuilder b(scratch, file);
        b.build(engine::json::parse(text), nullptr);
        b.finish(&check.problems);
    }
    for (auto* r : scratch.roots()) check.checkTree(*r, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const engine::LogCapture quiet;
    try {
        checkOne(data[0] % 2 == 0, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const std::exception&) {
        // The content check reports these as the file's problem, as play refuses the file.
    }
    return 0;
}

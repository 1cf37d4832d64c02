// Writes the seed saves of fuzz/game-corpus (fuzz/GameSeeds.h) from the shipped content.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "engine/EngineComponents.h"
#include "fuzz/GameSeeds.h"
#include "fuzz/ShippedContent.h"
#include "game/GameComponents.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // Both sets must be registered before gameSeeds loads its first room.
    engine::registerEngineComponents();
    game::registerGameComponents();
    try {
        // The whole list is built before the first file is opened, so a room that fails to load
        // throws while the existing seeds are still untouched, and the exit code is 1.
        for (const auto& [name, bytes] : fuzzing::gameSeeds(fuzzing::shippedContentRoot()))
            std::ofstream(dir / name, std::ios::binary) << bytes;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

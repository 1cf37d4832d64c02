// Writes the seed saves of fuzz/corpus (fuzz/SaveSeeds.h).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/SaveSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // Binary mode keeps the encoded bytes unchanged. A seed of the same name is overwritten; files
    // under other names stay in the folder.
    for (const auto& [name, bytes] : fuzzing::saveSeeds()) std::ofstream(dir / name, std::ios::binary) << bytes;
    return 0;
}

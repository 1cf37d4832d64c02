// libFuzzer target for loading a save: the stream layer and the records inside it. Whatever the
// reader accepts must write back and read again to the same bytes; anything it refuses must be a
// DataError (any other exception escapes and counts as a crash).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Errors.h"
#include "fuzz/JsonInStreamMutator.h"
#include "game/state/SaveFileFormat.h"
#include "fuzz/SaveFileSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto content = testing_support::knownContent();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    game::SaveFile save;
    try {
        save = game::decodeSaveFile(bytes, content);
    } catch (const engine::DataError&) {
        return 0;
    }
    const auto again = game::encodeSaveFile(save);
    if (game::encodeSaveFile(game::decodeSaveFile(again, content)) != again) std::abort();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return fuzzing::mutateJsonInStream(data, size, maxSize, seed);
}

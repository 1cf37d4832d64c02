// libFuzzer target for loading a save: the stream layer and the records inside it. Whatever the
// reader accepts must write back and read again to the same bytes; anything it refuses must be a
// DataError (any other exception escapes and counts as a crash).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Errors.h"
#include "engine/formats/NrbfString.h"
#include "game/state/SaveFileFormat.h"
#include "tests/game/state/SaveFileSupport.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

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

// Half the time mutate the JSON inside the stream and wrap it again, so that the records reader
// sees more than inputs the stream layer already refused.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::string text;
    try {
        text = engine::readNrbfString(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::DataError&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    text.resize(text.size() + 64);
    text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), text.size() - 64, text.size()));
    const auto out = engine::writeNrbfString(text);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

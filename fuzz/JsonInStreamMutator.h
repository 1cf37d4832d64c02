#pragma once
// Half the time a save's mutation edits the JSON inside the stream and wraps it again, so that
// the reader behind the stream layer sees more than inputs the stream layer already refused.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Errors.h"
#include "engine/formats/NrbfString.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzzing {

inline size_t mutateJsonInStream(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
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

}  // namespace fuzzing

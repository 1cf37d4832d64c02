#include "engine/formats/JsonFloat.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The save's JSON value type: floats kept as floats, so the library prints them as floats.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

std::string written(float v) {
    char buf[32];
    return std::string(buf, engine::writeJsonFloat(buf, v));
}

TEST(JsonFloat, PrintsTheLibrarysForms) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {12.5f, "12.5"},
        {-3.25f, "-3.25"},
        {100.0f, "100.0"},
        {0.1f, "0.1"},
        {999999.0f, "999999.0"},
        {1e6f, "1e+06"},                     // fixed only below 1e6
        {16777216.0f, "1.6777216e+07"},
        {0.0001f, "0.0001"},                 // fixed down to 1e-4
        {0.00001f, "1e-05"},
        {0.000244140625f, "0.00024414063"},  // an exact tie: the larger of the two shortest forms
        {0.126953125f, "0.12695313"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-std::numeric_limits<float>::min(), "-1.1754944e-38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.value), c.text) << c.text;
        EXPECT_EQ(written(c.value), FloatJson(c.value).dump()) << c.text;
    }
}

// Against the library itself: a stride through every bit pattern, and every float of few binary
// digits (where exact ties between two shortest forms live).
TEST(JsonFloat, MatchesTheLibraryAcrossTheFloats) {
    int compared = 0;
    auto check = [&](float v) {
        if (!std::isfinite(v)) return;
        ++compared;
        ASSERT_EQ(written(v), FloatJson(v).dump()) << std::bit_cast<std::uint32_t>(v);
    };
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 65521) {
        check(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        if (HasFatalFailure()) return;
    }
    for (int m = 1; m < 4096; m += 2)
        for (int q = -20; q <= 44; ++q) {
            check(std::ldexp(static_cast<float>(m), q));
            if (HasFatalFailure()) return;
        }
    EXPECT_GT(compared, 100000);
}

}  // namespace

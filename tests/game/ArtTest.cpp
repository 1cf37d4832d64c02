/*
 * Reads the committed art and sound straight from disk and checks it without running a game. Small
 * helpers list file names, load raw bytes and parse a WAV into its format and samples or a reason
 * for refusal; the tests compare what they return with the sheet table, the catalogue, the tileset
 * and fixed loudness limits. ASSERT guards what later lines dereference or index, while EXPECT
 * lets one run report several faults.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

// The art and sound are generated and committed; these checks catch a generator change that
// breaks a sheet's grid, an undocumented or dangling file, or a sound the mixer would reject.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path contentRoot() { return fs::path(DEEPCAVE_CONTENT_DIR); }

// A file that cannot be opened gives an empty vector, not an error, so code that indexes the
// result checks its size first: 12 bytes in readWav, 24 in the tileset test.
std::vector<unsigned char> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Looks at the folder itself, not its subfolders, and throws if the folder is missing.
std::set<std::string> filesIn(const fs::path& dir, const std::string& ext) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.insert(e.path().filename().string());
    return out;
}

// A 16-bit mono PCM WAV as the generators write it; nullopt names what is wrong in `why`.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the chunks in file order and returns at the first data chunk. `why` is set only on
// failure.
std::optional<Wav> readWav(const std::vector<unsigned char>& b, std::string& why) {
    // Little-endian: bytes 34, 86, 0, 0 give 86 * 256 + 34 = 22050. Widening before the shift
    // keeps a top byte of 128 or more out of an int's sign bit.
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The stored size leaves out the 8 bytes of tag and size at the front: a 244-byte file must
    // say 236.
    if (u32(4) + 8 != b.size()) {
        why = "RIFF size does not match the file size";
        return std::nullopt;
    }
    Wav w;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t size = u32(at + 4), body = at + 8;
        if (body + size > b.size()) {
            why = "chunk '" + id + "' runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (u16(body) != 1) {
                why = "not PCM";
                return std::nullopt;
            }
            w.channels = u16(body + 2);
            w.rate = int(u32(body + 4));
            w.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || size % 2 != 0) {
                why = "data before the format, or an odd data length";
                return std::nullopt;
            }
            for (size_t i = 0; i < size; i += 2) w.samples.push_back(int16_t(u16(body + i)));
            return w;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in the size. A
        // 5-byte body starting at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    why = "no data chunk";
    return std::nullopt;
}

// Widening to int first lets -32768 become 32768, which 16 bits cannot hold. No samples gives 0.
int peak(const Wav& w) {
    int m = 0;
    for (auto s : w.samples) m = std::max(m, std::abs(int(s)));
    return m;
}

struct SoundFolder {
    const char* dir;
    bool loops;  // music repeats from sample 0, so its end must run straight into its start
};

}  // namespace

TEST(Art, EverySheetSplitsIntoWholeCells) {
    std::ifstream in(contentRoot() / "animations" / "sheets.json");
    ASSERT_TRUE(in);
    auto table = json::parse(in);
    engine::SpriteSheets sheets(contentRoot());
    ASSERT_FALSE(table.empty());
    for (auto& [name, entry] : table.items()) {
        SCOPED_TRACE(name);
        const engine::SheetInfo* info = nullptr;
        // A sheet that fails to load ends the test here, before the null pointer is used.
        ASSERT_NO_THROW(info = &sheets.info(name));
        EXPECT_EQ(info->imageWidth % info->cellWidth, 0) << info->imageWidth << " wide, cell " << info->cellWidth;
        EXPECT_EQ(info->imageHeight % info->cellHeight, 0) << info->imageHeight << " high, cell " << info->cellHeight;
    }
}

// ART.md is what the engineers writing templates read: a file it does not list is invisible to
// them, and a file it lists that is gone breaks their templates.
TEST(Art, CatalogueAndFilesAgree) {
    auto text = readBytes(contentRoot() / "ART.md");
    std::string doc(text.begin(), text.end());
    std::set<std::string> named;
    // Matches only names in backticks made of letters, digits and underscores; the first group
    // drops the backticks.
    std::regex file(R"(`([A-Za-z0-9_]+\.(png|wav))`)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), file); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);

    std::set<std::string> present;
    for (auto [dir, ext] : {std::pair{"sprites", ".png"}, {"sounds", ".wav"}, {"music", ".wav"}})
        for (auto& f : filesIn(contentRoot() / dir, ext)) present.insert(f);
    // Added by hand because the scan above covers only sprites, sounds and music.
    present.insert("cave.png");

    for (auto& f : present) EXPECT_TRUE(named.count(f)) << f << " is not described in ART.md";
    for (auto& f : named) EXPECT_TRUE(present.count(f)) << "ART.md describes " << f << ", which does not exist";
}

TEST(Art, TilesetCountsTheTilesItsImageHolds) {
    std::ifstream in(contentRoot() / "tiles" / "cave.tsj");
    ASSERT_TRUE(in);
    auto ts = json::parse(in);
    int w = ts.at("imagewidth"), h = ts.at("imageheight"), tw = ts.at("tilewidth"), th = ts.at("tileheight");
    int columns = ts.at("columns"), count = ts.at("tilecount");
    EXPECT_EQ(w % tw, 0);
    EXPECT_EQ(h % th, 0);
    EXPECT_EQ(columns, w / tw);
    EXPECT_EQ(count, (w / tw) * (h / th));
    // The loop below indexes this array up to count, so a mismatch must stop the test.
    ASSERT_EQ(int(ts.at("tiles").size()), count);

    // The image itself must be the size the tileset claims, or Tiled and the game cut it differently.
    auto png = readBytes(contentRoot() / "tiles" / ts.at("image").get<std::string>());
    // A PNG opens with an 8-byte signature, then the header chunk's length and type, 4 bytes each,
    // so the width sits at 16 and the height at 20, big-endian; 24 bytes cover both.
    ASSERT_GE(png.size(), 24u);
    auto be = [&](size_t at) { return int(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]); };
    EXPECT_EQ(be(16), w);
    EXPECT_EQ(be(20), h);

    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        auto& tile = ts["tiles"][i];
        EXPECT_EQ(tile.at("id").get<int>(), i);
        std::set<std::string> props;
        for (auto& p : tile.at("properties")) {
            props.insert(p.at("name").get<std::string>());
            if (p["name"] == "name") {
                EXPECT_TRUE(names.insert(p.at("value").get<std::string>()).second) << p["value"];
            }
        }
        // Exact equality: a property missing or one too many fails alike.
        EXPECT_EQ(props, (std::set<std::string>{"kind", "name", "solid"})) << "tile " << i;
    }
}

TEST(Art, EverySoundDecodesCleanly) {
    const int minus3dB = 23198;  // 32767 at -3 dBFS, rounded up
    for (auto folder : {SoundFolder{"sounds", false}, SoundFolder{"music", true}}) {
        auto files = filesIn(contentRoot() / folder.dir, ".wav");
        EXPECT_FALSE(files.empty()) << folder.dir;
        for (auto& f : files) {
            SCOPED_TRACE(std::string(folder.dir) + "/" + f);
            std::string why;
            auto wav = readWav(readBytes(contentRoot() / folder.dir / f), why);
            ASSERT_TRUE(wav) << why;
            EXPECT_EQ(wav->rate, 22050);
            EXPECT_EQ(wav->channels, 1);
            EXPECT_EQ(wav->bits, 16);
            ASSERT_GT(wav->samples.size(), 100u);
            int p = peak(*wav);
            EXPECT_GT(p, 3000) << "all but silent";
            EXPECT_LE(p, minus3dB) << "louder than -3 dBFS";
            int first = wav->samples.front(), last = wav->samples.back();
            if (folder.loops) {
                // The step across the loop point must look like any other step between samples.
                int biggest = 0;
                // The loop step is held to two limits. One hard jump inside the track would make
                // the first too lax, so the second ties the step to loudness: a peak of 16000
                // allows less than 2000.
                for (size_t i = 1; i < wav->samples.size(); ++i)
                    biggest = std::max(biggest, std::abs(wav->samples[i] - wav->samples[i - 1]));
                EXPECT_LE(std::abs(last - first), biggest) << "clicks at the loop point";
                EXPECT_LT(std::abs(last - first), p / 8) << "clicks at the loop point";
            } else {
                // Effects start and end at rest, or every play would click.
                EXPECT_LT(std::abs(first), 300);
                EXPECT_LT(std::abs(last), 300);
            }
        }
    }
}

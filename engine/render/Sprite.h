#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

namespace engine {

// World units are fixed: one unit is 16 pixels of art, whatever the window size.
inline constexpr float pixelsPerUnit = 16.0f;

// One cell of a sprite sheet: "player.png#3" is cell 3 of content/sprites/player.png, counted
// left to right, top to bottom. Data files write it as that string or as
// {"sheet": "player.png", "frame": 3}; an empty sheet draws nothing.
struct Sprite {
    std::string sheet;
    int frame = 0;

    bool empty() const { return sheet.empty(); }
    bool operator==(const Sprite&) const = default;
    std::string toString() const;
    // "player.png#3" or "player.png" (frame 0); throws DataError naming the text when malformed.
    static Sprite parse(std::string_view text);
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the renderer needs to cut a sheet into cells. Cell sizes and pivots come from
// content/animations/sheets.json; a sheet not listed there is one cell the size of the image.
struct SheetInfo {
    std::string sheet;
    std::filesystem::path file;
    int imageWidth = 0, imageHeight = 0;
    int cellWidth = 0, cellHeight = 0;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the cell, from its bottom-left corner

    int columns() const { return cellWidth > 0 ? imageWidth / cellWidth : 0; }
    int frameCount() const { return cellHeight > 0 ? columns() * (imageHeight / cellHeight) : 0; }
    PixelRect cell(int frame) const;
};

// Sheet descriptions of one content folder, read once and kept.
class SpriteSheets {
public:
    static SpriteSheets& forContent(const std::filesystem::path& contentRoot);

    // Throws DataError when the image is missing or unreadable, or the sheet table is malformed.
    const SheetInfo& info(std::string_view sheet);
    std::filesystem::path fileOf(std::string_view sheet) const { return root_ / "sprites" / std::string(sheet); }
    const std::filesystem::path& contentRoot() const { return root_; }

    explicit SpriteSheets(std::filesystem::path root) : root_(std::move(root)) {}

private:
    void readTable();
    std::filesystem::path root_;
    bool tableRead_ = false;
    std::shared_ptr<json> table_;  // none until read, or without a table
    std::map<std::string, SheetInfo, std::less<>> sheets_;
};

// Width and height of a PNG file from its header; false when it is not a readable PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height);

// The game's art is at most 1024 pixels a side. Anything past this is refused from its header,
// before decoding: a 68-byte file can claim 60000 x 60000 pixels, 14 GB decoded.
inline constexpr int MaxImageSide = 4096;
// Empty when the file's header is that of a PNG within MaxImageSide; else what is wrong, file named.
std::string imageHeaderProblem(const std::filesystem::path& file);

template <>
struct FieldCodec<Sprite> {
    static void read(const json& j, Sprite& v, FieldContext& ctx);
    static json write(const Sprite& v);
};

}  // namespace engine

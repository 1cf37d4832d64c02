/*
 * Turns sprite references from data files into checked sheet names and frame numbers, and
 * describes the sheets they refer to. Reading a Sprite field parses its text or object form and
 * then, when a world is at hand, asks the SpriteSheets of that world's content folder for the
 * sheet, so a missing image or a frame past the end fails while data loads. A sheet's description
 * takes the image size from the PNG header, and the cell size and pivot from the sheet table,
 * which is read at the first request. Finished descriptions are kept by sheet name.
 */
#include "engine/render/Sprite.h"

#include <charconv>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"

namespace engine {

std::string Sprite::toString() const { return sheet + "#" + std::to_string(frame); }

Sprite Sprite::parse(std::string_view text) {
    Sprite s;
    // The last '#' splits the text, so a sheet name may hold one itself: "a#b.png#2" is frame 2 of
    // "a#b.png".
    auto hash = text.rfind('#');
    if (hash == std::string_view::npos) {
        s.sheet = std::string(text);
    } else {
        s.sheet = std::string(text.substr(0, hash));
        auto num = text.substr(hash + 1);
        auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), s.frame);
        // from_chars stops at the first character that is no digit, so "3x" yields 3 with `end`
        // short of the end; that test refuses it.
        if (num.empty() || ec != std::errc() || end != num.data() + num.size() || s.frame < 0)
            throw DataError("sprite \"" + std::string(text) + "\": expected \"sheet.png#frame\" with a frame number of 0 or more");
    }
    if (s.sheet.empty()) throw DataError("sprite \"" + std::string(text) + "\": no sheet named");
    return s;
}

PixelRect SheetInfo::cell(int frame) const {
    int cols = columns();
    // No columns means a cell without width or wider than the image; the empty rectangle also
    // avoids dividing by zero below. With 4 columns of 16 x 16 cells, frame 6 is column 2, row 1,
    // at (32, 16). The frame is not checked against frameCount().
    if (cols <= 0) return {};
    return {(frame % cols) * cellWidth, (frame / cols) * cellHeight, cellWidth, cellHeight};
}

bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // A PNG starts with an 8-byte signature, then the first chunk's length and type (8 bytes),
    // then width and height at offsets 16 and 20. A file shorter than these 24 bytes fails here.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != magic[i]) return false;
    // PNG numbers are big-endian: bytes 0, 0, 1, 64 make 320. A value with the top bit set turns
    // negative and is refused by the final test.
    auto be = [&](int at) {
        return static_cast<int>((static_cast<unsigned>(h[at]) << 24) | (static_cast<unsigned>(h[at + 1]) << 16) |
                                (static_cast<unsigned>(h[at + 2]) << 8) | static_cast<unsigned>(h[at + 3]));
    };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

std::string imageHeaderProblem(const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (!readPngSize(file, w, h)) return file.string() + " is missing or not a PNG image";
    if (w > MaxImageSide || h > MaxImageSide)
        return file.string() + " claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
               std::to_string(MaxImageSide) + " a side";
    return "";
}

SpriteSheets& SpriteSheets::forContent(const std::filesystem::path& contentRoot) {
    static std::map<std::filesystem::path, std::unique_ptr<SpriteSheets>> all;
    // Folders are told apart by their path as spelled, so two spellings of one folder get separate
    // descriptions. Entries last until the program ends, which keeps the returned reference valid.
    auto& slot = all[contentRoot];
    if (!slot) slot = std::make_unique<SpriteSheets>(contentRoot);
    return *slot;
}

void SpriteSheets::readTable() {
    // Set before the file is opened, so that a missing table is looked for only once.
    tableRead_ = true;
    auto file = root_ / "animations" / "sheets.json";
    std::ifstream in(file);
    if (!in) return;  // no table: every sheet is a single image
    table_ = std::make_shared<json>(parseContentJson<json>(in, file.string()));
    if (!table_->is_object()) throw DataError(file.string() + ": expected { \"sheet.png\": { \"cell\": [w, h] }, ... }");
}

const SheetInfo& SpriteSheets::info(std::string_view sheet) {
    if (auto it = sheets_.find(sheet); it != sheets_.end()) return it->second;
    if (!tableRead_) readTable();
    SheetInfo s;
    s.sheet = std::string(sheet);
    s.file = fileOf(sheet);
    if (auto problem = imageHeaderProblem(s.file); !problem.empty())
        throw DataError("sprite sheet '" + s.sheet + "': " + problem);
    // The check above keeps the size to itself, so the header is read again for it.
    readPngSize(s.file, s.imageWidth, s.imageHeight);
    s.cellWidth = s.imageWidth;
    s.cellHeight = s.imageHeight;
    if (table_ && table_->is_object() && table_->contains(s.sheet)) {
        const std::string where = (root_ / "animations" / "sheets.json").string() + ": sheet '" + s.sheet + "'";
        const json& d = table_->at(s.sheet);
        try {
            if (d.contains("cell")) {
                s.cellWidth = d["cell"].at(0).get<int>();
                s.cellHeight = d["cell"].at(1).get<int>();
            }
            if (d.contains("pivot")) s.pivot = {d["pivot"].at(0).get<float>(), d["pivot"].at(1).get<float>()};
        } catch (const json::exception& e) {
            throw DataError(where + ": " + e.what());
        }
        // A cell that fits the image guarantees at least one column and one row, hence a
        // frameCount() of 1 or more.
        if (s.cellWidth <= 0 || s.cellHeight <= 0 || s.cellWidth > s.imageWidth || s.cellHeight > s.imageHeight)
            throw DataError(where + ": cell size does not fit the " + std::to_string(s.imageWidth) + "x" +
                            std::to_string(s.imageHeight) + " image");
    }
    // The key is copied from s.sheet before the value is moved out of s, as a pair builds its
    // first member first. Map entries stay put, so references handed out earlier survive new
    // sheets.
    return sheets_.emplace(s.sheet, std::move(s)).first->second;
}

// An empty sprite becomes null, which read() turns back into an empty sprite.
json FieldCodec<Sprite>::write(const Sprite& v) { return v.empty() ? json(nullptr) : json(v.toString()); }

void FieldCodec<Sprite>::read(const json& j, Sprite& v, FieldContext& ctx) {
    Sprite s;
    try {
        if (j.is_null()) {
            v = {};
            return;
        } else if (j.is_string()) {
            s = Sprite::parse(j.get<std::string>());
        } else if (j.is_object() && j.contains("sheet") && j["sheet"].is_string()) {
            s.sheet = j["sheet"].get<std::string>();
            if (auto it = j.find("frame"); it != j.end()) {
                if (!it->is_number_integer() || it->get<int>() < 0) ctx.fail("'frame' must be a whole number of 0 or more");
                s.frame = it->get<int>();
            }
        } else {
            ctx.fail("expected a sprite such as \"player.png#3\" or {\"sheet\": \"player.png\", \"frame\": 3}, got " + excerptOf(j));
        }
        // Checked now so that a typo shows when the data is read, not as an invisible object later.
        if (ctx.world) {
            // Without a world there is no content folder to look in, and only the form is checked.
            // A 64 x 32 image with 16 x 16 cells has 8 frames, so 7 is the last one accepted.
            auto& info = SpriteSheets::forContent(ctx.world->templates().contentRoot()).info(s.sheet);
            if (s.frame >= info.frameCount())
                ctx.fail("sprite \"" + s.toString() + "\": the sheet has " + std::to_string(info.frameCount()) + " frames");
        }
    } catch (const DataError& e) {
        // A message already starting with the context's place goes on unchanged; others pass
        // through fail().
        if (std::string_view(e.what()).find(ctx.where()) == 0) throw;
        ctx.fail(e.what());
    }
    // Assigned last, so an exception on the way leaves v as it was.
    v = std::move(s);
}

}  // namespace engine

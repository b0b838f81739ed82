/*
 * Turns the floor file's text into a checked layout, and a layout into the node tree that Ground
 * works on. Parsing reads all sections through one Reader, which keeps the first error, and hands
 * out a layout only when none was recorded. Building repeats few of those checks, so it relies on
 * a parsed layout or an empty one. The node names given here are the ones Ground looks up, so the
 * two must change together. Registration joins both halves and falls back to the empty layout when
 * the file is absent or bad.
 */
#include "level/ground_layout.h"

#include <cmath>

#include "engine/core/config_file.h"
#include "engine/physics/shape2d.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/tile_layer.h"
#include "level/ground.h"
#include "level/plant.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/debug.h"

namespace {

namespace tiles = art::playground::tiles;
namespace supports = art::playground::supports;
namespace fences = art::playground::fences;

constexpr double MAX_COORDINATE = 1e6;
constexpr Color FENCE_TINT{0.55, 0.72, 0.6, 1};

// ---- Reading ----

class Reader {
  public:
    // Keeps a reference, so the file must outlive the reader.
    explicit Reader(const ConfigFile& file) : file_(file) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Only the first failure is kept. Reading goes on after it, so callers must cope with unusable
    // values until failed() is asked.
    void fail(const std::string& section, const std::string& key, const std::string& why) {
        if (error_.empty()) error_ = "[" + section + "] " + key + ": " + why;
    }

    Variant value(const std::string& section, const std::string& key) {
        if (!file_.has_section_key(section, key)) fail(section, key, "missing");
        return file_.get_value(section, key);
    }

    // Records no error itself, so that callers can name the section and key; `out` may already be
    // written when it returns false. The finite test also refuses NaN and infinity.
    bool point(const Variant& v, Vector2& out) {
        if (!v.is_vector2()) return false;
        out = v.as_vector2();
        return std::isfinite(out.x) && std::isfinite(out.y) && std::abs(out.x) <= MAX_COORDINATE &&
               std::abs(out.y) <= MAX_COORDINATE;
    }

    Vector2 point(const std::string& section, const std::string& key) {
        Vector2 out;
        if (!point(value(section, key), out)) fail(section, key, "not a point of the field");
        return out;
    }

    std::vector<std::string> keys(const std::string& section) {
        std::vector<std::string> all = file_.get_section_keys(section);
        if (all.size() > Ground_layout::MAX_ENTRIES) fail(section, "", "too many entries");
        return all;
    }

    std::vector<Ground_layout::Named_point> named_points(const std::string& section) {
        std::vector<Ground_layout::Named_point> out;
        for (const std::string& key : keys(section))
            out.emplace_back(key, point(section, key));
        return out;
    }

  private:
    const ConfigFile& file_;
    std::string error_;
};

void read_floor(Reader& in, const ConfigFile& file, Ground_layout& layout) {
    layout.floor_origin = in.point("floor", "origin");
    const Variant size = in.value("floor", "tile_size");
    layout.tile_size = size.as_real();
    // Written as a negated range so that NaN, for which each comparison is false, is refused as
    // well.
    if (!size.is_number() || !(layout.tile_size >= 1 && layout.tile_size <= 10000))
        in.fail("floor", "tile_size", "not a size");
    const std::vector<std::string> rows = in.keys("grass");
    // Rows hold the corners of cells, not the cells: a grid of N cells a side needs N + 1 rows of
    // N + 1 characters.
    if (rows.size() > Ground_layout::MAX_GRID_SIDE + 1) in.fail("grass", "", "too many rows");
    for (const std::string& key : rows) {
        const Variant row = file.get_value("grass", key);
        if (!row.is_text() || row.as_text().size() > Ground_layout::MAX_GRID_SIDE + 1 ||
            row.as_text().find_first_not_of("#.") != std::string::npos) {
            in.fail("grass", key, "not a row of '#' and '.'");
            return;
        }
        // fill_floor() indexes the row below by this row's width, so rows of unequal length would
        // be read past their end.
        if (!layout.grass.empty() && row.as_text().size() != layout.grass.front().size())
            in.fail("grass", key, "not as long as the first row");
        layout.grass.push_back(row.as_text());
    }
}

void read_shapes(Reader& in, const ConfigFile& file, Ground_layout& layout) {
    const Variant polygon = in.value("end_area", "polygon");
    if (polygon.is_array())
        for (const Variant& corner : polygon.as_array()) {
            Vector2 p;
            if (!in.point(corner, p)) in.fail("end_area", "polygon", "a corner is not a point");
            layout.end_area.push_back(p);
        }
    // make_ground() builds the same shape again and leaves the area without one on failure;
    // testing here gets the fault reported.
    if (!Shape2d::convex_polygon(layout.end_area).ok())
        in.fail("end_area", "polygon", "not a convex polygon");

    for (const std::string& key : in.keys("walls")) {
        const Variant wall = file.get_value("walls", key);
        // A value of another type becomes a default rectangle, which the size test below then
        // turns down.
        const Rect2 r = wall.is_rect2() ? wall.as_rect2() : Rect2{};
        Vector2 corner;
        if (!in.point(Variant(r.position), corner) || !(r.size.x > 0 && r.size.y > 0) ||
            !(r.size.x <= MAX_COORDINATE && r.size.y <= MAX_COORDINATE))
            in.fail("walls", key, "not a rectangle");
        layout.walls.push_back(r);
    }
    for (const std::string& key : in.keys("fences")) {
        const Variant run = file.get_value("fences", key);
        Vector2 from, to;
        // The size is tested before the two entries are read. A run must share x or y: (0, 0) to
        // (300, 0) passes, (0, 0) to (300, 200) does not. Two equal points pass too and give a
        // fence without pieces.
        if (!run.is_array() || run.as_array().size() != 2 || !in.point(run.as_array()[0], from) ||
            !in.point(run.as_array()[1], to) || (from.x != to.x && from.y != to.y))
            in.fail("fences", key, "not a run along x or along y");
        layout.fences.emplace_back(from, to);
    }
}

// ---- Building ----

Node2D& add_point_set(Ground& ground, const char* name,
                      const std::vector<Ground_layout::Named_point>& points) {
    auto& set = ground.emplace_child<Node2D>(name);
    // The file's key becomes the node's name, which is how Ground::marker() finds it.
    for (const auto& [key, at] : points)
        set.emplace_child<Node2D>(key).position = at;
    return set;
}

Sprite2D& add_sheet_sprite(Node& parent, const char* name, std::string_view sheet, art::Rect region) {
    auto& sprite = parent.emplace_child<Sprite2D>(name);
    sprite.texture = std::string(sheet);
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(region);
    return sprite;
}

Tile_layer& add_layer(Ground& ground, const char* name, const Ground_layout& layout, int atlas_span) {
    auto& layer = ground.emplace_child<Tile_layer>(name);
    layer.position = layout.floor_origin;
    layer.tile_size = layout.tile_size;
    layer.texture = std::string(tiles::picture.path);
    layer.texture_tile_size = tiles::size;
    layer.atlas_span = atlas_span;
    return layer;
}

// Each cell from the grass at its corners; plain cells take a variant by place, the same on every machine.
void fill_floor(Tile_layer& floor, const std::vector<std::string>& grass) {
    // Adding 1 on the left, not subtracting on the right, keeps an empty grid from wrapping the
    // unsigned size round to a huge count.
    for (size_t y = 0; y + 1 < grass.size(); ++y)
        for (size_t x = 0; x + 1 < grass[y].size(); ++x) {
            auto at = [&](size_t cx, size_t cy) { return grass[cy][cx] == '#'; };
            // One bit a corner, clockwise from the upper left: 1, 2, 4, 8. Grass at the two upper
            // corners only gives 1 + 2 = 3, a mixed tile; 0 is all asphalt and 15 all grass.
            const int mask = (at(x, y) ? 1 : 0) | (at(x + 1, y) ? 2 : 0) | (at(x + 1, y + 1) ? 4 : 0) |
                             (at(x, y + 1) ? 8 : 0);
            // For instance cell (2, 1) gives 14 + 13 = 27, variant 0, and its neighbour (3, 1)
            // gives 34, variant 1. Mixed tiles ignore the variant.
            const int variant = static_cast<int>((x * 7 + y * 13) % 3);
            const tiles::Atlas atlas = mask == 0    ? tiles::asphalt(variant)
                                       : mask == 15 ? tiles::grass(variant)
                                                    : tiles::grass_corners(mask);
            floor.set_cell({static_cast<int>(x), static_cast<int>(y)}, 0, {atlas.x, atlas.y});
        }
}

void add_fences(Ground& ground, const Ground_layout& layout) {
    auto& folder = ground.emplace_child<Node2D>("Fences");
    folder.y_sort_enabled = true;
    for (const auto& [from, to] : layout.fences) {
        const bool along_x = from.y == to.y;
        const art::Rect piece = along_x ? fences::run : fences::side;
        const double step = along_x ? piece.w : piece.h;
        const double length = along_x ? std::abs(to.x - from.x) : std::abs(to.y - from.y);
        const Vector2 direction =
            along_x ? Vector2{to.x >= from.x ? 1.0 : -1.0, 0} : Vector2{0, to.y >= from.y ? 1.0 : -1.0};
        // Rounded up, so that the pieces cover the whole run and the last may overlap the one
        // before it.
        const auto count = static_cast<int>(std::ceil(length / step));
        for (int i = 0; i < count; ++i) {
            Sprite2D& sprite = add_sheet_sprite(folder, "Fence", fences::picture.path, piece);
            // Each piece stands on the bottom middle of its picture; a side piece reaches back up the run.
            sprite.centered = false;
            sprite.offset = {-piece.w / 2.0, -static_cast<double>(piece.h)};
            // Pieces along x are placed by their middle, side pieces by their lower end. With a
            // step of 100 and a length of 250, the first kind stands at 50, 150 and 250; the
            // second at 100, 200 and 300, the last cut back to 250.
            const double along = along_x ? (i + 0.5) * step : (i + 1) * step;
            sprite.position = from + direction * std::min(along, length);
            sprite.self_modulate = FENCE_TINT;
        }
    }
}

}  // namespace

// Text that is no config file gives ERR_PARSE_ERROR, and wrong content gives ERR_INVALID_DATA with
// the first fault found. Errors are asked for once, after all sections, so a partly filled layout
// never gets out.
Result<Ground_layout> parse_ground_layout(std::string_view text) {
    Result<ConfigFile> parsed = ConfigFile::parse_text(text);
    if (!parsed.ok()) return {Error::ERR_PARSE_ERROR, parsed.message()};
    const ConfigFile& file = parsed.value();
    Reader in(file);
    Ground_layout layout;
    read_floor(in, file, layout);
    layout.school_position = in.point("school", "position");
    layout.object_markers = in.named_points("object_markers");
    layout.markers = in.named_points("markers");
    layout.end_markers = in.named_points("end_markers");
    read_shapes(in, file, layout);
    if (in.failed()) return {Error::ERR_INVALID_DATA, in.error()};
    return layout;
}

// Also accepts a default layout: the loops then add no cells, markers, walls or fences, but the
// named folders and supports still exist for Ground to look up. "Layer2" is left empty here, as
// Ground::ready() fills it.
std::unique_ptr<Ground> make_ground(const Ground_layout& layout) {
    auto ground = std::make_unique<Ground>();
    ground->school_position = layout.school_position;
    fill_floor(add_layer(*ground, "Layer1", layout, 1), layout.grass);
    // Nearly every block of the floor gets a decoration: the marks themselves are faint, drawn at full
    // opacity.
    add_layer(*ground, "Layer2", layout, tiles::decoration_size);

    // All start hidden: Ground shows the supports as it places them, and takes "Plant_hole" only
    // as a template for copies.
    for (const char* name : {"Big_support", "Small_support_1", "Small_support_2", "Plant_hole"}) {
        const std::string_view kind = name;
        const art::Rect region = kind == "Big_support"       ? supports::big
                                 : kind.starts_with("Small") ? supports::small
                                                             : supports::plant_hole;
        add_sheet_sprite(*ground, name, supports::picture.path, region).visible = false;
    }

    add_point_set(*ground, "Object_markers", layout.object_markers);
    add_point_set(*ground, "Markers", layout.markers);
    add_point_set(*ground, "End_markers", layout.end_markers);

    auto& end_area = ground->emplace_child<Area2d>("End_area");
    if (Result<Shape2d> shape = Shape2d::convex_polygon(layout.end_area); shape.ok())
        end_area.add_shape(shape.take(), {}, 0, "CollisionPolygon2D");
    end_area.collision_layer = 0;
    // With no layer but a full mask, the area notices bodies on any layer while not being on one
    // itself.
    end_area.collision_mask = ~0u;
    end_area.monitorable = false;
    // The plain pointer is enough for the callback, since the area is a child of this ground and
    // goes with it.
    Ground* owner = ground.get();
    end_area.body_entered.connect(*owner,
                                  [owner](Physics_body2d& body) { owner->_on_end_area_body_entered(body); });

    auto& walls = ground->emplace_child<Node2D>("Walls");
    for (const Rect2& r : layout.walls) {
        auto& wall = walls.emplace_child<Static_body2d>("Wall");
        // The rectangle is given by its corner and the body is placed by its centre: corner (100,
        // 200) with size (400, 50) puts the wall at (300, 225).
        wall.position = r.position + r.size / 2;
        wall.add_shape(Shape2d::rectangle(r.size));
    }
    add_fences(*ground, layout);
    return ground;
}

void register_ground_scenes(Scene_registry& scenes) {
    scenes.add("level/ground", {Ground_layout::PATH}, [](const Loaded_files& files) {
        // Null when the file was not loaded, which is turned into an error result so that both
        // failures take the same path below.
        const auto* text = files.get<std::string>(Ground_layout::PATH);
        Result<Ground_layout> layout = text ? parse_ground_layout(*text)
                                            : Result<Ground_layout>(Error::ERR_FILE_NOT_FOUND, "not loaded");
        // A bad file still gives a ground, bare: the check tells why.
        debug().check(layout.ok(), "Floor file ", Ground_layout::PATH, ": ", layout.message());
        std::unique_ptr<Node> ground = make_ground(layout.ok() ? layout.value() : Ground_layout{});
        return ground;
    });
    scenes.add(Ground::PLANT_SCENE, {},
               [](const Loaded_files&) -> std::unique_ptr<Node> { return make_plant_scene(); });
}

/*
 * Ties each picture to the function that draws it and names the areas inside a picture for the
 * contact sheet. sheets() hands out a table built at compile time, while regions_of() builds a new
 * list of named cells on each call. Both parts go by a picture's path: the table is checked
 * against all_pictures with it, and regions_of() compares it with one layout after another until
 * one matches. Names put together at run time live in static arrays, because the cells that carry
 * them outlive the call.
 */
#include "sheets.h"

#include <array>
#include <string>

namespace art {

namespace {

// The array's length comes from all_pictures, so one row too many does not compile. One row too
// few would leave a value-initialised row at the end, which same_order() then compares with the
// last picture's path. A new picture therefore needs its row here at the same position as in
// all_pictures.
constexpr std::array<Sheet, all_pictures.size()> all_sheets{{
    {notebook::picture, draw_notebook},
    {notebook::single_page, draw_single_page},
    {doodles::picture, draw_doodles},
    {buttons::picture, draw_buttons},
    {panels::picture, draw_panels},
    {title::background, draw_title_background},
    {title::ground, draw_title_ground},
    {title::pimlets, draw_title_pimlets},
    {title::swing, draw_title_swing},
    {title::teacher, draw_title_teacher},
    {title::logo, draw_title_logo},
    {title::halloween, draw_title_halloween},
    {title::christmas, draw_title_christmas},
    {title::easter, draw_title_easter},
    {title::background_halloween, draw_title_background_halloween},
    {title::pimlets_halloween, draw_title_pimlets_halloween},
    {title::background_christmas, draw_title_background_christmas},
    {title::pimlets_christmas, draw_title_pimlets_christmas},
    {title::ground_christmas, draw_title_ground_christmas},
    {title::background_easter, draw_title_background_easter},
    {title::pimlets_easter, draw_title_pimlets_easter},
    {title::ground_easter, draw_title_ground_easter},
    {cursors::all[0].picture, draw_cursor_huge},
    {cursors::all[1].picture, draw_cursor_big},
    {cursors::all[2].picture, draw_cursor_normal},
    {cursors::all[3].picture, draw_cursor_small},
    {cursors::all[4].picture, draw_cursor_tiny},
    {input_icons::picture, draw_input_icons},
    {title_icons::picture, draw_title_icons},
    {mode_icons::picture, draw_mode_icons},
    {support_button::picture, draw_support_button},
    {play_icons::picture, draw_play_icons},
    {cards::sheet, draw_card_sheet},
    {cards::inside_sheet, draw_card_insides},
    {cards::pictures, draw_wobbloids},
    {pimlet_sheets::pictures[0], draw_pimlet<pimlet_sheets::BASE>},
    {pimlet_sheets::pictures[1], draw_pimlet<pimlet_sheets::VARIANT>},
    {pimlet_sheets::pictures[2], draw_pimlet<pimlet_sheets::VARIANT2>},
    {pimlet_sheets::pictures[3], draw_pimlet<pimlet_sheets::VARIANT3>},
    {pimlet_sheets::pictures[4], draw_pimlet<pimlet_sheets::VARIANT4>},
    {pimlet_sheets::pictures[5], draw_pimlet<pimlet_sheets::VARIANT5>},
    {pimlet_sheets::pictures[6], draw_pimlet<pimlet_sheets::VARIANT6>},
    {teacher_sheet::picture, draw_teacher},
    {hud::picture, draw_hud},
    {bars::picture, draw_bars},
    {teleport::picture, draw_teleport},
    {equipment::hints::picture, draw_equipment_hints},
    {swing::picture, draw_swing},
    {see_saw::picture, draw_see_saw},
    {spring_rider::picture, draw_spring_rider},
    {merry_go_round::picture, draw_merry_go_round},
    {toys::picture, draw_toys},
    {playground::tiles::picture, draw_ground_tiles},
    {playground::school::picture, draw_school},
    {playground::school::parts, draw_school_parts},
    {playground::fences::picture, draw_fences},
    {playground::supports::picture, draw_supports},
    {playground::plants::picture, draw_plants},
    {playground::ambient::butterfly, draw_butterfly},
    {playground::ambient::leaves, draw_leaves},
    {playground::ambient::snowflake, draw_snowflake},
    {playground::decorations::picture, draw_holiday_decorations},
    {playground::by_season[0].picture, draw_ground_tiles_spring},
    {playground::by_season[1].picture, draw_plants_spring},
    {playground::by_season[2].picture, draw_ground_tiles_fall},
    {playground::by_season[3].picture, draw_plants_fall},
    {playground::by_season[4].picture, draw_ground_tiles_winter},
    {playground::by_season[5].picture, draw_plants_winter},
    {playground::by_season[6].picture, draw_school_winter},
    {podium::picture, draw_podium},
}};

// Compares paths only, position by position. It cannot tell whether a row names the right draw
// function, so a wrong pairing still compiles.
constexpr bool same_order() {
    for (std::size_t i = 0; i < all_sheets.size(); ++i) {
        if (all_sheets[i].picture.path != all_pictures[i].path) return false;
    }
    return true;
}
// Fails the build rather than the run, so code may use one index for both all_pictures and the
// span from sheets().
static_assert(same_order(), "every picture has its sheet, in the same order");

// Names that outlive the call, for the contact sheet's cells.
const std::array<std::string, cards::columns* 4> number_names = [] {
    std::array<std::string, cards::columns * 4> names;
    // Entry i holds the name of card i + 1: entry 0 is "1". Lookups by card number subtract one.
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = std::to_string(i + 1);
    return names;
}();

// The views point at string literals, so they stay valid for the whole run. A value outside the
// three enumerators falls past the switch and gives an empty name.
std::string_view layout_name(input_icons::Pad_layout layout) {
    switch (layout) {
        case input_icons::Pad_layout::XBOX: return "xbox";
        case input_icons::Pad_layout::NINTENDO: return "nintendo";
        case input_icons::Pad_layout::PLAYSTATION: return "playstation";
    }
    return "";
}

// Turns the parts of a piece of equipment into cells in the same order. The template takes the
// array's length from its argument, so each equipment layout can have its own number of parts.
template <std::size_t n>
std::vector<Named_rect> named(const std::array<equipment::Part, n>& parts) {
    std::vector<Named_rect> cells;
    for (const equipment::Part& part : parts)
        cells.push_back({part.name, part.rect});
    return cells;
}

// The fixed parts come first, then a back and a front cell for each design.
std::vector<Named_rect> spring_rider_regions() {
    std::vector<Named_rect> cells = named(spring_rider::parts);
    // Built once, on the first call, and kept until the program ends, so a name handed out in a
    // cell does not dangle when this function returns.
    static const std::array<std::string, 8> names = [] {
        std::array<std::string, 8> all;
        // Design i fills slots 2i and 2i + 1: design 0 takes 0 and 1, design 3 takes 6 and 7.
        // Eight slots hold four designs, so the array has to grow along with design_names.
        for (std::size_t i = 0; i < spring_rider::design_names.size(); ++i) {
            all[2 * i] = std::string(spring_rider::design_names[i]) + " Back";
            all[2 * i + 1] = std::string(spring_rider::design_names[i]) + " Front";
        }
        return all;
    }();
    // Reads the pairs back by the same rule, so designs and design_names must list the designs in
    // the same order and number.
    for (int i = 0; i < static_cast<int>(spring_rider::designs.size()); ++i) {
        cells.push_back({names[2 * i], spring_rider::back(i)});
        cells.push_back({names[2 * i + 1], spring_rider::front(i)});
    }
    return cells;
}

}  // namespace

// The span refers to the static table without copying it, and stays valid for the whole run.
std::span<const Sheet> sheets() {
    return all_sheets;
}

// Each branch returns at once, so the first path that matches decides. The picture passed in may
// be a copy, since only its path is compared and not its address.
std::vector<Named_rect> regions_of(const Picture& picture) {
    if (picture.path == doodles::picture.path) {
        std::vector<Named_rect> cells;
        for (int i = 0; i < doodles::count; ++i)
            cells.push_back({doodles::names[i], doodles::region(i)});
        return cells;
    }
    // The braces hold two iterators, which selects the vector's range constructor: the result is a
    // copy of the regions, not a list of two elements.
    if (picture.path == buttons::picture.path) return {buttons::regions.begin(), buttons::regions.end()};
    if (picture.path == panels::picture.path) return {panels::regions.begin(), panels::regions.end()};
    if (picture.path == mode_icons::picture.path) return {mode_icons::icons.begin(), mode_icons::icons.end()};
    // This sheet's cells are spread over four arrays in the layout, joined here into one list.
    if (picture.path == hud::picture.path) {
        std::vector<Named_rect> cells(hud::symbols.begin(), hud::symbols.end());
        cells.insert(cells.end(), hud::notification_icons.begin(), hud::notification_icons.end());
        cells.insert(cells.end(), hud::face_buttons.begin(), hud::face_buttons.end());
        cells.insert(cells.end(), hud::regions.begin(), hud::regions.end());
        return cells;
    }
    if (picture.path == play_icons::picture.path)
        return {play_icons::regions.begin(), play_icons::regions.end()};
    if (picture.path == bars::picture.path) return {bars::regions.begin(), bars::regions.end()};
    if (picture.path == teleport::picture.path) return {teleport::regions.begin(), teleport::regions.end()};
    if (picture.path == equipment::hints::picture.path) return named(equipment::hints::parts);
    if (picture.path == swing::picture.path) return named(swing::parts);
    if (picture.path == see_saw::picture.path) return named(see_saw::parts);
    if (picture.path == spring_rider::picture.path) return spring_rider_regions();
    if (picture.path == merry_go_round::picture.path) return named(merry_go_round::parts);
    if (picture.path == notebook::picture.path) {
        return {{"Drawing_L", notebook::left_drawing},
                {"Drawing_R", notebook::right_drawing},
                {"Version", notebook::version_label}};
    }
    // The indices given to attribute_icon() have to agree with the cases of attribute_badge(),
    // which draws the dumbbell for 0, the shield for 1, the bolt for 2 and the target for 3.
    if (picture.path == cards::sheet.path) {
        return {{"standard", cards::frame(cards::standard_x)},
                {"special", cards::frame(cards::special_x)},
                {"back", cards::frame(cards::back_x)},
                {"STRENGTH", cards::attribute_icon(0)},
                {"TOUGHNESS", cards::attribute_icon(1)},
                {"STAMINA", cards::attribute_icon(2)},
                {"PRECISION", cards::attribute_icon(3)},
                {"star", cards::star},
                {"back_star", cards::back_star},
                {"logo", cards::logo},
                {"floor_card", cards::floor_card},
                {"floor_sparkles", cards::floor_sparkles}};
    }
    // Only the two fronts have an inner area; the card's back has none, so it is not listed.
    if (picture.path == cards::inside_sheet.path) {
        return {{"standard", cards::frame(cards::standard_x)}, {"special", cards::frame(cards::special_x)}};
    }
    if (picture.path == cards::pictures.path) {
        std::vector<Named_rect> cells;
        for (int number = 1; number <= cards::columns * 4; ++number)
            cells.push_back({number_names[static_cast<size_t>(number - 1)], cards::picture(number)});
        return cells;
    }
    // Both loops restart at 0 because title() and achievement() each count within their own group.
    if (picture.path == title_icons::picture.path) {
        std::vector<Named_rect> cells;
        for (int i = 0; i < static_cast<int>(title_icons::titles.size()); ++i) {
            cells.push_back({title_icons::titles[i], title_icons::title(i)});
        }
        for (int i = 0; i < static_cast<int>(title_icons::achievements.size()); ++i) {
            cells.push_back({title_icons::achievements[i], title_icons::achievement(i)});
        }
        return cells;
    }
    if (picture.path == input_icons::picture.path) {
        std::vector<Named_rect> cells(input_icons::keys.begin(), input_icons::keys.end());
        // Each layout adds one row of cells after the keys. Column 0 is labelled with the layout,
        // such as "xbox", and the later columns take their entry in pad_columns.
        for (auto layout : {input_icons::Pad_layout::XBOX, input_icons::Pad_layout::NINTENDO,
                            input_icons::Pad_layout::PLAYSTATION}) {
            for (int column = 0; column < static_cast<int>(input_icons::pad_columns.size()); ++column) {
                // Names only on the first column of each row keep the contact sheet readable.
                cells.push_back({column == 0 ? layout_name(layout) : input_icons::pad_columns[column],
                                 input_icons::pad_icon(layout, column)});
            }
        }
        return cells;
    }
    // An empty list means that the picture has no playground regions, so the search goes on to
    // pimlet_regions(). That is empty for other pictures too, which is how a whole picture ends up
    // without cells.
    if (std::vector<Named_rect> cells = playground::named_regions(picture); !cells.empty()) return cells;
    return pimlet_regions(picture);
}

}  // namespace art

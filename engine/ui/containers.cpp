/*
 * Lays out child controls in lines, grids, margins, a scrolled view and tabbed pages. Each
 * container has two halves that must agree: content_minimum_size works out what the children need,
 * and arrange_children hands out rects within the current size, using the same separations and
 * margins. Boxes and grids start from the minimums and then share what is left among the expanding
 * children. The rects are in the container's own space, measured from its top left corner. The
 * scroll offsets and the current tab are state that arrange_children also corrects, so a layout
 * can change them.
 */
#include "engine/ui/containers.h"

#include <algorithm>
#include <numeric>

#include "engine/input/input_map.h"
#include "engine/scene/canvas.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/gui.h"

namespace {

// Hidden children take neither room nor a gap in the containers that use this list. TabContainer
// goes through pages() instead.
std::vector<Control*> shown_children(const Control& parent) {
    std::vector<Control*> out;
    for_each_child_control(parent, [&](Control& child) {
        if (child.visible) out.push_back(&child);
    });
    return out;
}

double along(Vector2 v, bool vertical) {
    return vertical ? v.y : v.x;
}

double across(Vector2 v, bool vertical) {
    return vertical ? v.x : v.y;
}

// The inverse of along and across: make(10, 3, true) is {3, 10}. With these three the box layout
// is written once for rows and columns.
Vector2 make(double main, double cross, bool vertical) {
    return vertical ? Vector2{cross, main} : Vector2{main, cross};
}

// Widens the tracks marked as expanding so that they fill `length` together.
void share_extra(std::vector<double>& tracks, const std::vector<bool>& expand, double length, double gaps) {
    const double used = std::accumulate(tracks.begin(), tracks.end(), 0.0) + gaps;
    const auto count = std::count(expand.begin(), expand.end(), true);
    // Tracks are not shrunk: without an expanding track or spare length they keep their minimums.
    if (count == 0 || length <= used) return;
    // Each expanding track grows by the same amount, whatever its size: tracks of 50 and 70 with a
    // gap of 4 in a length of 200 leave 76, so if both expand they become 88 and 108.
    const double extra = (length - used) / static_cast<double>(count);
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (expand[i]) tracks[i] += extra;
    }
}

}  // namespace

BoxContainer::BoxContainer(std::string name, bool vertical) : Control(std::move(name)), vertical_(vertical) {
    mouse_filter = Mouse_filter::PASS;
}

Vector2 BoxContainer::content_minimum_size() const {
    double main = 0, cross = 0;
    const std::vector<Control*> shown = shown_children(*this);
    for (const Control* child : shown) {
        const Vector2 min = child->get_minimum_size();
        main += along(min, vertical_);
        cross = std::max(cross, across(min, vertical_));
    }
    // The guard matters because size() - 1 is unsigned and would wrap around to a huge number for
    // an empty box.
    if (!shown.empty()) main += separation * static_cast<double>(shown.size() - 1);
    return make(main, cross, vertical_);
}

void BoxContainer::arrange_children() {
    const std::vector<Control*> shown = shown_children(*this);
    if (shown.empty()) return;
    std::vector<double> lengths;
    std::vector<bool> stretching;
    // Becomes the room for the expanding children alone: the gaps come off here, the minimum of
    // each fixed child in the loop below. It goes negative when the box is too small for them.
    double room = along(size, vertical_) - separation * static_cast<double>(shown.size() - 1);
    for (const Control* child : shown) {
        lengths.push_back(along(child->get_minimum_size(), vertical_));
        const int flags = vertical_ ? child->size_flags_vertical : child->size_flags_horizontal;
        stretching.push_back((flags & SIZE_EXPAND) != 0);
        if (!stretching.back()) room -= lengths.back();
    }
    // The expanding children share their room by their ratios; one whose share would fall below its
    // minimum keeps the minimum and leaves the sharing.
    for (bool settled = false; !settled;) {
        settled = true;
        double ratios = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (stretching[i]) ratios += shown[i]->size_flags_stretch_ratio;
        }
        for (size_t i = 0; i < shown.size() && ratios > 0; ++i) {
            // With a room of 300, equal ratios and minimums of 200 and 50, the share of 150 is too
            // small for the first child, so it keeps 200 and the other gets the remaining 100.
            if (!stretching[i] || room * shown[i]->size_flags_stretch_ratio / ratios >= lengths[i]) continue;
            stretching[i] = false;
            room -= lengths[i];
            settled = false;
            // A child that leaves changes both the room and the sum of the ratios, so the shares
            // are worked out again from the start. Each restart removes one child, which bounds
            // the number of passes.
            break;
        }
        if (!settled) continue;
        // Shares are written only once settled, because until then lengths must hold the minimums
        // that the test above compares with.
        for (size_t i = 0; i < shown.size(); ++i) {
            if (stretching[i]) lengths[i] = room * shown[i]->size_flags_stretch_ratio / ratios;
        }
    }
    // The lengths can add up to more than the box, since minimums are not cut; the last children
    // then lie past its end.
    double at = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        fit_child_in_rect(*shown[i],
                          {make(at, 0, vertical_), make(lengths[i], across(size, vertical_), vertical_)});
        at += lengths[i] + separation;
    }
}

GridContainer::GridContainer(std::string name, int columns)
    : Control(std::move(name)), columns(std::max(1, columns)) {
    mouse_filter = Mouse_filter::PASS;
}

GridContainer::Tracks GridContainer::measure() const {
    const std::vector<Control*> shown = shown_children(*this);
    // The field is public and can be set to 0 or less after construction; at least one column
    // keeps the divisions below valid.
    const size_t cols = static_cast<size_t>(std::max(1, columns));
    // Rounds up so that a partly filled last row counts: 5 children in 2 columns make (5 + 1) / 2
    // = 3 rows. No children make no rows.
    const size_t rows = (shown.size() + cols - 1) / cols;
    Tracks tracks{std::vector<double>(cols), std::vector<double>(rows), std::vector<bool>(cols),
                  std::vector<bool>(rows)};
    for (size_t i = 0; i < shown.size(); ++i) {
        const Vector2 min = shown[i]->get_minimum_size();
        const size_t col = i % cols, row = i / cols;
        tracks.widths[col] = std::max(tracks.widths[col], min.x);
        tracks.heights[row] = std::max(tracks.heights[row], min.y);
        // One expanding child is enough to make its whole column or row expand.
        if (shown[i]->size_flags_horizontal & SIZE_EXPAND) tracks.wide[col] = true;
        if (shown[i]->size_flags_vertical & SIZE_EXPAND) tracks.tall[row] = true;
    }
    return tracks;
}

namespace {

double with_gaps(const std::vector<double>& tracks, double gap) {
    if (tracks.empty()) return 0;
    return std::accumulate(tracks.begin(), tracks.end(), 0.0) + gap * static_cast<double>(tracks.size() - 1);
}

}  // namespace

Vector2 GridContainer::content_minimum_size() const {
    const Tracks tracks = measure();
    return {with_gaps(tracks.widths, h_separation), with_gaps(tracks.heights, v_separation)};
}

void GridContainer::arrange_children() {
    Tracks tracks = measure();
    // Without rows, heights.size() - 1 below would wrap around.
    if (tracks.heights.empty()) return;
    share_extra(tracks.widths, tracks.wide, size.x,
                h_separation * static_cast<double>(tracks.widths.size() - 1));
    share_extra(tracks.heights, tracks.tall, size.y,
                v_separation * static_cast<double>(tracks.heights.size() - 1));
    // Must be the same list in the same order as in measure(), so that each child meets the tracks
    // it was measured for.
    const std::vector<Control*> shown = shown_children(*this);
    const size_t cols = tracks.widths.size();
    double y = 0;
    for (size_t row = 0; row < tracks.heights.size(); ++row) {
        double x = 0;
        // The second test ends a last row that holds fewer children than there are columns.
        for (size_t col = 0; col < cols && row * cols + col < shown.size(); ++col) {
            fit_child_in_rect(*shown[row * cols + col], {{x, y}, {tracks.widths[col], tracks.heights[row]}});
            x += tracks.widths[col] + h_separation;
        }
        y += tracks.heights[row] + v_separation;
    }
}

MarginContainer::MarginContainer(std::string name, double margin)
    : Control(std::move(name)),
      margin_left(margin),
      margin_top(margin),
      margin_right(margin),
      margin_bottom(margin) {
    mouse_filter = Mouse_filter::PASS;
}

Vector2 MarginContainer::content_minimum_size() const {
    // The stack is measured without a margin because the four sides can differ here; they are
    // added by axis, so left 10 and right 20 add 30 to the width.
    return stacked_minimum_size(*this, 0) + Vector2{margin_left + margin_right, margin_top + margin_bottom};
}

void MarginContainer::arrange_children() {
    stack_children(*this, {{margin_left, margin_top},
                           size - Vector2{margin_left + margin_right, margin_top + margin_bottom}});
}

ScrollContainer::ScrollContainer(std::string name) : Control(std::move(name)) {
    // Scrolling content is laid out larger than this control, so the part outside has to be cut
    // off.
    clip_contents = true;
    mouse_filter = Mouse_filter::PASS;
}

Control* ScrollContainer::content() const {
    const std::vector<Control*> shown = shown_children(*this);
    // The first visible child is the content; this container does not place any others.
    return shown.empty() ? nullptr : shown.front();
}

Vector2 ScrollContainer::content_minimum_size() const {
    const Control* inner = content();
    if (!inner) return {};
    const Vector2 min = inner->get_minimum_size();
    // A direction that scrolls needs no room of its own.
    return {horizontal_enabled ? 0 : min.x, vertical_enabled ? 0 : min.y};
}

// How far the content sticks out on each axis, 0 where it fits. The enabled flags are not
// considered here; arrange_children applies them.
Vector2 ScrollContainer::max_scroll() const {
    const Control* inner = content();
    if (!inner) return {};
    const Vector2 min = inner->get_minimum_size();
    return {std::max(0.0, min.x - size.x), std::max(0.0, min.y - size.y)};
}

void ScrollContainer::arrange_children() {
    Control* inner = content();
    if (!inner) return;
    // The offsets are public and the content can shrink, so each layout brings them back into
    // range. Content 500 tall in a view of 200 allows 300: an offset of 350 becomes 300 and the
    // content sits at y = -300.
    const Vector2 limit = max_scroll();
    scroll_horizontal = horizontal_enabled ? std::clamp(scroll_horizontal, 0.0, limit.x) : 0;
    scroll_vertical = vertical_enabled ? std::clamp(scroll_vertical, 0.0, limit.y) : 0;
    const Vector2 min = inner->get_minimum_size();
    // At least as large as the view, so that small content still fills it.
    inner->set_rect(
        {{-scroll_horizontal, -scroll_vertical}, {std::max(min.x, size.x), std::max(min.y, size.y)}});
}

void ScrollContainer::ensure_control_visible(const Control& control) {
    // Global rects allow the control to sit at any depth inside the content.
    const Rect2 view = get_global_rect(), target = control.get_global_rect();
    const auto shift = [](double view_start, double view_length, double start, double length) {
        // For a view from 0 to 100, a control from 120 to 150 gives 50, one starting at -20 gives
        // -20, and one already inside gives 0.
        if (start < view_start) return start - view_start;
        if (start + length > view_start + view_length) return start + length - view_start - view_length;
        return 0.0;
    };
    // Added without a limit, as arrange_children does the clamping.
    scroll_horizontal += shift(view.position.x, view.size.x, target.position.x, target.size.x);
    scroll_vertical += shift(view.position.y, view.size.y, target.position.y, target.size.y);
    update_layout();
}

TabContainer::TabContainer(std::string name) : Control(std::move(name)) {
    focus_mode = Focus_mode::ALL;
}

// Hidden children are included, because arrange_children hides the pages that are not current;
// leaving them out would lose their tabs and shift the indexes.
std::vector<Control*> TabContainer::pages() const {
    std::vector<Control*> out;
    for_each_child_control(*this, [&](Control& child) { out.push_back(&child); });
    return out;
}

int TabContainer::get_tab_count() const {
    return static_cast<int>(pages().size());
}

Control* TabContainer::get_tab_control(int tab) const {
    const std::vector<Control*> all = pages();
    return tab >= 0 && tab < static_cast<int>(all.size()) ? all[static_cast<size_t>(tab)] : nullptr;
}

void TabContainer::set_current_tab(int tab) {
    const int count = get_tab_count();
    // An index without a page is ignored, so a page has to be added before it can be selected.
    if (tab < 0 || tab >= count) return;
    const bool changed = tab != current_;
    current_ = tab;
    // The pages are switched before the signal, so a handler finds the new one visible. Choosing
    // the current tab again repeats the layout but does not emit.
    arrange_children();
    if (changed) tab_changed.emit(tab);
}

void TabContainer::set_tab_title(int tab, std::string title) {
    if (tab < 0) return;
    // A title may be set before its page exists. Entries filled in on the way are empty, which
    // makes get_tab_title fall back to the page's name. Titles belong to positions and do not
    // follow a page that changes its place.
    if (titles_.size() <= static_cast<size_t>(tab)) titles_.resize(static_cast<size_t>(tab) + 1);
    titles_[static_cast<size_t>(tab)] = std::move(title);
}

std::string TabContainer::get_tab_title(int tab) const {
    if (tab >= 0 && static_cast<size_t>(tab) < titles_.size() && !titles_[static_cast<size_t>(tab)].empty())
        return titles_[static_cast<size_t>(tab)];
    const Control* page = get_tab_control(tab);
    return page ? page->name() : std::string();
}

double TabContainer::tab_height() const {
    // A fixed sample is measured rather than the titles, so the tabs are all equally tall.
    return text_size(get_theme_font(), get_theme_font_size(), "Ag").y + 16;
}

Rect2 TabContainer::tab_rect(int tab) const {
    double x = 0;
    // Tabs lie side by side, so the widths before this one add up to its left edge. A title 50
    // wide gives a tab of 82, which leaves 16 on each side when draw centres it. A negative index
    // skips the loop and gives an empty rect.
    for (int i = 0; i <= tab; ++i) {
        const double width = text_size(get_theme_font(), get_theme_font_size(), get_tab_title(i)).x + 32;
        if (i == tab) return {{x, 0}, {width, tab_height()}};
        x += width;
    }
    return {};
}

Vector2 TabContainer::content_minimum_size() const {
    Vector2 min;
    for (const Control* page : pages()) {
        const Vector2 page_min = page->get_minimum_size();
        min = {std::max(min.x, page_min.x), std::max(min.y, page_min.y)};
    }
    const int count = get_tab_count();
    // The right edge of the last tab is the width of the whole row, which may be wider than the
    // pages.
    const Rect2 last = count > 0 ? tab_rect(count - 1) : Rect2{};
    return {std::max(min.x, last.position.x + last.size.x), min.y + tab_height()};
}

void TabContainer::arrange_children() {
    const std::vector<Control*> all = pages();
    // After pages are removed the index can lie past the end; the first page is then shown,
    // without tab_changed.
    if (current_ >= static_cast<int>(all.size())) current_ = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // Overwrites the flag on every page, so hiding or showing one by hand lasts only until the
        // next layout.
        all[i]->visible = static_cast<int>(i) == current_;
        all[i]->set_rect({{0, tab_height()}, {size.x, size.y - tab_height()}});
    }
}

bool TabContainer::gui_input(const Ui_event& event) {
    if (event.is_action(Input_map::UI_LEFT) || event.is_action(Input_map::UI_RIGHT)) {
        const int step = event.action == Input_map::UI_LEFT ? -1 : 1;
        const int next = current_ + step;
        // At the first or last page the key is not taken; the pages do not wrap around.
        if (next < 0 || next >= get_tab_count()) return false;
        set_current_tab(next);
        return true;
    }
    if (event.kind == Ui_event::Kind::MOUSE_BUTTON && event.pressed) {
        // Any mouse button turns the page, and a click beside the tabs is not taken.
        for (int tab = 0; tab < get_tab_count(); ++tab) {
            if (tab_rect(tab).has_point(event.position)) {
                set_current_tab(tab);
                return true;
            }
        }
    }
    return false;
}

void TabContainer::draw(Canvas& canvas) const {
    if (const Style_box_flat* panel = get_theme_stylebox("panel"))
        panel->draw(canvas, {{0, tab_height()}, {size.x, size.y - tab_height()}});
    const std::string font = get_theme_font();
    const int points = get_theme_font_size();
    for (int tab = 0; tab < get_tab_count(); ++tab) {
        const Rect2 rect = tab_rect(tab);
        if (const Style_box_flat* box =
                get_theme_stylebox(tab == current_ ? "tab_selected" : "tab_unselected"))
            box->draw(canvas, rect);
        // The container itself has the focus, not a tab, so it is marked on the current one.
        if (tab == current_ && has_focus()) {
            if (const Style_box_flat* focus = get_theme_stylebox("tab_focus")) focus->draw(canvas, rect);
        }
        const std::string title = get_tab_title(tab);
        const Vector2 measured = text_size(font, points, title);
        canvas.draw_text(font, points, title, rect.position + (rect.size - measured) / 2,
                         get_theme_color("font_color"));
    }
}

/*
 * Lays out notebook pages with a column that fills the page and a stretching spacer that takes no
 * mouse input, so it cannot block what lies beneath.
 */
#include "ui/menu/menu_screens.h"

#include "engine/ui/containers.h"
#include "ui/menu.h"

VBoxContainer& add_page_column(Control& page, std::string name, double separation) {
    VBoxContainer& column = Menu::add_column(page, std::move(name), separation);
    column.layout_preset = Layout_preset::FULL_RECT;
    return column;
}

Control& with_spacer(Control& column) {
    auto& spacer = column.emplace_child<Control>("Spacer");
    spacer.size_flags_vertical = SIZE_EXPAND_FILL;
    spacer.mouse_filter = Mouse_filter::IGNORE;
    return column;
}

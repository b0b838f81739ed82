#pragma once

#include <string>
#include <string_view>

class Control;
class VBoxContainer;

// What the screens reached from the main menu share.
inline constexpr std::string_view MAIN_MENU_SCENE = "ui/menu/main_menu";

// A column filling a page of the notebook, its children stacked from the top.
VBoxContainer& add_page_column(Control& page, std::string name, double separation);

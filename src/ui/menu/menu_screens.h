#pragma once

#include <string>

class Control;
class VBoxContainer;

// The width of text on a page, which keeps it clear of the page's margin line.
inline constexpr double PAGE_TEXT_WIDTH = 640;

// A column filling a page of the notebook, its children stacked from the top.
VBoxContainer& add_page_column(Control& page, std::string name, double separation);
// Adds to the column a space that takes up what it leaves free, so that what follows goes to the bottom
// of the page; returns the column.
Control& with_spacer(Control& column);

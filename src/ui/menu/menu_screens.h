#pragma once

#include <string>

class Control;
class VBoxContainer;

// A column filling a page of the notebook, its children stacked from the top.
VBoxContainer& add_page_column(Control& page, std::string name, double separation);

#pragma once

#include <optional>
#include <string_view>

#include "engine/core/variant.h"

// The icon of a PlayStation face button ("PS_CROSS"...) in the heads-up display's atlas: the one table
// that the button hints and the remapping screens draw from. None for any other name.
std::optional<Rect2> face_button_icon(std::string_view name);
// Names of those buttons begin so; the catalogue leaves them untranslated.
bool is_face_button_name(std::string_view name);

#pragma once

#include <string_view>

#include "engine/core/error.h"

// Paths inside the game's resources are relative and '/'-separated, one spelling per file: no leading '/',
// no empty, "." or ".." part, no backslash and no NUL. Anything else could name a file outside the
// resources or let two spellings stand for one file.
Status check_resource_path(std::string_view path);

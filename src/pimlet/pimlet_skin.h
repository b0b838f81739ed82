#pragma once

#include <cstddef>

#include "engine/core/variant.h"

// A pimlet's look as the twelve numbers that saved skins and peers exchange. A stand-in: the real
// skin, with its attributes and their ranges, replaces it and keeps this array form.
class Pimlet_skin {
  public:
    static constexpr size_t SIZE = 12;
    static constexpr int MAX_VALUE = 255;

    // Twelve whole numbers in 0 to MAX_VALUE: anything else is not a skin.
    static bool is_valid_array(const Array& values);

    // False, leaving the skin as it was, when the array is not a valid skin.
    bool from_array(const Array& values);
    Array to_array() const;
    // A look drawn from this machine's own generator.
    void random_init();

    bool operator==(const Pimlet_skin&) const = default;

  private:
    Array values_ = Array(SIZE, Variant(0));
};

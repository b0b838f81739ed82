#include "pimlet/pimlet_skin.h"

#include "utils/prng.h"

bool Pimlet_skin::is_valid_array(const Array& values) {
    if (values.size() != SIZE) return false;
    for (const Variant& value : values) {
        if (!value.is_int() || value.as_int() < 0 || value.as_int() > MAX_VALUE) return false;
    }
    return true;
}

bool Pimlet_skin::from_array(const Array& values) {
    if (!is_valid_array(values)) return false;
    values_ = values;
    return true;
}

Array Pimlet_skin::to_array() const {
    return values_;
}

void Pimlet_skin::random_init() {
    Random_generator& local = PRNG::generator(false);
    for (Variant& value : values_)
        value = local.randi_range(0, MAX_VALUE);
}

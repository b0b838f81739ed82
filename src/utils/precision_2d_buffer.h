#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/core/variant.h"

// How well a rider pushes in time with a swinging or turning piece of equipment: a rolling record of
// x and y entries, each a success or a miss, turned into a rate in [0, 1]. Shared by its holders.
class Precision_2d_buffer {
  public:
    static constexpr size_t DEFAULT_SIZE_MAX = 120;

    struct Entry {
        bool x = true;  // false: a y entry
        bool success = false;
    };

    explicit Precision_2d_buffer(size_t size_max = DEFAULT_SIZE_MAX) : size_max(size_max) {}
    static std::shared_ptr<Precision_2d_buffer> create(size_t size_max = DEFAULT_SIZE_MAX) {
        return std::make_shared<Precision_2d_buffer>(size_max);
    }

    // The most entries held, x and y together; a full buffer drops its oldest entry, whatever its kind.
    size_t size_max;

    void clear() { buffer_.clear(); }
    // An x entry, then a y entry, with the same success.
    void append(bool success);
    void append_x(bool success) { add({true, success}); }
    void append_y(bool success) { add({false, success}); }
    // The square of the mean of the square roots of the x and y success shares: a rider must do well
    // on both axes. A kind without entries counts as one miss; an empty buffer gives 0.
    double success_rate() const;

    const std::deque<Entry>& buffer() const { return buffer_; }

    // The entries as small ints (bit 0: success, bit 1: a y entry), oldest first, for snapshots.
    Array entries() const;
    // Replaces the entries; what is not such an int is skipped, and only the newest size_max are kept.
    void set_entries(const Array& entries);

  private:
    void add(Entry entry);

    std::deque<Entry> buffer_;
};

// value / precision clamped to [0, 1]. Cards raise the precision attribute without bound, so a precision
// below 1e-6 counts as a perfect hit: 1, or 0 for a negative value, and never a NaN.
double precision_ratio(double value, double precision);

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/variant.h"

// The game's random choices. Each takes `sync`: true draws from the shared generator, which every peer
// seeds alike and draws in the same order; false from this machine's own. Every helper takes exactly one
// raw draw (sync_shuffle one per element), also when its arguments are degenerate or wrong, so a peer
// whose arguments differ still stays in step with the others.
class PRNG {
  public:
    // Weight classes of weighted draws. The first is NULL_ only because NULL is a macro.
    enum Proba : int { NULL_ = 0, VERY_RARE = 1, RARE = 5, COMMON = 25, VERY_COMMON = 75, DOMINANT = 125 };

    template <class T>
    using Weight_of = std::function<int(const T&)>;
    using Weight_function = Weight_of<Variant>;

    static Random_generator& generator(bool sync);

    // True when a real uniform in [0, 1) is below proba: 0 never, 1 always.
    static bool random_proba(double proba = 0.5, bool sync = false);
    // Uniform in [0, 2 pi] radians.
    static double random_angle(bool sync = false);

    // Without a weight, uniform in [0, size - 1]. With one, index i is drawn with probability weight / total
    // (negative weights count as 0): the k-th entry, k uniform in [0, total - 1], of the list in which each
    // index stands as many times as its weight. An empty array or no positive weight is a failed check and
    // gives -1.
    template <class T>
    static int random_index(const std::vector<T>& items,
                            const std::type_identity_t<Weight_of<T>>& weight = nullptr, bool sync = false) {
        if (!weight) return index_from_weights(items.size(), nullptr, sync);
        std::vector<int64_t> weights;
        weights.reserve(items.size());
        for (const T& item : items)
            weights.push_back(weight(item));
        return index_from_weights(items.size(), weights.data(), sync);
    }

    // The element at random_index; a default value (null for a Variant) when that fails.
    template <class T>
    static T random_element(const std::vector<T>& items,
                            const std::type_identity_t<Weight_of<T>>& weight = nullptr, bool sync = false) {
        const int index = random_index(items, weight, sync);
        return index < 0 ? T{} : items[static_cast<size_t>(index)];
    }

    // The elements in a shared random order: repeatedly draw one of the remaining elements (one shared
    // draw each, the last included) and append it. Takes its own copy: the caller's array is left as it was.
    template <class T>
    static std::vector<T> sync_shuffle(std::vector<T> items) {
        return shuffle(std::move(items), true);
    }
    // The same order of draws on either generator.
    template <class T>
    static std::vector<T> shuffle(std::vector<T> items, bool sync = false) {
        Random_generator& drawn_from = generator(sync);
        std::vector<T> shuffled;
        shuffled.reserve(items.size());
        while (!items.empty()) {
            const auto i =
                static_cast<size_t>(drawn_from.randi_range(0, static_cast<int64_t>(items.size()) - 1));
            shuffled.push_back(std::move(items[i]));
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return shuffled;
    }

  private:
    // weights: one per item, or null for a uniform draw.
    static int index_from_weights(size_t size, const int64_t* weights, bool sync);
};

// A weighted draw that never gives the same item twice in a row: the drawn item's weight is shared out
// among the others, so the total stays put and an item waiting long gains weight at every draw.
// Shared by its users through std::shared_ptr.
class Balanced_random {
  public:
    struct Entry {
        Variant item;
        double weight = 0;
    };

    // Insertion order. Items may be arrays, which a Dictionary cannot hold as keys.
    const std::vector<Entry>& data() const { return data_; }
    double total_weight() const;
    double weight_of(const Variant& item) const;  // 0 when absent

    // An item added again keeps its place and takes the new weight. Items must count as true (null,
    // false, 0, empty texts and arrays are refused with a failed check), so the null of a failed pick
    // stands apart from every item.
    void add_item(Variant item, double init_weight = 1.0);

    // One raw draw r in [0, total); the first item of positive weight that takes r below 0, or the last
    // one of positive weight when rounding leaves r at or above 0. Then the drawn item's weight goes
    // in equal shares to every other item (a lone item keeps its weight). A total that is not positive
    // and finite is a failed check and gives null, still after one draw.
    Variant pick(bool sync = false);
    Variant pick(Random_generator& generator);

  private:
    std::vector<Entry> data_;
};

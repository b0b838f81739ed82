/*
 * Serves random choices from the shared or the local generator, turning one raw draw into an index
 * or an item. The PRNG functions keep no state beyond the generators, while Balanced_random
 * rewrites its weights at each successful pick. Peers that pick in step therefore also need the
 * same items, weights and insertion order.
 */
#include "utils/prng.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app.h"
#include "utils/debug.h"

Random_generator& PRNG::generator(bool sync) {
    App& app = App::current();
    return sync ? app.shared_random() : app.local_random();
}

bool PRNG::random_proba(double proba, bool sync) {
    return generator(sync).chance(proba);
}

double PRNG::random_angle(bool sync) {
    return generator(sync).randf_range(0.0, 2.0 * std::numbers::pi);
}

int PRNG::index_from_weights(size_t size, const int64_t* weights, bool sync) {
    // Drawn before anything is checked, so that a peer with bad arguments still stays in step.
    const uint32_t raw = generator(sync).next_u32();
    if (size == 0) {
        debug().check(false, "Random index of an empty array");
        return -1;
    }
    if (!weights)
        return static_cast<int>(Random_generator::whole_in_range(raw, 0, static_cast<int64_t>(size) - 1));

    // Weights at or below 0 add nothing here and are skipped in the walk below, so both agree on
    // the total.
    int64_t total = 0;
    for (size_t i = 0; i < size; ++i)
        total += std::max<int64_t>(weights[i], 0);
    if (total <= 0) {
        debug().check(false, "Random index without any positive weight");
        return -1;
    }
    // With weights 2, 0, 3 and k = 3: index 0 leaves k = 1, index 1 is skipped, and 1 < 3 gives
    // index 2.
    int64_t k = Random_generator::whole_in_range(raw, 0, total - 1);
    for (size_t i = 0; i < size; ++i) {
        if (weights[i] <= 0) continue;
        if (k < weights[i]) return static_cast<int>(i);
        k -= weights[i];
    }
    return -1;  // unreachable: k < total
}

double Balanced_random::total_weight() const {
    double total = 0;
    for (const Entry& entry : data_)
        total += entry.weight;
    return total;
}

double Balanced_random::weight_of(const Variant& item) const {
    for (const Entry& entry : data_) {
        if (entry.item == item) return entry.weight;
    }
    return 0;
}

void Balanced_random::add_item(Variant item, double init_weight) {
    if (!item.truthy()) {
        debug().check(false, "Balanced random item must count as true: ", item);
        return;
    }
    for (Entry& entry : data_) {
        if (entry.item == item) {
            entry.weight = init_weight;
            return;
        }
    }
    data_.push_back({std::move(item), init_weight});
}

Variant Balanced_random::pick(bool sync) {
    return pick(PRNG::generator(sync));
}

Variant Balanced_random::pick(Random_generator& generator) {
    const double total = total_weight();
    const uint32_t raw = generator.next_u32();
    // Written as a negation so that a NaN total fails as well.
    if (!(total > 0) || !std::isfinite(total)) {
        debug().check(false, "Balanced random did not return anything (total weight ", total, ")");
        return {};
    }

    double r = total * Random_generator::unit_half_open(raw);
    Entry* drawn = nullptr;
    for (Entry& entry : data_) {
        // An item of weight 0, such as the one just drawn, must not become the fallback when
        // rounding leaves r at or above 0.
        if (!(entry.weight > 0)) continue;
        drawn = &entry;
        r -= entry.weight;
        if (r < 0) break;
    }
    // A positive finite total has an item of positive weight, so drawn is set.

    if (data_.size() > 1) {
        // With three items of weight 1, the drawn one falls to 0 and the others rise to 1.5, so
        // the total is still 3.
        const double share = drawn->weight / static_cast<double>(data_.size() - 1);
        drawn->weight = 0;
        for (Entry& entry : data_) {
            if (&entry != drawn) entry.weight += share;
        }
    }
    return drawn->item;
}

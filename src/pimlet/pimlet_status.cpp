/*
 * Steps a pimlet's stamina and speed mode, and gathers its fun and counters. set_sprinting
 * switches between running and sprinting, and physics_process drains or refills stamina
 * accordingly; at zero the mode falls to WALKING, which lasts until the refill is complete. Slaps
 * and scolds raise a counter and fire a fun source made by init, so init must come before them.
 * Snapshots carry the counters as an array read back by the indices of Snap.
 */
#include "pimlet/pimlet_status.h"

#include <algorithm>

#include "network/network.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "pimlet/pimlet_owner.h"
#include "pimlet/pimlet_skin.h"
#include "utils/utils.h"

namespace {

// Without an owner the default of 250 stands in, so maximum stamina can be asked for before init.
double raw_attribute(const Pimlet_owner* owner, Pimlet_skin::Attribute attribute) {
    return owner ? owner->pimlet_skin().get_normalized_attribute(attribute) : Pimlet_skin::DEFAULT_ATTRIBUTE;
}

// Maps 0 to 0.5, 250 to 0.75 and 1000 to 1.5; it never reaches zero in that range, which lets
// add_slap_given divide by it.
double attribute_factor(const Pimlet_owner* owner, Pimlet_skin::Attribute attribute) {
    return 0.5 + raw_attribute(owner, attribute) / 1000;
}

// A key not yet present counts as 0, so the first addition creates the entry.
void add_to_entry(Dictionary& sums, const std::string& key, double value) {
    const Variant* current = sums.find(key);
    sums.set(key, (current ? current->as_real() : 0.0) + value);
}

}  // namespace

void Pimlet_status::init(Pimlet_owner& owner) {
    // Set first: the fun sources below are given this pointer, and max_stamina reads the skin
    // through it.
    pimlet = &owner;
    slap_given_fun_modifier = std::make_shared<Fun_modifier>("Slaps_given", pimlet, 15, 150, 0.01);
    slap_received_fun_modifier = std::make_shared<Fun_modifier>("Slaps_received", pimlet, -30, -60, 0.01);
    scold_received_fun_modifier = std::make_shared<Fun_modifier>("Scolds_received", pimlet, -200, -600, 0.01);
    stamina = max_stamina();
}

void Pimlet_status::physics_process(double delta) {
    // Stamina is not rewound: stepping it again in re-simulated steps would drain it faster on the
    // machines that re-simulate than on the host. The time spent sprinting is, so it counts again.
    if (timeline().is_rewinding()) {
        if (speed == Speed::SPRINTING) time_spent_sprinting += delta;
        return;
    }
    const double maximum = max_stamina();
    switch (speed) {
        case Speed::RUNNING: stamina = std::min(maximum, stamina + STAMINA_GAIN_PER_SECOND * delta); break;
        case Speed::SPRINTING:
            stamina = std::max(0.0, stamina - STAMINA_LOSS_PER_SECOND * delta);
            time_spent_sprinting += delta;
            // The exact comparison works because std::max returns exactly 0.0 once the drain
            // passes it. With the default attribute, 99.75 points at 67 per second last about 1.5
            // s.
            if (stamina == 0) speed = Speed::WALKING;
            break;
        case Speed::WALKING:
            stamina = std::min(maximum, stamina + STAMINA_GAIN_PER_SECOND * delta);
            // std::min returns the maximum itself when reached, so equality is reliable here too.
            // From empty, 99.75 points at 44 per second take about 2.3 s, and sprinting is refused
            // for that whole time.
            if (stamina == maximum) speed = Speed::RUNNING;
            break;
    }
}

double Pimlet_status::max_stamina() const {
    return MAX_STAMINA * attribute_factor(pimlet, Pimlet_skin::STAMINA);
}

double Pimlet_status::precision() const {
    // A higher attribute gives a lower limit: 0 gives 1, 250 gives 0.875 and 1000 gives 0.5.
    return std::clamp(1 - raw_attribute(pimlet, Pimlet_skin::PRECISION) / 2000, 0.0, 1.0);
}

Pimlet_status::Speed Pimlet_status::set_sprinting(bool on) {
    // The mark follows the request, not the resulting mode, so asking to sprint while exhausted
    // counts as well.
    if (on && pimlet) pimlet->mark_no_sprint_failed();
    // WALKING is left untouched whatever the button says; physics_process is what ends it.
    if (speed != Speed::WALKING) speed = on ? Speed::SPRINTING : Speed::RUNNING;
    return speed;
}

std::shared_ptr<Fun_modifier> Pimlet_status::get_fun_modifier(const std::string& key, double initial,
                                                              double target, double rate) {
    // The lookup inserts an empty pointer for a new key, and the reference lets the next line fill
    // that same entry.
    std::shared_ptr<Fun_modifier>& source = fun_modifiers[key];
    if (!source) source = std::make_shared<Fun_modifier>(key, pimlet, initial, target, rate);
    return source;
}

// The counter grows on every slap, even for a victim already in the set. The fun source fires with
// strength 2 at toughness 0 and about 0.67 at toughness 1000.
void Pimlet_status::add_slap_given(int victim_id) {
    pimlets_slapped.insert(victim_id);
    ++slaps_given;
    // Tough pimlets enjoy slapping less.
    slap_given_fun_modifier->one_shot(1 / attribute_factor(pimlet, Pimlet_skin::TOUGHNESS));
}

void Pimlet_status::add_slap_received(int slapper_id) {
    // A slap with no pimlet behind it still counts and still changes fun; it just names no
    // slapper.
    if (slapper_id != -1) pimlets_who_slapped.insert(slapper_id);
    ++slaps_received;
    slap_received_fun_modifier->one_shot(attribute_factor(pimlet, Pimlet_skin::STRENGTH));
}

void Pimlet_status::add_scold_received() {
    ++scold_received;
    scold_received_fun_modifier->one_shot(1);
}

void Pimlet_status::add_time_spent(const std::string& object_type, double time) {
    time_spent_using_object += time;
    add_to_entry(time_spent_using, object_type, time);
}

// Adds sums only: stamina, speed, team, held objects and detailed_fun stay as they are. Adding the
// same status twice counts it twice.
void Pimlet_status::add_other_status(const Pimlet_status& other) {
    fun += other.fun;
    time_spent_sprinting += other.time_spent_sprinting;
    time_spent_using_object += other.time_spent_using_object;
    time_spent_close_to_teacher += other.time_spent_close_to_teacher;
    slaps_given += other.slaps_given;
    slaps_received += other.slaps_received;
    scold_received += other.scold_received;
    cards_picked += other.cards_picked;
    // Merged key by key: 2000 ms here and 500 ms in the other for one object type become a single
    // entry of 2500.
    for (const auto& [key, time] : other.time_spent_using)
        add_to_entry(time_spent_using, key.as_text(), time.as_real());
    Utils::add_items(objects_used, other.objects_used);
    Utils::add_items(pimlets_slapped, other.pimlets_slapped);
    Utils::add_items(pimlets_who_slapped, other.pimlets_who_slapped);
}

void Pimlet_status::update_detailed_fun(const std::string& key, double value) {
    add_to_entry(detailed_fun, key, value);
}

Array Pimlet_status::save_snapshot() const {
    // The order must match Snap, since both restore methods index by it. The toy travels as its
    // id, with -1 for none, because a pointer means nothing on another machine.
    return {object ? object->id : -1,
            fun,
            time_spent_sprinting,
            time_spent_using_object,
            time_spent_close_to_teacher,
            objects_used.to_array(),
            pimlets_slapped.to_array(),
            pimlets_who_slapped.to_array(),
            slaps_given,
            slaps_received,
            scold_received,
            cards_picked};
}

void Pimlet_status::restore_snapshot(const Array& snapshot) {
    // A short array is ignored as a whole, so a status is never half restored.
    if (snapshot.size() < SIZE) return;
    const int object_id = static_cast<int>(snapshot[OBJECT].as_int(-1));
    object = object_id < 0 ? nullptr : network().object(object_id);
    fun = snapshot[FUN].as_real();
    time_spent_sprinting = snapshot[TIME_SPENT_SPRINTING].as_real();
    time_spent_using_object = snapshot[TIME_SPENT_USING_OBJECT].as_real();
    time_spent_close_to_teacher = snapshot[TIME_SPENT_CLOSE_TO_TEACHER].as_real();
    objects_used.from_array(snapshot[OBJECTS_USED].as_array());
    pimlets_slapped.from_array(snapshot[PIMLETS_SLAPPED].as_array());
    pimlets_who_slapped.from_array(snapshot[PIMLETS_WHO_SLAPPED].as_array());
    slaps_given = static_cast<int>(snapshot[SLAPS_GIVEN].as_int());
    slaps_received = static_cast<int>(snapshot[SLAPS_RECEIVED].as_int());
    scold_received = static_cast<int>(snapshot[SCOLDS_RECEIVED].as_int());
    cards_picked = static_cast<int>(snapshot[CARDS_PICKED].as_int());
}

// The other slots are skipped, so the counters and the held toy keep this machine's values.
void Pimlet_status::restore_host_values(const Array& snapshot) {
    if (snapshot.size() < SIZE) return;
    fun = snapshot[FUN].as_real();
    time_spent_close_to_teacher = snapshot[TIME_SPENT_CLOSE_TO_TEACHER].as_real();
}

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "pimlet/fun_modifier.h"
#include "utils/containers/set.h"

class Pimlet_owner;
class Synced_object;

// A pimlet's speed mode and stamina, its fun and the counters that objectives, titles and scoreboards
// read. Fun and the counters are rewound through the snapshot; stamina and speed are each machine's own.
class Pimlet_status {
  public:
    enum class Speed { WALKING, RUNNING, SPRINTING };  // exhausted, normal, sprinting
    enum Snap {
        OBJECT,
        FUN,
        TIME_SPENT_SPRINTING,
        TIME_SPENT_USING_OBJECT,
        TIME_SPENT_CLOSE_TO_TEACHER,
        OBJECTS_USED,
        PIMLETS_SLAPPED,
        PIMLETS_WHO_SLAPPED,
        SLAPS_GIVEN,
        SLAPS_RECEIVED,
        SCOLDS_RECEIVED,
        CARDS_PICKED,
        SIZE
    };

    static constexpr double MAX_STAMINA = 133;
    static constexpr double STAMINA_LOSS_PER_SECOND = 67;
    static constexpr double STAMINA_GAIN_PER_SECOND = 44;

    Pimlet_owner* pimlet = nullptr;
    Speed speed = Speed::RUNNING;
    double stamina = MAX_STAMINA;
    Synced_object* object = nullptr;         // the toy held
    Synced_object* ground_object = nullptr;  // the equipment ridden, kept by the equipment
    std::map<std::string, std::shared_ptr<Fun_modifier>, std::less<>> fun_modifiers;
    std::shared_ptr<Fun_modifier> slap_given_fun_modifier;
    std::shared_ptr<Fun_modifier> slap_received_fun_modifier;
    std::shared_ptr<Fun_modifier> scold_received_fun_modifier;
    bool slappable = false;
    int team = -1;
    double fun = 0;
    double time_spent_sprinting = 0;         // s
    double time_spent_using_object = 0;      // ms
    Dictionary time_spent_using;             // object type key -> ms
    double time_spent_close_to_teacher = 0;  // s
    Set objects_used;
    Set pimlets_slapped;
    Set pimlets_who_slapped;
    int slaps_given = 0;
    int slaps_received = 0;
    int scold_received = 0;
    int cards_picked = 0;
    Dictionary detailed_fun;  // key -> sum, under the development switch only

    // The skin must be set on the pimlet first: it gives the maximum stamina.
    void init(Pimlet_owner& owner);
    // The stamina step, every tick.
    void physics_process(double delta);

    double max_stamina() const;
    // The limit of the equipment gauges.
    double precision() const;
    bool can_sprint() const { return speed != Speed::WALKING; }
    // Every tick with the sprint button's state; an exhausted pimlet keeps walking.
    Speed set_sprinting(bool on);

    // Made with these values on first use; later calls get the same source whatever they pass.
    std::shared_ptr<Fun_modifier> get_fun_modifier(const std::string& key, double initial, double target,
                                                   double rate);
    void add_slap_given(int victim_id);
    void add_slap_received(int slapper_id);  // -1: not slapped by a pimlet
    void add_scold_received();
    void add_time_spent(const std::string& object_type, double time);
    // A side's totals, for the team scoreboards.
    void add_other_status(const Pimlet_status& other);
    static bool compare_fun(const Pimlet_status& a, const Pimlet_status& b) { return a.fun < b.fun; }
    void update_detailed_fun(const std::string& key, double value);

    Array save_snapshot() const;
    void restore_snapshot(const Array& snapshot);
    // Of such a snapshot, only what changes on the host alone.
    void restore_host_values(const Array& snapshot);
};

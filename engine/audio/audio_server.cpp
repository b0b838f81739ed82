#include "engine/audio/audio_server.h"

#include <cmath>
#include <limits>

namespace {

constexpr double SILENCE_DB = -std::numeric_limits<double>::infinity();

}  // namespace

Audio_server::Audio_server() : buses_{{"Master"}, {"Music"}, {"FX"}} {}

int Audio_server::bus_index(std::string_view name) const {
    for (int i = 0; i < bus_count(); ++i) {
        if (buses_[i].name == name) return i;
    }
    return -1;
}

std::string Audio_server::bus_name(int bus) const {
    return valid(bus) ? buses_[bus].name : std::string();
}

void Audio_server::set_bus_volume_db(int bus, double db) {
    if (!valid(bus)) return;
    if (std::isnan(db)) db = SILENCE_DB;
    if (db > MAX_VOLUME_DB) db = MAX_VOLUME_DB;
    buses_[bus].volume_db = db;
}

double Audio_server::bus_volume_db(int bus) const {
    return valid(bus) ? buses_[bus].volume_db : SILENCE_DB;
}

double Audio_server::bus_gain(int bus) const {
    return valid(bus) ? db_to_linear(buses_[bus].volume_db) : 0.0;
}

double Audio_server::effective_gain(int bus) const {
    if (!valid(bus)) return 0.0;
    if (bus == MASTER_BUS) return bus_gain(MASTER_BUS);
    return bus_gain(bus) * bus_gain(MASTER_BUS);
}

double Audio_server::linear_to_db(double linear) {
    // The negated test also catches NaN.
    if (!(linear > 0.0)) return SILENCE_DB;
    return 20.0 * std::log10(linear);
}

double Audio_server::db_to_linear(double db) {
    if (std::isnan(db)) return 0.0;
    return std::pow(10.0, db / 20.0);
}

/*
 * Turns a rider's presses into a target amplitude, scoring each press against the phase of the
 * motion.
 */
#include "ground_objects/pumping.h"

#include <algorithm>

#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "ui/success_bar.h"
#include "utils/precision_2d_buffer.h"

namespace Pumping {

// A press of 0 fails in both phases.
bool is_success(Position phase, double d) {
    return phase == ASCENT ? d > 0 : d < 0;
}

double target(Precision_2d_buffer& buffer, Position phase, double d, double k, const Pimlet& rider,
              Success_bar* bar) {
    if (phase == ASCENT)
        buffer.append_x(is_success(phase, d));
    else
        buffer.append_y(is_success(phase, d));
    // With k at 0.5, a success rate of 0.3 gives 0.6, and 0.5 or more gives 1.
    const double ratio = std::clamp(buffer.success_rate() / k, 0.0, 1.0);
    const double precision = rider.status->precision();
    if (bar && rider.is_player()) {
        bar->set_limit(precision);
        bar->update(ratio);
    }
    return precision_ratio(ratio, precision);
}

}  // namespace Pumping

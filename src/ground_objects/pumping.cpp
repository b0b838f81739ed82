#include "ground_objects/pumping.h"

#include <algorithm>

#include "engine/scene/animation.h"
#include "utils/precision_2d_buffer.h"

namespace Pumping {

void record(Precision_2d_buffer& buffer, Position phase, double d) {
    if (phase == ASCENT)
        buffer.append_x(d > 0);
    else
        buffer.append_y(d < 0);
}

double ratio(double success_rate, double k) {
    if (!(k > 0)) return success_rate > 0 ? 1 : 0;
    return std::clamp(success_rate / k, 0.0, 1.0);
}

double target(double ratio, double precision) {
    // Cards raise the attribute without bound, so the precision reaches 0: every ratio reaches it.
    if (!(precision >= MIN_PRECISION)) return ratio < 0 ? 0 : 1;
    return std::clamp(ratio / precision, 0.0, 1.0);
}

double step_target(Precision_2d_buffer& buffer, Position phase, double d, double k, double precision,
                   double* ratio_out) {
    record(buffer, phase, d);
    const double r = ratio(buffer.success_rate(), k);
    if (ratio_out) *ratio_out = r;
    return target(r, precision);
}

double lerp(double from, double to, double weight) {
    return from + (to - from) * weight;
}

Array entries(const Precision_2d_buffer& buffer) {
    Array out;
    out.reserve(buffer.buffer().size());
    for (const Precision_2d_buffer::Entry& entry : buffer.buffer())
        out.push_back((entry.x ? 2 : 0) | (entry.success ? 1 : 0));
    return out;
}

void set_entries(Precision_2d_buffer& buffer, const Array& stored) {
    buffer.clear();
    // The record drops its oldest entries itself.
    for (const Variant& entry : stored) {
        if (!entry.is_int()) continue;
        const int64_t code = entry.as_int();
        if (code < 0 || code > 3) continue;
        if (code & 2)
            buffer.append_x(code & 1);
        else
            buffer.append_y(code & 1);
    }
}

int add_rocking_track(Animation& animation, std::string path, const Variant& first, const Variant& second) {
    const int track = animation.add_track(Animation::Track_type::VALUE, std::move(path));
    animation.track_insert_key(track, 0, first);
    animation.track_insert_key(track, animation.length / 2, second);
    animation.track_insert_key(track, animation.length, first);
    return track;
}

void add_turning_points(Animation& animation, std::string path) {
    const int track = animation.add_track(Animation::Track_type::METHOD, std::move(path));
    animation.method_track_insert_key(track, 0, "start_ascent");
    animation.method_track_insert_key(track, animation.length / 2, "start_descent");
}

namespace {
void close_loop(const Animation_track& track) {
    if (!track.valid() || track.animation->track_get_key_count(track.index) < 3) return;
    track.animation->track_set_key_value(track.index, 2,
                                         track.animation->track_get_key_value(track.index, 0));
}
}  // namespace

void set_rocking_keys(const Animation_track& track, const Variant& first, const Variant& second) {
    if (!track.valid()) return;
    track.animation->track_set_key_value(track.index, 0, first);
    track.animation->track_set_key_value(track.index, 1, second);
    close_loop(track);
}

void set_rocking_amplitude(const Animation_track& track, double amplitude, const Variant& idle,
                           const Variant& low, const Variant& high) {
    Utils_animation::set_track_amplitude(track, amplitude, idle, low, high);
    close_loop(track);
}

}  // namespace Pumping

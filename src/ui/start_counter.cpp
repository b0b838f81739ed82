/*
 * Counts 3, 2, 1, GO over the playground and shows a closing banner with the same labels. The
 * constructor builds the children and both animations, and ready() loads the dings, so it must run
 * before start() for them to be heard. start() plays "Counter", whose keys come back through
 * call_method() to decrement(). At zero, decrement() switches to the final ding, plays "End" and
 * emits `over`. display() reuses "End" for the banner without touching the count.
 */
#include "ui/start_counter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app.h"
#include "engine/audio/pcm.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "ui/sound_player.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/utils.h"
#include "utils/utils_animation.h"

namespace {

constexpr Vector2 SCREEN{1920, 1080};
// The word's box, about the centre of the view, a little above it (the players stand there).
constexpr Vector2 CENTRE{960, 440};
// About CENTRE this covers x from 160 to 1760 and y from 260 to 620.
constexpr Vector2 BOX{1600, 360};
constexpr Color OUTLINE{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};
constexpr double OUTLINE_WIDTH = 10;
// 3, 2, 1 from red through orange to yellow, then a green GO; the banner is gold.
constexpr std::array<Color, 4> BEAT_TINTS{
    {{0.35, 0.9, 0.3, 1}, {0.97, 0.8892, 0, 1}, {0.97, 0.6628, 0, 1}, {1, 0.3, 0.1, 1}}};
constexpr Color BANNER_TINT{1, 215 / 255.0, 0, 1};

// A big word with a dark outline, readable over any part of the playground.
class Outlined_label : public Label {
  public:
    using Label::Label;

    bool outlined = true;

    void draw(Canvas& canvas) const override {
        const std::string font = get_theme_font();
        const int points = font_size();
        const Vector2 extent = text_size(font, points, text);
        // Centres the text in the label's box; an extent larger than the box gives a negative
        // start, so the word overflows evenly on both sides.
        const Vector2 at{(size.x - extent.x) / 2, (size.y - extent.y) / 2};
        if (outlined) {
            // The outline is the same text drawn 12 times, 30 degrees apart on a circle of radius
            // OUTLINE_WIDTH. The tinted text must come after these copies, or they would cover it.
            constexpr int STEPS = 12;
            for (int i = 0; i < STEPS; ++i) {
                const double a = i * 2 * std::numbers::pi / STEPS;
                canvas.draw_text(font, points, text, at + Vector2{std::cos(a), std::sin(a)} * OUTLINE_WIDTH,
                                 OUTLINE);
            }
        }
        canvas.draw_text(font, points, text, at, get_theme_color("font_color", {1, 1, 1, 1}));
    }
};

// "Label" or "Bright": a holder on the word's centre, so that scaling it grows the word about its middle.
Label& add_word(Control& counter, const char* holder_name, const char* label_name, bool outlined) {
    auto& holder = counter.emplace_child<Control>(holder_name);
    holder.mouse_filter = Mouse_filter::IGNORE;
    holder.position = CENTRE;
    auto& label = holder.emplace_child<Outlined_label>(label_name);
    label.outlined = outlined;
    label.mouse_filter = Mouse_filter::IGNORE;
    // The rectangle starts at (-800, -180), which puts the middle of the box on the holder's
    // origin, the point its scale works from.
    label.set_rect({BOX * -0.5, BOX});
    return label;
}

// Each beat the word lands big and settles while its flash grows and fades; a ding marks it.
std::shared_ptr<Animation> make_counter() {
    // Runs 3 s with START and BEAT as they are. The tracks address the holders "Label" and
    // "Bright", not the labels inside them, so the scale keeps the word centred.
    auto counter = std::make_shared<Animation>();
    counter->length = Start_counter::START * Start_counter::BEAT;
    const int beats = counter->add_track(Animation::Track_type::METHOD, ".");
    const int dings = counter->add_track(Animation::Track_type::METHOD, "Sound");
    const int pop = counter->add_track(Animation::Track_type::VALUE, "Label:scale");
    const int flash = counter->add_track(Animation::Track_type::VALUE, "Bright:scale");
    const int glow = counter->add_track(Animation::Track_type::VALUE, "Bright:modulate:a");
    // "End" leaves this alpha at 0; without the key, a count started after it would show no
    // number.
    Utils_animation::add_value_track(*counter, "Label:modulate:a", {{0, 1.0}});
    for (int beat = 0; beat < Start_counter::START; ++beat) {
        const double t = beat * Start_counter::BEAT;
        // Beat 0 has no key because start() already shows the first number. The keys at 1 s and 2
        // s bring up 2 and 1.
        if (beat > 0) counter->method_track_insert_key(beats, t, "decrement");
        counter->method_track_insert_key(dings, t, "play");
        counter->track_insert_key(pop, t, Vector2{1.6, 1.6});
        // The word drops from 1.6 to slightly under its size, then settles at 1, all within 0.3 s
        // of the beat.
        counter->track_insert_key(pop, t + 0.18, Vector2{0.95, 0.95});
        counter->track_insert_key(pop, t + 0.3, Vector2{1, 1});
        counter->track_insert_key(flash, t, Vector2{1, 1});
        counter->track_insert_key(flash, t + 0.5, Vector2{1.8, 1.8});
        counter->track_insert_key(glow, t, 0.9);
        counter->track_insert_key(glow, t + 0.5, 0.0);
    }
    // The key at 3 s, on the very end of the animation, takes nb from 1 to 0 and so brings up GO.
    counter->method_track_insert_key(beats, counter->length, "decrement");
    return counter;
}

// The last word: it bursts in with its ding, holds, then fades away.
std::shared_ptr<Animation> make_end() {
    // The word overshoots to 1.15 and settles by 0.35 s, stays opaque until 1.5 s and is gone at 2
    // s, which matches END_SECONDS.
    auto end = std::make_shared<Animation>();
    end->length = Start_counter::END_SECONDS;
    const int dings = end->add_track(Animation::Track_type::METHOD, "Sound");
    // Plays whatever stream the Sound child holds at that moment, so the caller must set the right
    // one before starting "End".
    end->method_track_insert_key(dings, 0, "play");
    Utils_animation::add_value_track(
        *end, "Label:scale", {{0, Vector2{0.3, 0.3}}, {0.2, Vector2{1.15, 1.15}}, {0.35, Vector2{1, 1}}});
    Utils_animation::add_value_track(*end, "Label:modulate:a", {{0, 1.0}, {1.5, 1.0}, {2.0, 0.0}});
    Utils_animation::add_value_track(*end, "Bright:scale", {{0, Vector2{1, 1}}, {0.7, Vector2{2.2, 2.2}}});
    Utils_animation::add_value_track(*end, "Bright:modulate:a", {{0, 1.0}, {0.7, 0.0}});
    return end;
}

// A sound that cannot be streamed is reported and becomes null, which Sound_player takes as
// silence; the count still runs.
std::shared_ptr<const Pcm> streamed_sound(const char* name) {
    Result<Decoded_resource> streamed = load().stream(name);
    if (!streamed) {
        debug().print("Could not stream ", name, ": ", streamed.message());
        return nullptr;
    }
    return streamed.value().share<Pcm>();
}

}  // namespace

Start_counter::Start_counter(std::string name) : Control(std::move(name)) {
    // Hidden until start() or display(). Nothing here hides the control again: after "End" it
    // stays visible, with both words at zero alpha.
    visible = false;
    mouse_filter = Mouse_filter::IGNORE;
    set_rect({{0, 0}, SCREEN});
    theme = std::make_shared<Theme>();
    theme->set_font("Label", "font", "DejaVuSans-Bold");
    sound_ = &emplace_child<Sound_player>("Sound");
    animation_ = &emplace_child<AnimationPlayer>("Animation");
    animation_->add_animation("", "Counter", make_counter());
    animation_->add_animation("", "End", make_end());
    // The flash grows behind the word, which stays crisp over it.
    bright_ = &add_word(*this, "Bright", "Bright2", false);
    label_ = &add_word(*this, "Label", "Label2", true);
    show_text(std::to_string(START), BEAT_TINTS[START], NUMBER_FONT_SIZE);
}

Start_counter::~Start_counter() = default;

void Start_counter::ready() {
    ding = streamed_sound(DING);
    final_ding = streamed_sound(FINAL_DING);
}

// Can be called again after a finished count: the number, the stream and the text are all put
// back, since the previous run left them at zero, the final ding and GO.
void Start_counter::start() {
    visible = true;
    nb = START;
    sound_->set_stream(ding);
    show_text(std::to_string(nb), BEAT_TINTS[START], NUMBER_FONT_SIZE);
    animation_->play("Counter");
}

// Goes 3, 2, 1, 0 over one count: two new numbers, then GO. A call after that makes nb negative
// and returns early, so `over` is emitted once per count.
void Start_counter::decrement() {
    --nb;
    if (nb < 0) {
        animation_->stop();
        return;
    }
    if (nb > 0) {
        // The number shown is also the index of its tint. nb is public and may have been set above
        // START, so the index is capped at 3, the last of the four tints.
        show_text(std::to_string(nb), BEAT_TINTS[static_cast<size_t>(std::min(nb, START))], NUMBER_FONT_SIZE);
        return;
    }
    // Must precede play("End"), whose key at time 0 sounds the stream.
    sound_->set_stream(final_ding);
    animation_->stop();
    show_text(Utils::to_upper(tr("GO")), BEAT_TINTS[0], WORD_FONT_SIZE);
    animation_->play("End");
    // Emitted last, so listeners find GO already on screen and may call display() to replace it.
    over.emit();
}

// Leaves the stream as it is: after a full count the banner sounds with the final ding.
void Start_counter::display(const std::string& message) {
    visible = true;
    show_text(tr(message), BANNER_TINT, WORD_FONT_SIZE);
    animation_->play("End");
}

const std::string& Start_counter::text() const {
    return label_->text;
}

// Text and size go to both labels so that the flash keeps the outline of the word it grows from.
// Only the word takes the tint; the flash stays white.
void Start_counter::show_text(const std::string& text, Color tint, int font_size) {
    for (Label* label : {label_, bright_}) {
        label->text = text;
        label->add_theme_font_size_override("font_size", font_size);
    }
    label_->add_theme_color_override("font_color", tint);
    bright_->add_theme_color_override("font_color", {1, 1, 1, 1});
}

// The way in for the method keys of "Counter"; other names, or "decrement" with arguments, go to
// Control.
bool Start_counter::call_method(std::string_view name, const Array& args) {
    if (name == "decrement" && args.empty()) {
        decrement();
        return true;
    }
    return Control::call_method(name, args);
}

#pragma once

#include "engine/scene/node.h"

class CanvasItem;
class Timer;

// A timed fade of a visible item (a sprite or a control), run by a short-lived child of that item. It follows
// the item's process mode, so it stops while the game is paused. A new fade of the same item replaces a
// running one, which first jumps to its end values; a removal asked by the replaced fade is done when the new
// one ends.
class Fader : public Node {
  public:
    static constexpr double DEFAULT_DURATION = 0.2;

    // Tint from black to white.
    static Fader& fade_from_black(CanvasItem& item, double duration = DEFAULT_DURATION);
    // Tint from white to black.
    static Fader& fade_to_black(CanvasItem& item, double duration = DEFAULT_DURATION);
    // Opacity from 0 to 1.
    static Fader& fadein(CanvasItem& item, double duration = DEFAULT_DURATION);
    // Opacity from 1 to 0; the item ends hidden with its opacity back at 1.
    static Fader& fadeout(CanvasItem& item, double duration = DEFAULT_DURATION);
    // As fadeout, then the item is freed (at the end of that frame).
    static Fader& fadeout_and_remove(CanvasItem& item, double duration = DEFAULT_DURATION);
    // `to_black` fades the tint between black and white instead of the opacity. A duration that is not
    // positive finishes the fade at once.
    static Fader& fade(CanvasItem& item, bool fade_in, double duration = DEFAULT_DURATION,
                       bool to_black = false, bool self_remove = false);

    CanvasItem& item() const { return *item_; }
    bool fade_in() const { return fade_in_; }
    bool to_black() const { return to_black_; }
    bool self_remove() const { return self_remove_; }
    bool is_finished() const { return finished_; }
    const Timer& timer() const { return *timer_; }

    void process(double delta) override;

  private:
    Fader(CanvasItem& item, bool fade_in, bool to_black, bool self_remove);

    void show_progress(double ratio);
    void show_end();
    void finish();
    // Ends the fade at once, short of hiding the item; whether it was to remove the item.
    bool interrupt();

    CanvasItem* item_;  // the parent, so it outlives the fader
    Timer* timer_ = nullptr;
    bool fade_in_;
    bool to_black_;
    bool self_remove_;
    bool finished_ = false;
};

/*
 * Routes input to controls and keeps the focus, the hovered and pressed controls and the list of
 * open popups. Mouse events go to the topmost control under the point, keys to the focused one,
 * and what that leaves unused may become an interface action that moves the focus or closes a
 * popup. The newest visible popup that can take focus confines actions and focus moves to itself.
 * Controls are held through Control_ref, because signal and event handlers may free them. Closed
 * popups are dropped before input is routed, focus is moved or layout runs, so these work from a
 * current list.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"

namespace {

constexpr std::string_view UI_ACTIONS[] = {Input_map::UI_UP,    Input_map::UI_DOWN,   Input_map::UI_LEFT,
                                           Input_map::UI_RIGHT, Input_map::UI_ACCEPT, Gui::UI_CANCEL};

// The node itself counts, so a popup is its own enclosing popup; the nearest one wins when they
// are nested.
const Popup* enclosing_popup(const Node& node) {
    for (const Node* at = &node; at; at = at->parent()) {
        if (const auto* popup = dynamic_cast<const Popup*>(at)) return popup;
    }
    return nullptr;
}

// A node is inside itself, which lets a popup that holds the focus count as within its own scope.
bool is_inside(const Node& node, const Node& ancestor) {
    for (const Node* at = &node; at; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

Vector2 centre_of(const Control& control) {
    const Rect2 rect = control.get_global_rect();
    return rect.position + rect.size / 2;
}

// y grows downward, so TOP is negative. BOTTOM shares the final return, which also gives the
// function a value on every path.
Vector2 direction_of(Side side) {
    switch (side) {
        case Side::LEFT: return {-1, 0};
        case Side::RIGHT: return {1, 0};
        case Side::TOP: return {0, -1};
        case Side::BOTTOM: break;
    }
    return {0, 1};
}

// Parents come before their children and the starting node is left out. Plain nodes are walked
// through, and hidden controls are visited too, so callers filter for themselves.
template <class Fn>
void for_each_control_below(const Node& node, Fn fn) {
    for (const auto& child : node.children()) {
        if (auto* control = dynamic_cast<Control*>(child.get())) fn(*control);
        for_each_control_below(*child, fn);
    }
}

// Children first, the last drawn first: what is on top answers.
Control* hit(const Node& node, Vector2 point, bool skip_popups) {
    // A hidden control rules out its whole subtree. Without clip_contents the children are tried
    // even when the point is outside the control, as they may stick out of it. `point` stays in
    // global space and is converted for each control tested.
    const auto* control = dynamic_cast<const Control*>(&node);
    if (control && !control->visible) return nullptr;
    const bool inside = control && Rect2{{}, control->size}.has_point(control->to_local(point));
    if (!control || !control->clip_contents || inside) {
        for (auto child = node.children().rbegin(); child != node.children().rend(); ++child) {
            if (skip_popups && dynamic_cast<const Popup*>(child->get())) continue;
            if (Control* found = hit(**child, point, skip_popups)) return found;
        }
    }
    // An IGNORE control gives null here, so the search goes on with the siblings drawn before it.
    if (control && inside && control->mouse_filter != Mouse_filter::IGNORE)
        return const_cast<Control*>(control);
    return nullptr;
}

}  // namespace

bool can_take_focus(const Control& control) {
    if (control.focus_mode == Focus_mode::NONE || !control.is_visible_in_tree()) return false;
    const Popup* popup = enclosing_popup(control);
    // The nearest enclosing popup decides: an unfocusable one keeps the focus from everything
    // directly in it.
    return !popup || !popup->unfocusable;
}

Gui::Gui(std::string name, std::filesystem::path font_folder)
    : Control(std::move(name)),
      default_theme(Theme::make_default()),
      fonts_(std::make_unique<Font_library>(std::move(font_folder))) {
    size = {1920, 1080};
    // Keeps the Gui from being a mouse target itself, so a point over no control finds null.
    mouse_filter = Mouse_filter::IGNORE;
}

Gui::~Gui() {
    // Called here while the Gui's own members still exist; the call in ~Control comes after they
    // are destroyed.
    end_life();
}

void Gui::set_focus(Control* control) {
    // A refused control leaves the present focus as it was, whereas null clears it.
    if (control && !can_take_focus(*control)) return;
    Control* old = focus_.get();
    if (old == control) return;
    // Stored before the signals, so handlers that call has_focus() see the new state.
    focus_ = Control_ref(control);
    if (old) old->focus_exited.emit();
    // A handler of focus_exited may have moved the focus or freed the control. In both cases
    // focus_ no longer yields it, and the raw pointer must not be used. The same test follows
    // focus_entered.
    if (!control || focus_.get() != control) return;
    control->focus_entered.emit();
    if (focus_.get() != control) return;
    // Climbs from the inside out, so nested scroll containers are each asked to bring the control
    // into view.
    for (Node* at = control->parent(); at; at = at->parent()) {
        if (auto* scroll = dynamic_cast<ScrollContainer*>(at); scroll && scroll->follow_focus)
            scroll->ensure_control_visible(*control);
    }
}

void Gui::listen_to(Input& devices) {
    // The lambda reads devices.map at each event, so changed bindings count from the next one.
    devices.event_received.connect(*this,
                                   [this, &devices](const Input_event& event) { input(event, devices.map); });
}

void Gui::input(const Input_event& event, const Input_map& map) {
    drop_closed_popups();
    if (event.is_mouse()) {
        dispatch_mouse(event);
        // Mouse events end here and do not reach the action bindings below.
        return;
    }
    if (event.is_key()) {
        Control* focused = focus_.get();
        const Ui_event key = Ui_event::of_key(event.code, event.pressed, event.echo);
        // The raw key goes first; if the focused control uses it, no action is made from it.
        if (focused && focused->gui_input(key)) return;
    }
    for (const std::string_view action : UI_ACTIONS) {
        const Input_map::Action* bound = map.find(action);
        if (!bound) continue;
        for (size_t index = 0; index < bound->events.size(); ++index) {
            const Input_event& binding = bound->events[index];
            if (!binding.binds(event)) continue;
            const auto key = std::make_pair(std::string(action), index);
            if (binding.strength(event, bound->deadzone) > 0) {
                // held_ stores pairs of action and binding index, and this must be read before the
                // insert below. With two bindings of one action, pressing the second while the
                // first is down adds its pair but dispatches nothing. A stick that keeps reporting
                // past the deadzone also acts once, until its pair is erased.
                const bool first = std::none_of(held_.begin(), held_.end(),
                                                [&](const auto& held) { return held.first == action; });
                const bool inserted = held_.insert(key).second;
                if (first && inserted) {
                    dispatch_action(action, false);
                } else if (event.echo) {
                    dispatch_action(action, true);
                }
            } else {
                held_.erase(key);
            }
        }
    }
}

void Gui::input_text(std::string_view text) {
    // Text is dropped unless a LineEdit has the focus.
    if (auto* field = dynamic_cast<LineEdit*>(focus_.get())) field->insert_text(text);
}

void Gui::dispatch_action(std::string_view action, bool echo) {
    Control* focused = focus_.get();
    // Behind a modal popup the screen takes no keys.
    if (focused && !is_inside(*focused, focus_scope())) focused = nullptr;
    if (focused) {
        if (focused->gui_input(Ui_event::of_action(action, echo))) return;
    }
    if (action == UI_CANCEL) {
        if (Popup* popup = modal_popup(); popup && popup->hide_on_cancel) popup->hide_popup();
        // Returns whether or not a popup was hidden, so cancel does not fall through to the moves.
        // An unused accept matches none of them and has no effect.
        return;
    }
    static constexpr std::pair<std::string_view, Side> moves[] = {{Input_map::UI_UP, Side::TOP},
                                                                  {Input_map::UI_DOWN, Side::BOTTOM},
                                                                  {Input_map::UI_LEFT, Side::LEFT},
                                                                  {Input_map::UI_RIGHT, Side::RIGHT}};
    for (const auto& [name, side] : moves) {
        if (name == action) move_focus(side);
    }
}

const Control& Gui::focus_scope() const {
    if (const Popup* popup = modal_popup()) return *popup;
    return *this;
}

Popup* Gui::modal_popup() const {
    // Newest first, so of several stacked popups the last opened is the modal one. Entries are
    // added from a Popup&, which makes the static_cast valid, and a popup that is gone stays null
    // through it.
    for (auto open = popups_.rbegin(); open != popups_.rend(); ++open) {
        auto* popup = static_cast<Popup*>(open->popup.get());
        if (popup && popup->is_visible_in_tree() && !popup->unfocusable) return popup;
    }
    return nullptr;
}

std::vector<Popup*> Gui::open_popups() const {
    std::vector<Popup*> open;
    for (const Open_popup& entry : popups_) {
        auto* popup = static_cast<Popup*>(entry.popup.get());
        if (popup && popup->is_open()) open.push_back(popup);
    }
    return open;
}

void Gui::move_focus(Side side) {
    drop_closed_popups();
    Control* from = focus_.get();
    const Control& scope = focus_scope();
    if (from && !is_inside(*from, scope)) from = nullptr;
    // With no focus in scope, the first focusable control in tree order takes it. If there is
    // none, set_focus(nullptr) clears what was held outside the scope.
    if (!from) {
        Control* first = nullptr;
        for_each_control_below(scope, [&](Control& control) {
            if (!first && can_take_focus(control)) first = &control;
        });
        set_focus(first);
        return;
    }
    // A neighbor set by hand wins over geometry if it can take the focus. When neither finds a
    // control, the focus stays put.
    Control* next = from->get_focus_neighbor(side);
    if (!next || !can_take_focus(*next)) next = nearest_in_direction(*from, side);
    if (next) set_focus(next);
}

Control* Gui::nearest_in_direction(const Control& from, Side side) const {
    const Vector2 direction = direction_of(side), start = centre_of(from);
    const bool horizontal = direction.y == 0;
    const Rect2 own = from.get_global_rect();
    // Compares extents across the direction of travel: y ranges for left and right, x ranges for
    // up and down. Edges that merely touch do not overlap, so 0 to 20 and 20 to 40 are apart.
    const auto beam_overlaps = [&](const Rect2& rect) {
        const double a0 = horizontal ? own.position.y : own.position.x;
        const double a1 = a0 + (horizontal ? own.size.y : own.size.x);
        const double b0 = horizontal ? rect.position.y : rect.position.x;
        const double b1 = b0 + (horizontal ? rect.size.y : rect.size.x);
        return b0 < a1 && a0 < b1;
    };
    Control* best = nullptr;
    bool best_in_beam = false;
    double best_score = std::numeric_limits<double>::infinity();
    for_each_control_below(focus_scope(), [&](Control& candidate) {
        if (&candidate == &from || !can_take_focus(candidate)) return;
        const Vector2 delta = centre_of(candidate) - start;
        const double along = delta.dot(direction);
        // Drops candidates behind or beside the start; the centre must be more than half a unit
        // ahead.
        if (along <= 0.5) return;
        const double across = std::abs(delta.x * direction.y - delta.y * direction.x);
        // What lies straight ahead, level with the focused control, comes first; then the nearest.
        const bool in_beam = beam_overlaps(candidate.get_global_rect());
        // Drift sideways costs double. Moving right, centres offset by (30, 40) and (60, 20)
        // outside the beam score 110 and 100, so the second wins. One in the beam at 300 beats
        // both. Ties keep the earlier control in tree order.
        const double score = in_beam ? along : along + 2 * across;
        if ((in_beam && !best_in_beam) || (in_beam == best_in_beam && score < best_score)) {
            best_score = score;
            best_in_beam = in_beam;
            best = &candidate;
        }
    });
    return best;
}

Control* Gui::control_at(Vector2 point) const {
    // Popups are asked newest first, and an exclusive one stops the search even when the point
    // misses it. The final pass skips them, as they have had their turn.
    for (auto open = popups_.rbegin(); open != popups_.rend(); ++open) {
        const Control* popup = open->popup.get();
        if (!popup || !popup->is_visible_in_tree()) continue;
        if (Control* found = hit(*popup, point, false)) return found;
        if (static_cast<const Popup*>(popup)->exclusive) return nullptr;
    }
    return hit(*this, point, true);
}

void Gui::dispatch_mouse(const Input_event& event) {
    const Vector2 point = letterbox.to_logical(event.position);
    if (event.kind == Input_kind::MOUSE_MOTION) {
        set_hovered(control_at(point));
        // The control that used the press keeps getting motion after the pointer leaves it, which
        // lets drags go on outside its area.
        if (Control* pressed = pressed_.get()) {
            pressed->gui_input(
                Ui_event::of_mouse(Ui_event::Kind::MOUSE_MOTION, true, 0, pressed->to_local(point)));
        }
        return;
    }
    if (!event.pressed) {
        if (Control* pressed = pressed_.get()) {
            // Cleared before the handler runs, so the press is already over for whatever it
            // triggers.
            pressed_ = {};
            pressed->gui_input(Ui_event::of_mouse(Ui_event::Kind::MOUSE_BUTTON, false, event.code,
                                                  pressed->to_local(point)));
        }
        return;
    }
    Control* target = control_at(point);
    set_hovered(target);
    // Focus moves before the press is delivered, so the handler already finds its control focused.
    // A target with Focus_mode::NONE leaves the focus where it is.
    if (target && target->focus_mode != Focus_mode::NONE) set_focus(target);
    for (Control* at = target; at;) {
        const Ui_event press =
            Ui_event::of_mouse(Ui_event::Kind::MOUSE_BUTTON, true, event.code, at->to_local(point));
        // A handler may free the control it was given.
        const std::weak_ptr<const void> life = at->life();
        const bool used = at->gui_input(press);
        if (life.expired()) return;
        if (used) {
            pressed_ = Control_ref(at);
            return;
        }
        if (at->mouse_filter != Mouse_filter::PASS) return;
        // A parent that is not a control ends the climb.
        at = dynamic_cast<Control*>(at->parent());
    }
}

void Gui::set_hovered(Control* control) {
    Control* old = hovered_.get();
    // Motion within one control stops here, so entered and exited mark changes only.
    if (old == control) return;
    hovered_ = Control_ref(control);
    if (old) old->mouse_exited.emit();
    if (control) control->mouse_entered.emit();
}

Vector2 Gui::measure(const std::string& font, int size, std::string_view text) const {
    static constexpr size_t MEASURES_KEPT = 4096;
    // The lookup key views the caller's strings, so a hit copies no text. The stored key below
    // owns its copies, since those views may not last.
    const auto key = std::make_tuple(std::string_view(font), size, text);
    if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
    // At 4096 entries the whole cache is emptied and fills again as texts are measured.
    if (measured_.size() >= MEASURES_KEPT) measured_.clear();
    const Vector2 size_found = fonts_->measure(font, size, text);
    measured_.emplace(std::make_tuple(font, size, std::string(text)), size_found);
    return size_found;
}

void Gui::popup_opened(Popup& popup) {
    // The focus is recorded before it may be cleared below, for popup_closed to restore.
    popups_.push_back({Control_ref(&popup), focus_});
    if (popup.unfocusable) return;
    if (Control* focused = focus_.get(); focused && !is_inside(*focused, popup)) set_focus(nullptr);
}

void Gui::popup_closed(Popup& popup) {
    for (auto open = popups_.begin(); open != popups_.end(); ++open) {
        if (open->popup.get() != &popup) continue;
        // Copied out because erasing the entry destroys it.
        const Control_ref before = open->focus_before;
        const bool took_focus = !popup.unfocusable;
        popups_.erase(open);
        Control* focused = focus_.get();
        // Focus that has moved outside the popup is left alone. Otherwise it is cleared first, so
        // it leaves the popup even when the earlier holder is gone or can no longer take it.
        if (took_focus && (!focused || is_inside(*focused, popup))) {
            set_focus(nullptr);
            if (Control* back = before.get(); back && can_take_focus(*back)) set_focus(back);
        }
        return;
    }
}

void Gui::drop_closed_popups() {
    // A popup hidden by its `visible` flag, or gone, is closed all the same.
    for (size_t index = popups_.size(); index-- > 0;) {
        Control* popup = popups_[index].popup.get();
        if (!popup) {
            popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (!popup->is_visible_in_tree()) {
            static_cast<Popup*>(popup)->hide_popup();
        }
    }
}

void Gui::forget(Control& control) {
    // The references are reset directly, so a control leaving the tree gets no focus_exited or
    // mouse_exited.
    if (focus_.get() == &control) focus_ = {};
    if (hovered_.get() == &control) hovered_ = {};
    if (pressed_.get() == &control) pressed_ = {};
}

void Gui::internal_process(double delta) {
    (void)delta;
    drop_closed_popups();
    // Starts at the Gui, so one call lays out the visible controls linked to it through other
    // controls.
    update_layout();
}

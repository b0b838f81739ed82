#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/letterbox.h"
#include "engine/ui/control.h"

class Input;
class Input_map;
struct Input_event;
class Popup;

// The root of an interface: it knows which control has the focus and which one the mouse is over,
// turns device events into interface actions for them, keeps popups above the rest, and measures text.
class Gui : public Control {
  public:
    static constexpr std::string_view UI_CANCEL = "ui_cancel";
    static constexpr int LEFT_MOUSE_BUTTON = 1;

    explicit Gui(std::string name = "Gui", std::filesystem::path font_folder = Font_library::DEFAULT_FOLDER);
    ~Gui() override;

    // Where the logical screen sits in the window: mouse positions are taken through it.
    Letterbox letterbox{{{0, 0}, {1920, 1080}}, 1};
    std::shared_ptr<Theme> default_theme;

    Control* focus_owner() const { return focus_.get(); }
    // A control that takes no focus, or that is hidden, is refused.
    void set_focus(Control* control);
    Control* hovered() const { return hovered_.get(); }

    // An event of the devices: the interface actions it presses (by the map) go to the focused control,
    // or move the focus; mouse events go to the control under the pointer.
    void input(const Input_event& event, const Input_map& map);
    // Typed text, for the focused text field.
    void input_text(std::string_view text);
    // Feeds every event of those devices to input().
    void listen_to(Input& devices);
    // The focus moves to the nearest control on that side, or to the focused control's neighbour there.
    void move_focus(Side side);

    // The topmost control under a logical point that takes the mouse.
    Control* control_at(Vector2 point) const;
    Vector2 measure(const std::string& font, int size, std::string_view text) const;

    // Popups tell the Gui when they open and close.
    void popup_opened(Popup& popup);
    void popup_closed(Popup& popup);
    // The popup that holds the focus and the keys, if any.
    Popup* modal_popup() const;
    // The popups open now, from the first opened to the last (the topmost).
    std::vector<Popup*> open_popups() const;
    // A control leaving the tree lets go of focus and hover.
    void forget(Control& control);

  protected:
    void internal_process(double delta) override;

  private:
    struct Open_popup {
        Control_ref popup;
        Control_ref focus_before;
    };

    void dispatch_action(std::string_view action, bool echo);
    void dispatch_mouse(const Input_event& event);
    void set_hovered(Control* control);
    void drop_closed_popups();
    Control* nearest_in_direction(const Control& from, Side side) const;
    const Control& focus_scope() const;

    std::unique_ptr<Font_library> fonts_;
    // Layouts ask for the same few texts again and again.
    mutable std::map<std::tuple<std::string, int, std::string>, Vector2, std::less<>> measured_;
    Control_ref focus_;
    Control_ref hovered_;
    Control_ref pressed_;  // takes the mouse until its button is released
    std::vector<Open_popup> popups_;
    std::set<std::pair<std::string, size_t>> held_;  // bindings of interface actions held down
};

// Whether the control is shown and could take the focus now.
bool can_take_focus(const Control& control);

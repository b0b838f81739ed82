#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/canvas_item.h"
#include "engine/ui/theme.h"

class Control;
class Gui;

enum class Focus_mode { NONE, CLICK, ALL };
// STOP takes the mouse; PASS takes it and lets the parent have what it does not use; IGNORE lets it
// through to what lies behind (its children still take it).
enum class Mouse_filter { STOP, PASS, IGNORE };
enum class Side { LEFT, TOP, RIGHT, BOTTOM };
enum class Horizontal_alignment { LEFT, CENTER, RIGHT };
enum Size_flags {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4
};
// Where a plain control places a child control: as it stands, over its whole area, or centred in it.
enum class Layout_preset { NONE, FULL_RECT, CENTER };

// What a control receives from the Gui: an interface action (already told apart from the device that
// made it), a mouse button or motion at a point of the control's own space, or a key.
struct Ui_event {
    enum class Kind { ACTION, MOUSE_BUTTON, MOUSE_MOTION, KEY };
    Kind kind = Kind::ACTION;
    std::string_view action;
    bool pressed = true;
    bool echo = false;
    int code = 0;  // mouse button or key code
    Vector2 position;

    static Ui_event of_action(std::string_view name, bool echo = false) {
        Ui_event event;
        event.action = name;
        event.echo = echo;
        return event;
    }
    static Ui_event of_mouse(Kind kind, bool pressed, int button, Vector2 position) {
        Ui_event event;
        event.kind = kind;
        event.pressed = pressed;
        event.code = button;
        event.position = position;
        return event;
    }
    static Ui_event of_key(int key, bool pressed, bool echo) {
        Ui_event event;
        event.kind = Kind::KEY;
        event.pressed = pressed;
        event.echo = echo;
        event.code = key;
        return event;
    }

    bool is_action(std::string_view name) const { return kind == Kind::ACTION && pressed && action == name; }
};

// A pointer to a control that turns null once the control is gone.
class Control_ref {
  public:
    Control_ref() = default;
    Control_ref(Control* control);  // NOLINT: a reference is made from a pointer on purpose
    Control* get() const { return life_.expired() ? nullptr : control_; }
    explicit operator bool() const { return get() != nullptr; }

  private:
    Control* control_ = nullptr;
    std::weak_ptr<const void> life_;
};

// A rectangle of the interface: it has a size no smaller than its minimum, may take the focus and the
// mouse, and draws with a theme (its own, else the nearest one above it, else the Gui's).
class Control : public CanvasItem {
  public:
    explicit Control(std::string name = {});
    ~Control() override;

    Vector2 position;  // relative to the parent control
    Vector2 size;
    Vector2 scale{1, 1};
    double rotation = 0;
    Vector2 custom_minimum_size;
    Layout_preset layout_preset = Layout_preset::NONE;
    int size_flags_horizontal = SIZE_FILL;
    int size_flags_vertical = SIZE_FILL;
    double size_flags_stretch_ratio = 1;
    Focus_mode focus_mode = Focus_mode::NONE;
    Mouse_filter mouse_filter = Mouse_filter::STOP;
    bool clip_contents = false;  // the mouse reaches the children only inside the control
    std::shared_ptr<Theme> theme;

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;

    Transform2D get_transform() const override { return Transform2D::from_parts(position, rotation, scale); }
    Rect2 get_rect() const { return {position, size}; }
    // The area on the screen, for controls that are neither turned nor scaled on the way.
    Rect2 get_global_rect() const;
    Vector2 to_local(Vector2 global) const;
    void set_rect(Rect2 rect);
    void set_size(Vector2 new_size);
    // Shrinks the control to its minimum (a size only ever grows by itself).
    void reset_size() { set_size({}); }

    // The larger of custom_minimum_size and what the content needs.
    Vector2 get_minimum_size() const;
    // Grows the control to its minimum, places its children, then lays them out in turn.
    void update_layout();

    Gui* gui() const;
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    bool is_hovered() const;
    void set_focus_neighbor(Side side, Control* neighbor);
    Control* get_focus_neighbor(Side side) const;

    // The type whose theme items this control uses ("Button", "Label"...).
    virtual std::string_view theme_type() const { return "Control"; }
    Color get_theme_color(std::string_view name, Color fallback = {0, 0, 0, 1}) const;
    int get_theme_font_size(std::string_view name = "font_size") const;
    std::string get_theme_font(std::string_view name = "font") const;
    // Null when neither the overrides nor any theme has one.
    const Style_box_flat* get_theme_stylebox(std::string_view name) const;

    void add_theme_color_override(std::string_view name, Color color);
    void add_theme_font_size_override(std::string_view name, int size);
    void remove_theme_font_size_override(std::string_view name);
    bool has_theme_font_size_override(std::string_view name) const;
    void add_theme_stylebox_override(std::string_view name, Style_box_flat box);
    // The control's own box of that name, or null.
    Style_box_flat* stylebox_override(std::string_view name);

    // Places a child in a cell according to its size flags.
    static void fit_child_in_rect(Control& child, Rect2 cell);

    // Width and height of one line at that font and size (measured by the Gui's fonts).
    Vector2 text_size(const std::string& font, int size, std::string_view text) const;

    // Whether the control used the event; a mouse event it leaves goes on to a PASS-filtered parent.
    virtual bool gui_input(const Ui_event& event) {
        (void)event;
        return false;
    }

    // "position", "size", "scale", "rotation", "custom_minimum_size"; methods "grab_focus", "release_focus".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    virtual Vector2 content_minimum_size() const { return {}; }
    // Sets the rects of the child controls; a plain control applies their layout presets.
    virtual void arrange_children();
    void draw_focus(Canvas& canvas) const;

  private:
    // Found again each time the control enters a tree; outside one they are looked up as asked.
    void find_ancestors();
    const Control* parent_control() const;
    // The first answer of `fn` from this control up through the controls above it.
    template <class Fn>
    auto find_up(Fn fn) const -> decltype(fn(*this));

    Gui* gui_ = nullptr;
    Control* parent_control_ = nullptr;
    bool ancestors_known_ = false;
    std::map<std::string, Color, std::less<>> color_overrides_;
    std::map<std::string, int, std::less<>> font_size_overrides_;
    std::map<std::string, Style_box_flat, std::less<>> stylebox_overrides_;
    Control_ref neighbors_[4];
};

// The control children of a node, in order (other nodes are skipped).
template <class Fn>
void for_each_child_control(const Node& node, Fn fn) {
    for (const auto& child : node.children()) {
        if (auto* control = dynamic_cast<Control*>(child.get())) fn(*control);
    }
}

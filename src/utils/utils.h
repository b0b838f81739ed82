#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/awaitables.h"
#include "engine/scene/node.h"

class Control;
class Label;
class Node2D;
class Set;
class TabContainer;
class Teleport;
class Timer;

// Small tools shared by the whole game. Only waiting needs the node itself (its clock pauses with the
// game); everything else is static.
class Utils : public Node {
  public:
    // Named so because <climits> already owns INT_MAX as a macro.
    static constexpr int64_t MAX_INT = std::numeric_limits<int64_t>::max();
    static constexpr double TAU = 2 * std::numbers::pi;

    // Bounds on the serialised size of a compressed value, chosen by where it comes from.
    static constexpr size_t NETWORK_VALUE_LIMIT = 256 * 1024;
    static constexpr size_t SAVE_VALUE_LIMIT = 16 * 1024 * 1024;

    Utils() : Node("Utils") {}

    // ---- Compressed values: [serialised byte count, DEFLATE of the serialisation] ----
    // One-off calls; a caller that packs every frame keeps a Value_packer.

    static Variant compress(const Variant& value);
    // For untrusted input (peers, save files): anything but a well-formed value whose serialisation
    // declares and has at most `max_size` bytes is an error.
    static Result<Variant> decompress(const Variant& compressed, size_t max_size);

    // ---- Waiting and timers ----

    // `co_await utils().pause(1.5)`: game time, so it stops while the game is paused.
    Wait_awaiter pause(double seconds) const { return wait(*this, seconds); }
    // The same on another node's clock, which follows that node's process mode.
    static Wait_awaiter pause(const Node& node, double seconds) { return wait(node, seconds); }

    // A new child timer of `node`, not started; `callback` runs at each timeout.
    static Timer& add_timer(Node& node, double wait_time, bool one_shot = true,
                            std::function<void()> callback = {});
    // Time left over wait time: 1 when started, 0 at the end (and when stopped).
    static double timer_ratio(const Timer& timer);
    // From `from` at the start to `to` at the end.
    static double timer_lerp(double from, double to, const Timer& timer);
    static Vector2 timer_lerp(Vector2 from, Vector2 to, const Timer& timer);
    static Color timer_lerp(Color from, Color to, const Timer& timer);

    // ---- The 2:1 ground projection (radians, y pointing down) ----

    static Vector2 screen2world_vector(Vector2 v);
    static Vector2 world2screen_vector(Vector2 v);
    static double screen2world_angle(double angle);
    static double world2screen_angle(double angle);
    // Up and down the screen is the depth of the ground: moving that way looks slower (60 % straight up).
    static Vector2 screen2world_velocity(Vector2 direction, double speed);
    // Into [0, 2π).
    static double normalize_angle(double angle);

    // ---- Geometry and values ----

    static double distance(const Node2D& a, const Node2D& b);
    static double sq_distance(const Node2D& a, const Node2D& b);
    static Array array(size_t size);  // that many nulls
    // Merges the dictionary `b` into `a`: a key already in `a` gets b's value added to its own (numbers
    // add, int + int staying int; texts and arrays are appended); a missing key is copied. Returns false,
    // leaving those keys as they were, when some pair of values cannot be added or `a` is not a dictionary.
    static bool add_items(Variant& a, const Variant& b);
    // Inserts every member of `b` into `a`, in b's order.
    static void add_items(Set& a, const Set& b);
    // "a, b and c" with the translated "and". The words are taken by value so the caller's list stays whole.
    static std::string join_words(Array words);
    // ---- Links ----

    using Link_opener = std::function<Status(std::string_view url)>;
    // Opens a web page in the system's browser: http and https only, whatever a translation or a text
    // says, never through a shell. `opener` stands in for the system's (tests).
    static Status open_web_link(std::string_view url, const Link_opener& opener = {});

    // Upper case of UTF-8 text: ASCII and the Latin letters of the game's languages; the rest as it is.
    static std::string to_upper(std::string_view text);
    // Black or white, whichever reads better on that background.
    static Color text_color_from_background(Color background);

    // ---- Node tree ----

    // Pre-order from `root`, each node's children from the last to the first. `fn` may add children to
    // the node it is given, which are then visited; it must not free nodes (queue_free is fine).
    static void apply(Node& root, const std::function<void(Node&)>& fn);
    // Detaches the node and hands it over: dropping the pointer frees it at once, so only do that when
    // nothing of it is running; queue_free() is the safe way to get rid of a node in the tree. Null
    // without a parent.
    [[nodiscard]] static std::unique_ptr<Node> remove(Node& node);
    // The children leave at once; inside a tree they are destroyed at the end of the frame, since one of
    // them may be the caller.
    static void clear_children(Node& node);
    // Puts `a` before `b` (drawn first) by swapping their places when `a` comes after its sibling `b`.
    static void order_nodes(Node& a, Node& b);
    template <class... Args>
    static void disconnect_all(Signal<Args...>& signal) {
        signal.disconnect_all();
    }
    static void set_mirror(Node2D& node, bool mirror);
    static bool is_mirrored(const Node2D& node);
    // The trail of a jump from where `start` stands to `end`, hung under `start`: move `start` to `end`
    // right after, and the trail stays behind at the old place, reaching towards the new one.
    static Teleport& teleport(Node2D& start, Vector2 end);

    // ---- Controls ----

    // The background of the control's own flat box of that name ("focus", "hover"...), made from its
    // theme's box when it has none yet.
    static void change_bg_color(Control& control, std::string_view id, Color color);
    // Shrinks the label's font so that its text is at most `limit` pixels wide; never enlarges it.
    static void limit_label_width(Label& label, double limit);
    // Sizes the label's font so that its text is exactly `limit` pixels wide, larger or smaller.
    static void set_label_width(Label& label, double limit);
    // The focus neighbours of a tab's grid of rows of three (a label, then two buttons): up and down in
    // the columns, the first row up to the tab bar, and across between a row's two buttons.
    static void fix_grid_neighbors(TabContainer& tabs, int tab_index);
};

Utils& utils();

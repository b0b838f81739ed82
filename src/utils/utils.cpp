/*
 * Carries out small shared jobs: packing values, blending along timers, converting directions
 * between screen and ground, merging records, rearranging nodes, spawning the jump trail and
 * opening links. The functions keep no state of their own; lasting effects land in the node, timer
 * or value passed in. Angle conversions run through the vector ones, timer blends through
 * timer_ratio, and record merging through add_value. Ownership differs between the two ways of
 * detaching nodes: remove hands the node to its caller, while clear_children keeps the nodes alive
 * in a deferred call when there is a tree.
 */
#include "utils/utils.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "app.h"
#include "engine/os/os.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "engine/scene/transform2d.h"
#include "ui/teleport.h"
#include "utils/containers/set.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/value_packer.h"

namespace {

double lerp(double from, double to, double weight) {
    return from + (to - from) * weight;
}

// An angle of atan2 into [0, 2π): a tiny negative one would round to 2π itself.
double positive_angle(double angle) {
    // One added turn is enough because atan2 answers within [-π, π]: -π/2 becomes 3π/2. Angles of
    // several turns need normalize_angle.
    if (angle < 0) angle += Utils::TAU;
    return angle < Utils::TAU ? angle : 0;
}

// What `a += b` means for the values a progress record holds.
bool add_value(Variant& a, const Variant& b) {
    if (a.is_int() && b.is_int()) {
        // Wraps rather than overflowing into undefined behaviour; no counter gets near it.
        a = static_cast<int64_t>(static_cast<uint64_t>(a.as_int()) + static_cast<uint64_t>(b.as_int()));
        return true;
    }
    // At least one side is not an int here, so the sum is stored as a real: 2 + 0.5 gives 2.5.
    if (a.is_number() && b.is_number()) {
        a = a.as_real() + b.as_real();
        return true;
    }
    if (a.is_text() && b.is_text()) {
        a = a.as_text() + b.as_text();
        return true;
    }
    if (a.is_array() && b.is_array()) {
        // Duplicates are kept: [1, 2] and [2, 3] give [1, 2, 2, 3].
        Array* items = a.array_ptr();
        items->insert(items->end(), b.as_array().begin(), b.as_array().end());
        return true;
    }
    // Mismatched kinds, and pairs not handled above such as two dictionaries, leave `a` untouched;
    // add_items reports them through its own result.
    return false;
}

}  // namespace

// ---- Compressed values ----

Variant Utils::compress(const Variant& value) {
    Value_packer packer;
    return packer.compress(value);
}

Result<Variant> Utils::decompress(const Variant& compressed, size_t max_size) {
    Value_packer packer;
    return packer.decompress(compressed, max_size);
}

// ---- Waiting and timers ----

Timer& Utils::add_timer(Node& node, double wait_time, bool one_shot, std::function<void()> callback) {
    Timer& timer = node.emplace_child<Timer>();
    timer.wait_time = wait_time;
    timer.one_shot = one_shot;
    // Calling an empty std::function throws, so without a callback nothing is connected.
    if (callback) timer.timeout.connect(timer, std::move(callback));
    return timer;
}

double Utils::timer_ratio(const Timer& timer) {
    // Written as a negation so that NaN is caught along with zero and negative times. The ratio is
    // then 0, which makes timer_lerp answer `to`.
    if (!(timer.wait_time > 0)) return 0;
    return timer.time_left() / timer.wait_time;
}

double Utils::timer_lerp(double from, double to, const Timer& timer) {
    // The weight is the elapsed share: with 0.5 s left of 2 s the ratio is 0.25, the weight 0.75,
    // and 10 to 20 gives 17.5.
    return lerp(from, to, 1 - timer_ratio(timer));
}

Vector2 Utils::timer_lerp(Vector2 from, Vector2 to, const Timer& timer) {
    const double weight = 1 - timer_ratio(timer);
    return {lerp(from.x, to.x, weight), lerp(from.y, to.y, weight)};
}

Color Utils::timer_lerp(Color from, Color to, const Timer& timer) {
    const double weight = 1 - timer_ratio(timer);
    return {lerp(from.r, to.r, weight), lerp(from.g, to.g, weight), lerp(from.b, to.b, weight),
            lerp(from.a, to.a, weight)};
}

// ---- The 2:1 ground projection ----

Vector2 Utils::screen2world_vector(Vector2 v) {
    // Only the direction survives, since the result is normalised: (1, 1) becomes (2, 1) / √5,
    // about (0.894, 0.447).
    return Vector2{2 * v.x, v.y}.normalized();
}

Vector2 Utils::world2screen_vector(Vector2 v) {
    // Doubling y undoes the doubled x up to scale: the diagonal (1, 1) went to the direction of
    // (2, 1), which becomes (2, 2) here, the diagonal again.
    return Vector2{v.x, 2 * v.y}.normalized();
}

double Utils::screen2world_angle(double angle) {
    // The angle travels as a unit vector: π/4 on screen turns into atan2(1, 2), about 0.464, while
    // the four axis directions keep their angles.
    const Vector2 v = screen2world_vector({std::cos(angle), std::sin(angle)});
    return positive_angle(std::atan2(v.y, v.x));
}

double Utils::world2screen_angle(double angle) {
    const Vector2 v = world2screen_vector({std::cos(angle), std::sin(angle)});
    return positive_angle(std::atan2(v.y, v.x));
}

Vector2 Utils::screen2world_velocity(Vector2 direction, double speed) {
    // The absolute sine treats up and down alike. It is 0 sideways, for a factor of 1, and 1
    // straight up, for 1.5 / 2.5 = 0.6; on the diagonal the factor is about 0.717, so speed 100
    // gives roughly (70.7, 50.7).
    const double s = std::abs(std::sin(std::atan2(direction.y, direction.x)));
    const double f = (2.5 - s) / 2.5;
    Vector2 velocity = direction.normalized() * speed;
    velocity.y *= f;
    return velocity;
}

double Utils::normalize_angle(double angle) {
    // floor removes whole turns in either direction: 5π loses two and leaves π, -π/2 gains one and
    // becomes 3π/2.
    const double wrapped = angle - TAU * std::floor(angle / TAU);
    return wrapped < TAU ? wrapped : 0;
}

// ---- Geometry and values ----

double Utils::distance(const Node2D& a, const Node2D& b) {
    return (a.global_position() - b.global_position()).length();
}

double Utils::sq_distance(const Node2D& a, const Node2D& b) {
    // Skips the square root, so compare it with a squared limit: 25 for a distance of 5.
    return (a.global_position() - b.global_position()).length_squared();
}

Array Utils::array(size_t size) {
    return Array(size);
}

bool Utils::add_items(Variant& a, const Variant& b) {
    Dictionary* target = a.dictionary_ptr();
    if (!target || !b.is_dictionary()) return false;
    // `b` may be `a` itself, or a value inside it: merging edits what it reads, so it reads a copy.
    const Dictionary source = b.as_dictionary();
    bool all_added = true;
    for (const auto& [key, value] : source) {
        Variant* mine = target->find(key);
        if (!mine) {
            target->set(key, value);
        } else if (!add_value(*mine, value)) {
            // A failed pair does not stop the merge: {x: 1, n: 2} with {x: "a", n: 3} keeps x at
            // 1, makes n 5 and returns false.
            all_added = false;
        }
    }
    return all_added;
}

void Utils::add_items(Set& a, const Set& b) {
    // A set already holds its own members, and leaving here avoids inserting into the set being
    // iterated.
    if (&a == &b) return;
    for (const Variant& member : b)
        a.insert(member);
}

std::string Utils::join_words(Array words) {
    if (words.empty()) return {};
    // The last word is taken off first because it follows the "and" rather than a comma; a single
    // word comes back alone.
    const std::string last = words.back().to_text();
    words.pop_back();
    if (words.empty()) return last;
    std::string text;
    for (const Variant& word : words) {
        if (!text.empty()) text += ", ";
        text += word.to_text();
    }
    return text + " " + tr("AND") + " " + last;
}

Color Utils::text_color_from_background(Color background) {
    // The weights add up to 1, so channels in [0, 1] give 0 to 255. Yellow reaches about 226 and
    // gets black text, pure green about 150 and gets white. Alpha plays no part.
    const double weighted = (0.299 * background.r + 0.587 * background.g + 0.114 * background.b) * 255;
    return weighted > 186 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
}

// ---- Node tree ----

void Utils::apply(Node& root, const std::function<void(Node&)>& fn) {
    // A stack rather than recursion: scene trees can be deep, and pushing the children in order pops the
    // last one first.
    std::vector<Node*> pending{&root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // Runs before the children are read, which is why children added by `fn` are visited. The
        // stack holds raw pointers, so a node freed by `fn` could still be waiting in it.
        fn(*node);
        for (const auto& child : node->children())
            pending.push_back(child.get());
    }
}

std::unique_ptr<Node> Utils::remove(Node& node) {
    Node* parent = node.parent();
    return parent ? parent->remove_child(node) : nullptr;
}

void Utils::clear_children(Node& node) {
    // Shared so that the lambda below can be copied; a captured vector of unique_ptr could not be.
    auto detached = std::make_shared<std::vector<std::unique_ptr<Node>>>();
    while (node.child_count() > 0)
        detached->push_back(node.remove_child(*node.child(node.child_count() - 1)));
    // Without a tree nothing else holds the list, so the children are destroyed on return.
    if (SceneTree* tree = node.tree()) {
        // Whatever happens to the call, the nodes go with the last copy of `detached`.
        tree->call_deferred(*tree, [detached] { detached->clear(); });
    }
}

void Utils::order_nodes(Node& a, Node& b) {
    Node* parent = a.parent();
    if (!debug().check(parent && parent == b.parent() && &a != &b, "Node ordering failed: ", a.name(),
                       " and ", b.name(), " are not siblings")) {
        return;
    }
    const int index_a = a.index_in_parent();
    const int index_b = b.index_in_parent();
    if (index_a < index_b) return;
    // `a` must move first: [b, x, a] becomes [a, b, x], then moving `b` to the old place of `a`
    // gives [a, x, b], with x where it was.
    parent->move_child(a, static_cast<size_t>(index_b));
    parent->move_child(b, static_cast<size_t>(index_a));
    debug().check(a.index_in_parent() == index_b && b.index_in_parent() == index_a, "Node ordering failed");
}

void Utils::set_mirror(Node2D& node, bool mirror) {
    // Replaces the whole scale, so any other size the node had is lost.
    node.scale = {mirror ? -1.0 : 1.0, 1.0};
}

bool Utils::is_mirrored(const Node2D& node) {
    return node.scale.x == -1;
}

Teleport& Utils::teleport(Node2D& start, Vector2 end) {
    std::unique_ptr<Node> built = load().instance(Teleport::SCENE);
    // The cast of a null pointer is null too, so an empty result and a root of another type both
    // lead to the scene built in code. The static_cast below depends on this.
    if (!dynamic_cast<Teleport*>(built.get())) built = make_teleport_scene();
    auto& effect = static_cast<Teleport&>(start.add_child(std::move(built)));
    // Global places into the space of `start`, whatever turns or scales it.
    const Vector2 origin = start.to_global({});
    const Transform2D to_start =
        Transform2D{start.to_global({1, 0}) - origin, start.to_global({0, 1}) - origin, origin}
            .affine_inverse();
    // With `start` at (100, 0) and `end` at (300, 0), the jump is (200, 0) and the effect goes to
    // global (-100, 0); moving `start` then brings it to (100, 0).
    const Vector2 jump = end - start.global_position();
    // `start` is about to move by `jump`, carrying the effect back onto the old place.
    effect.position = to_start.xform(start.global_position() - jump);
    // A jump is a displacement, not a place, so only the basis applies and the origin is left out.
    const Vector2 along = to_start.basis_xform(jump);
    effect.rotation = std::atan2(along.y, along.x);
    effect.boom().rotation = PRNG::random_angle();
    effect.path().scale = {jump.length() / Teleport::PATH_LENGTH, 1};
    effect.timer().start();
    return effect;
}

std::string Utils::to_upper(std::string_view text) {
    std::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i) {
        // Read as unsigned, since plain char may be signed and would then never equal 0xC3.
        auto& c = reinterpret_cast<unsigned char&>(upper[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (i + 1 < upper.size()) {
            auto& next = reinterpret_cast<unsigned char&>(upper[i + 1]);
            // U+00E0 to U+00FE but U+00F7 (the division sign) sit 0x20 above their capitals; U+0153 is œ.
            if (c == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7)
                next = static_cast<unsigned char>(next - 0x20);
            if (c == 0xC5 && next == 0x93) next = 0x92;
            // Skips the second byte of the character. Further bytes of longer characters lie in
            // 0x80 to 0xBF and match no case above, so they pass unchanged.
            if (c >= 0xC0) ++i;
        }
    }
    return upper;
}

Status Utils::open_web_link(std::string_view url, const Link_opener& opener) {
    const auto starts_with = [url](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    // The system's opener also takes mail links, which a page of the game never needs.
    if (!starts_with("http://") && !starts_with("https://"))
        return Status::failure(Error::ERR_INVALID_PARAMETER,
                               "refusing to open \"" + std::string(url) + "\": only http and https links");
    return opener ? opener(url) : open_uri(url);
}

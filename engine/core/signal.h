#pragma once

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

// Identifies one connection of one signal (ids are per signal). id 0 means "never connected".
struct Connection {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
};

template <class... Args>
class Signal_awaiter;

// Synchronous multicast callback list. Handlers run in connection order inside emit(). Handlers may
// connect, disconnect, or destroy the receiver or the Signal's owner while the signal is emitting.
template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The connection dies with the receiver.
    Connection connect(const Object& receiver, Handler handler, bool one_shot = false) {
        return add(receiver.life(), true, std::move(handler), one_shot);
    }
    // Dies when `life` expires: for receivers that are not Objects.
    Connection connect_tracked(std::weak_ptr<const void> life, Handler handler, bool one_shot = false) {
        return add(std::move(life), true, std::move(handler), one_shot);
    }
    // Lives until disconnected (or fired, when one-shot).
    Connection connect_free(Handler handler, bool one_shot = false) {
        return add({}, false, std::move(handler), one_shot);
    }

    void disconnect(Connection connection) {
        for (auto& slot : slots_) {
            if (slot->id == connection.id) {
                slot->alive = false;
                dirty_ = true;
                break;
            }
        }
        if (emit_depth_ == 0) compact();
    }

    bool is_connected(Connection connection) const {
        if (!connection.valid()) return false;
        for (const auto& slot : slots_) {
            if (slot->id == connection.id) return slot->live();
        }
        return false;
    }

    void disconnect_all() {
        for (auto& slot : slots_)
            slot->alive = false;
        dirty_ = true;
        if (emit_depth_ == 0) compact();
    }

    size_t connection_count() const {
        return static_cast<size_t>(
            std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->live(); }));
    }

    void emit(Args... args) {
        if (slots_.empty()) return;
        if (!guard_) guard_ = std::make_shared<char>('\0');
        std::weak_ptr<char> guard = guard_;
        ++emit_depth_;
        // Handlers connected from now on are appended past `count` and wait for the next emit.
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            // Holding the slot keeps the running handler (and its captures) alive even if the Signal dies.
            std::shared_ptr<Slot> slot = slots_[i];
            if (!slot->live()) continue;
            if (slot->one_shot) {
                slot->alive = false;
                dirty_ = true;
            }
            slot->handler(args...);
            if (guard.expired()) return;
        }
        if (--emit_depth_ == 0) compact();
    }

    // `co_await signal` resumes the awaiting coroutine inside the next emit.
    Signal_awaiter<Args...> operator co_await() { return Signal_awaiter<Args...>(*this); }

  private:
    struct Slot {
        uint64_t id = 0;
        std::weak_ptr<const void> receiver;
        bool tracked = false;
        bool one_shot = false;
        bool alive = true;
        Handler handler;

        bool live() const { return alive && !(tracked && receiver.expired()); }
    };

    Connection add(std::weak_ptr<const void> receiver, bool tracked, Handler handler, bool one_shot) {
        if (!handler) return {};
        // Receivers may die without telling us; sweep their slots once in a while so the list stays small.
        std::vector<std::shared_ptr<Slot>> swept;
        if (emit_depth_ == 0 && slots_.size() >= sweep_at_) {
            dirty_ = true;
            swept = take_dead();
            sweep_at_ = std::max<size_t>(16, slots_.size() * 2);
        }
        auto slot = std::make_shared<Slot>();
        slot->id = next_id_++;
        slot->receiver = std::move(receiver);
        slot->tracked = tracked;
        slot->one_shot = one_shot;
        slot->handler = std::move(handler);
        slots_.push_back(std::move(slot));
        return Connection{slots_.back()->id};
    }

    // A dropped handler may hold the last reference to this Signal's owner: it must be the last
    // thing to go, after the list is consistent and nothing of `this` is touched any more.
    void compact() { take_dead(); }

    std::vector<std::shared_ptr<Slot>> take_dead() {
        std::vector<std::shared_ptr<Slot>> dead;
        if (!dirty_) {
            // Expired receivers do not set dirty_; check cheaply whether any slot is dead.
            if (std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->live(); }))
                return dead;
        }
        auto keep_end = std::stable_partition(slots_.begin(), slots_.end(),
                                              [](const auto& slot) { return slot->live(); });
        dead.assign(std::make_move_iterator(keep_end), std::make_move_iterator(slots_.end()));
        slots_.erase(keep_end, slots_.end());
        dirty_ = false;
        return dead;
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::shared_ptr<char> guard_;  // expires with the Signal: tells a running emit to stop touching it
    uint64_t next_id_ = 1;
    size_t emit_depth_ = 0;
    size_t sweep_at_ = 16;
    bool dirty_ = false;
};

// What `co_await` on a Signal<Args...> gives: nothing, the single argument, or a tuple of them.
template <class... Args>
struct Signal_result {
    using Type = std::tuple<std::decay_t<Args>...>;
};
template <class A>
struct Signal_result<A> {
    using Type = std::decay_t<A>;
};
template <>
struct Signal_result<> {
    using Type = void;
};

// Lives in the awaiting coroutine's frame. Its token expires when the frame is destroyed, which
// kills the connection, so a destroyed coroutine is never resumed.
template <class... Args>
class Signal_awaiter {
  public:
    explicit Signal_awaiter(Signal<Args...>& signal) : signal_(&signal) {}
    Signal_awaiter(const Signal_awaiter&) = delete;
    Signal_awaiter& operator=(const Signal_awaiter&) = delete;

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        token_ = std::make_shared<char>('\0');
        signal_->connect_tracked(
            token_,
            [this, awaiting](Args... args) {
                if constexpr (sizeof...(Args) > 0) result_.emplace(args...);
                awaiting.resume();  // `this` may be gone from here on
            },
            true);
    }

    typename Signal_result<Args...>::Type await_resume() {
        if constexpr (sizeof...(Args) > 0) return std::move(*result_);
    }

  private:
    using Stored = std::conditional_t<sizeof...(Args) == 0, char, typename Signal_result<Args...>::Type>;

    Signal<Args...>* signal_;
    std::shared_ptr<const void> token_;
    std::optional<Stored> result_;
};

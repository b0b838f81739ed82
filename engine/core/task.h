#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

// Lazy coroutine: it starts when awaited (`co_await task` gives its value) or when handed to a
// Task_set (Node::start_task). Exceptions are not part of the engine: an escaping one terminates.
template <class T = void>
class Task;
class Task_set;

class Task_promise_base {
  public:
    Task_promise_base() = default;
    Task_promise_base(const Task_promise_base&) = delete;
    Task_promise_base& operator=(const Task_promise_base&) = delete;

    struct Final_awaiter {
        bool detached;

        // A task owned by a Task_set runs off its end and its frame frees itself.
        bool await_ready() const noexcept { return detached; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) const noexcept {
            Task_promise_base& promise = self.promise();
            if (!promise.continuation_) return std::noop_coroutine();
            // Finished while its awaiter is still starting it: the awaiter just carries on.
            if (promise.starting_) {
                promise.finished_while_starting_ = true;
                return std::noop_coroutine();
            }
            return promise.continuation_;
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    Final_awaiter final_suspend() const noexcept { return {owner_ != nullptr && !continuation_}; }
    void unhandled_exception() const noexcept { std::terminate(); }

  protected:
    ~Task_promise_base();

  private:
    template <class T>
    friend class Task;
    friend class Task_set;

    std::coroutine_handle<> continuation_;
    Task_set* owner_ = nullptr;
    bool starting_ = false;
    bool finished_while_starting_ = false;
};

template <class T>
class Task_promise : public Task_promise_base {
  public:
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T take() { return std::move(*value_); }

  private:
    std::optional<T> value_;
};

template <>
class Task_promise<void> : public Task_promise_base {
  public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void take() const noexcept {}
};

template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = Task_promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }

    // Destroying a suspended frame destroys its awaiters, which unregister themselves.
    void reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    Handle release() noexcept { return std::exchange(handle_, {}); }

    bool await_ready() const noexcept {
        if (!handle_) std::abort();  // awaiting an empty or moved-from task is a programming error
        return handle_.done();
    }
    // Runs the subtask here rather than by symmetric transfer: that is only stack-safe when the
    // compiler makes it a tail call, which sanitizer builds do not. A subtask that finishes at once
    // therefore costs no stack, however many are awaited in a row.
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
        Task_promise_base& promise = handle_.promise();
        promise.continuation_ = awaiting;
        promise.starting_ = true;
        handle_.resume();
        promise.starting_ = false;
        return !promise.finished_while_starting_;
    }
    T await_resume() { return handle_.promise().take(); }

  private:
    Handle handle_;
};

template <class T>
Task<T> Task_promise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> Task_promise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

// Owns running top-level tasks. A task that finishes is released at once; the rest are destroyed
// with the set.
class Task_set {
  public:
    Task_set() = default;
    Task_set(const Task_set&) = delete;
    Task_set& operator=(const Task_set&) = delete;
    ~Task_set() { clear(); }

    // Runs the task now, up to its first suspension.
    void start(Task<> task);
    size_t size() const { return entries_.size(); }
    void clear();

  private:
    friend class Task_promise_base;
    struct Entry {
        Task_promise_base* promise;
        std::coroutine_handle<> handle;
    };

    void forget(const Task_promise_base* promise);

    std::vector<Entry> entries_;
};

#pragma once
// Callbacks that compare equal for the same receiver and operation, and events built on them.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
inline std::uint64_t NextCallbackId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace detail

template <class Sig>
class Callback;

// A callable that knows its identity: built from (receiver, member operation) it equals every other
// callback built from the same pair; built from a lambda it equals only its own copies.
template <class R, class... A>
class Callback<R(A...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_v<F&, A...>>>
    Callback(F&& f) : fn_(std::forward<F>(f)), id_(detail::NextCallbackId()) {}

    template <class T, class Base>
    Callback(T* receiver, R (Base::*method)(A...)) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        fn_ = [receiver, method](A... args) -> R { return (receiver->*method)(std::forward<A>(args)...); };
        receiver_ = static_cast<const void*>(receiver);
        std::memcpy(method_.data(), &method, sizeof(method));
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

    bool operator==(const Callback& o) const {
        if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
        if (receiver_ || o.receiver_) return receiver_ == o.receiver_ && method_ == o.method_;
        return id_ == o.id_;
    }
    bool operator!=(const Callback& o) const { return !(*this == o); }

    const void* receiver() const { return receiver_; }

private:
    std::function<R(A...)> fn_;
    const void* receiver_ = nullptr;
    std::array<unsigned char, 16> method_{};
    std::uint64_t id_ = 0;
};

using Action = Callback<void()>;

// Ordered listeners. Raising calls the listeners present when the raise began, in subscription order.
template <class... A>
class Event {
public:
    using Listener = Callback<void(A...)>;

    void Add(Listener l) {
        if (l) listeners_.push_back(std::move(l));
    }
    // Removes the most recent subscription equal to l.
    void Remove(const Listener& l) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (*it == l) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }
    Event& operator+=(Listener l) { Add(std::move(l)); return *this; }
    Event& operator-=(const Listener& l) { Remove(l); return *this; }

    void Invoke(A... args) const {
        if (listeners_.empty()) return;
        if (listeners_.size() == 1) {
            Listener only = listeners_.front();
            only(args...);
            return;
        }
        std::vector<Listener> snapshot = listeners_;
        for (const auto& l : snapshot) l(args...);
    }
    void operator()(A... args) const { Invoke(std::forward<A>(args)...); }

    void Clear() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine

// One multicast event of the game: an ordered list of (listener, method)
// handlers that a raise calls synchronously, in the order they joined.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace sl::game {

/// A handler list with value semantics per change: every join or leave builds a
/// new list and stores it whole, and a raise walks the list it found when it
/// began. So handlers that join or leave during a raise take effect from the
/// next raise, and one that is left mid-raise is still called in this one.
///
/// A handler is the pair (listener object, member function); two handlers are
/// equal when both are equal. Main thread only; nothing is locked.
///
/// Listeners join when enabled and leave when disabled. As a safety net, a
/// listener that offers lifeToken() (every component) and has been destroyed
/// without leaving is skipped instead of being called through a dangling pointer.
template <class... Args>
class GameEvent {
public:
    /// Appends the handler. Joining an equal handler again adds a second entry,
    /// which is then called twice per raise.
    template <class L, class C>
    void join(L& listener, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, L>, "the method must belong to the listener");
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back(std::make_shared<Bound<C>>(static_cast<C&>(listener), method));
        list_ = std::move(next);
    }

    /// Removes the last entry equal to the handler; the list is unchanged when
    /// there is none.
    template <class L, class C>
    void leave(L& listener, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, L>, "the method must belong to the listener");
        if (!list_)
            return;
        const Bound<C> probe(static_cast<C&>(listener), method);
        for (std::size_t i = list_->size(); i-- > 0;) {
            if (!(*list_)[i]->equals(probe))
                continue;
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = next->empty() ? nullptr : std::move(next);
            return;
        }
    }

    /// Calls every handler in joining order with the same arguments. An empty
    /// event does nothing.
    void raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot)
            return;
        for (const auto& handler : *snapshot) {
            if (handler->alive())
                handler->call(args...);
        }
    }

    bool empty() const { return !list_; }
    /// Drops every handler (a reset between runs; listeners leave on their own in play).
    void clear() { list_.reset(); }
    /// Number of entries, duplicates included.
    std::size_t count() const { return list_ ? list_->size() : 0; }
    /// Number of entries equal to the handler.
    template <class L, class C>
    std::size_t count(L& listener, void (C::*method)(Args...)) const {
        if (!list_)
            return 0;
        const Bound<C> probe(static_cast<C&>(listener), method);
        std::size_t n = 0;
        for (const auto& handler : *list_)
            n += handler->equals(probe) ? 1 : 0;
        return n;
    }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void call(Args... args) const = 0;
        virtual bool equals(const Handler& other) const = 0;
        virtual bool alive() const = 0;
    };

    template <class C>
    struct Bound final : Handler {
        Bound(C& l, void (C::*m)(Args...)) : listener(&l), method(m) {
            if constexpr (requires { l.lifeToken(); })
                life = l.lifeToken();
        }
        void call(Args... args) const override { (listener->*method)(args...); }
        bool equals(const Handler& other) const override {
            auto* o = dynamic_cast<const Bound*>(&other);
            return o && o->listener == listener && o->method == method;
        }
        bool alive() const override { return !life || *life; }

        C* listener;
        void (C::*method)(Args...);
        LifeToken life;
    };

    using List = std::vector<std::shared_ptr<const Handler>>;
    std::shared_ptr<const List> list_;
};

}  // namespace sl::game

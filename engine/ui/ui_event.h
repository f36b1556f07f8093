// An interface event (a click, a new value): the calls authored in content,
// then the listeners game code adds, called in that order on every raise.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/persistent_call.h"

namespace sl {

using UiListenerId = uint64_t;

/// The text form of an event's value for authored calls without an argument:
/// true/false, or a number written so that it reads back exactly. Events with
/// no value, or with values that have no text form, pass none.
inline std::optional<std::string> uiEventArgText(bool b) {
    return std::string(b ? "true" : "false");
}
template <class T>
requires std::is_arithmetic_v<T> std::optional<std::string> uiEventArgText(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
template <class... T>
std::optional<std::string> uiEventArgText(const T&...) {
    return std::nullopt;
}

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Authored calls (an editor field); copies of an object copy them.
    std::vector<PersistentCall> calls;

    /// Adds a code listener; it is not copied with the object.
    UiListenerId addListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void removeListener(UiListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the code listeners; authored calls stay.
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Runs every authored call, then every listener. A listener added or
    /// removed during the raise takes effect from the next one. Failed calls
    /// are written to the debug log and do not stop the others.
    void invoke(Args... args) {
        std::optional<std::string> text = uiEventArgText(args...);
        std::vector<PersistentCall> callsNow = calls;
        for (const PersistentCall& call : callsNow) {
            std::string error;
            std::optional<std::string_view> eventArg;
            if (text)
                eventArg = *text;
            if (!call.invoke(eventArg, error))
                logLine("Interface call " + call.describe() + " failed: " + error);
        }
        std::vector<Entry> now = listeners_;
        for (Entry& e : now)
            e.fn(args...);
    }

private:
    struct Entry {
        UiListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    UiListenerId nextId_ = 0;
};

/// Content form: the list of authored calls.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void read(UiEvent<Args...>& v, const Json& j, ReadContext& ctx) {
        FieldCodec<std::vector<PersistentCall>>::read(v.calls, j, ctx);
    }
    static Json write(const UiEvent<Args...>& v) {
        return FieldCodec<std::vector<PersistentCall>>::write(v.calls);
    }
    static void copy(UiEvent<Args...>& d, const UiEvent<Args...>& s, const RemapTable& r) {
        FieldCodec<std::vector<PersistentCall>>::copy(d.calls, s.calls, r);
    }
};

}  // namespace sl

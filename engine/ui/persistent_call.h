// One call an interface event makes, authored in content: a target object (and
// optionally which of its component types), a handler name from the registry
// and an optional text argument.
//
//   {"target": "Canvas/Shop:manegerSkins", "method": "listSkin", "arg": "hat"}
//   {"target": "Canvas/Panel", "method": "SetActive", "arg": "false"}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace sl {

class Object;
class Component;

struct PersistentCall {
    Ref<Object> target;
    /// Registered component type on the target; empty: the first component of
    /// the target whose type has a handler called `method`.
    std::string typeName;
    std::string method;
    /// The authored argument; used only when `hasArg`.
    std::string arg;
    bool hasArg = false;

    /// Runs the handler. Without an authored argument the event's own value
    /// (`eventArg`, in text form; none for events without a value) is passed.
    /// Handlers run on disabled components and inactive objects too. Without a
    /// type name, when no component has such a handler, "SetActive" switches
    /// the target object with a true/false argument. False with a reason when
    /// the target is gone, has no such component or handler, or the argument
    /// does not fit.
    [[nodiscard]] bool invoke(std::optional<std::string_view> eventArg, std::string& error) const;

    /// The component type the call reaches: `typeName`, or the type of the
    /// target's first component with the handler; empty when none.
    std::string resolvedTypeName() const;

    /// "path:Type.method(arg)" for messages.
    std::string describe() const;
};

/// {"target": "path[:Type]", "method": "name", "arg": text, number or true/false}.
/// With a type name, the type must be registered and declare the handler;
/// without one, some registered type must declare it (or it is "SetActive").
template <>
struct FieldCodec<PersistentCall> {
    static void read(PersistentCall& v, const Json& j, ReadContext& ctx);
    static Json write(const PersistentCall& v);
    static void copy(PersistentCall& d, const PersistentCall& s, const RemapTable& r);
};

}  // namespace sl

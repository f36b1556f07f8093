// Resolving and running authored interface calls, and reading them from content.
#include "engine/ui/persistent_call.h"

#include <typeindex>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl {

namespace {

// Turns a call authored as text into a handler run on a component. read() checks the names against
// the registry and stores them, and resolve() looks up the component and handler anew on each
// invoke(), so a call follows changes to its target's components. SetActive is the one method that
// works without a handler, by switching the target object itself.
constexpr std::string_view kSetActive = "SetActive";

/// The registered type of a component, by its C++ type (components added in
/// code carry no registry type of their own).
const ComponentType* typeOf(const ComponentRegistry& registry, const Component& c) {
    return registry.find(std::type_index(typeid(c)));
}

/// The component a call reaches and its handler, or null with a reason.
Component* resolve(const PersistentCall& call, const HandlerFn*& handler, std::string& error) {
    // A null result with an empty error has one meaning: the target exists, no type was named and
    // no component has the handler. invoke() builds its SetActive fallback on that, so a new
    // failure path here must set a reason.
    Object* target = call.target.get();
    if (!target) {
        error = call.target.wasSet() ? "the target is gone" : "no target";
        return nullptr;
    }
    const ComponentRegistry& registry = target->world().registry();
    if (!call.typeName.empty()) {
        const ComponentType* type = registry.find(call.typeName);
        if (!type) {
            error = "unknown component type '" + call.typeName + "'";
            return nullptr;
        }
        // Set before the component is found, so the handler can be non-null when the result is
        // null; callers must test the component.
        handler = type->handler(call.method);
        if (!handler) {
            error = "'" + call.typeName + "' has no handler '" + call.method + "'";
            return nullptr;
        }
        for (Component* c : target->getComponents<Component>()) {
            // Exact type match: a component of a class derived from the named one is passed over.
            if (std::type_index(typeid(*c)) == type->typeIndex())
                return c;
        }
        error = "'" + target->path() + "' has no " + call.typeName;
        return nullptr;
    }
    for (Component* c : target->getComponents<Component>()) {
        const ComponentType* type = typeOf(registry, *c);
        // The first match in component order wins, and the assignment hands its handler to the
        // caller. Components whose type is not registered are skipped.
        if (type && (handler = type->handler(call.method)))
            return c;
    }
    handler = nullptr;
    return nullptr;
}

}  // namespace

bool PersistentCall::invoke(std::optional<std::string_view> eventArg, std::string& error) const {
    const HandlerFn* handler = nullptr;
    std::string resolveError;
    Component* c = resolve(*this, handler, resolveError);
    // An authored argument wins even when it is empty text, since hasArg decides and not the
    // content of arg. With neither an argument nor an event value the handler gets an empty view.
    std::string_view text = hasArg ? std::string_view(arg) : eventArg.value_or(std::string_view());
    if (c)
        return (*handler)(*c, text, error);
    // Tried after the components, so a component with its own SetActive handler takes the call.
    // The empty reason also guarantees that target is not null below.
    if (resolveError.empty() && method == kSetActive) {
        bool active = false;
        if (!parseHandlerArg(text, active, error))
            return false;
        target->setActive(active);
        return true;
    }
    error = resolveError.empty()
                ? "'" + target->path() + "' has no component with a handler '" + method + "'"
                : resolveError;
    return false;
}

std::string PersistentCall::resolvedTypeName() const {
    // An authored type is returned unchecked, even if the target has no such component. A call
    // that would fall back to switching the object gives an empty name.
    if (!typeName.empty())
        return typeName;
    const HandlerFn* handler = nullptr;
    std::string error;
    Component* c = resolve(*this, handler, error);
    if (!c)
        return {};
    const ComponentType* type = typeOf(c->world().registry(), *c);
    return type ? type->name() : std::string();
}

// With no type a call reads like "Canvas/Panel.SetActive('false')"; the quotes appear only for an
// authored argument.
std::string PersistentCall::describe() const {
    std::string out = target ? target->path() : std::string("<none>");
    if (!typeName.empty())
        out += ":" + typeName;
    out += "." + method + "(";
    if (hasArg)
        out += "'" + arg + "'";
    return out + ")";
}

// The code relies on ctx.fail() not returning: type, for one, is dereferenced right after its null
// check. Each push adds the key being read to the context and needs its pop before the next
// sibling key.
void FieldCodec<PersistentCall>::read(PersistentCall& v, const Json& j, ReadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected a call {\"target\", \"method\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
            ctx.push(it.key());
            ctx.fail("unknown key '" + it.key() + "' in a call");
        }
    }
    PersistentCall out;
    if (!j.contains("target"))
        ctx.fail("a call needs a \"target\"");
    ctx.push("target");
    Object* target = requireObject(ctx, j["target"]);
    auto path = j["target"].get<std::string>();
    // The last colon splits off the type: "Canvas/Shop:manegerSkins" gives "manegerSkins". Paths
    // starting with '@' are left whole. A colon found means the text is not empty, so path[0] is
    // valid.
    if (auto colon = path.rfind(':'); colon != std::string::npos && path[0] != '@') {
        out.typeName = path.substr(colon + 1);
        if (out.typeName.empty())
            ctx.fail("empty component type after ':'");
    }
    ctx.pop();
    out.target = target;

    ctx.push("method");
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
        ctx.fail("a call needs a \"method\" name");
    out.method = j["method"].get<std::string>();
    // The registry comes from the world, so without one the names are stored unchecked and a wrong
    // one shows up in invoke().
    if (ctx.world) {
        const ComponentRegistry& registry = ctx.world->registry();
        if (!out.typeName.empty()) {
            const ComponentType* type = registry.find(out.typeName);
            if (!type)
                ctx.fail("unknown component type '" + out.typeName + "'");
            if (!type->handler(out.method))
                ctx.fail("'" + out.typeName + "' has no handler '" + out.method + "'");
        } else if (out.method != kSetActive) {
            // Only asks whether some registered type has the handler; whether the target carries
            // such a component is left to invoke(), as components may change after reading.
            bool known = false;
            for (const ComponentType* type : registry.all())
                known = known || type->handler(out.method) != nullptr;
            if (!known)
                ctx.fail("no component type has a handler '" + out.method + "'");
        }
    }
    ctx.pop();

    if (j.contains("arg")) {
        const Json& a = j["arg"];
        ctx.push("arg");
        // Every accepted form is stored as text: true becomes "true" and 25 becomes "25". Null,
        // arrays and objects are refused.
        if (a.is_string())
            out.arg = a.get<std::string>();
        else if (a.is_boolean())
            out.arg = a.get<bool>() ? "true" : "false";
        else if (a.is_number())
            out.arg = a.dump();
        else
            ctx.fail("expected a text, a number or true/false");
        ctx.pop();
        out.hasArg = true;
    }
    // Assigned only once everything has passed, so a failed read leaves v as it was.
    v = std::move(out);
}

// The argument is written as text even if it was authored as a number or a boolean; reading it
// back gives the same stored text.
Json FieldCodec<PersistentCall>::write(const PersistentCall& v) {
    Json out = Json::object();
    if (Object* t = v.target.get())
        out["target"] = v.typeName.empty() ? t->path() : t->path() + ":" + v.typeName;
    else
        out["target"] = nullptr;
    out["method"] = v.method;
    if (v.hasArg)
        out["arg"] = v.arg;
    return out;
}

void FieldCodec<PersistentCall>::copy(PersistentCall& d, const PersistentCall& s,
                                      const RemapTable& r) {
    // The reference goes through its own codec with the remap table; the remaining fields are
    // plain text and a flag that need no remapping.
    FieldCodec<Ref<Object>>::copy(d.target, s.target, r);
    d.typeName = s.typeName;
    d.method = s.method;
    d.arg = s.arg;
    d.hasArg = s.hasArg;
}

}  // namespace sl

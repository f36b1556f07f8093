// State and object reports.
#include "app/state_report.h"

#include "engine/core/component_registry.h"

namespace sl::app {

// Both functions copy current values from the world into a new JSON object, which ScriptRunner
// prints on one line. The game's hook runs last, on an object that already holds the engine's
// keys. Object reports keep world pose and local scale side by side.
nlohmann::json stateReport(Runtime& rt) {
    World& w = rt.world();
    nlohmann::json s;
    s["frame"] = w.time().frameCount;
    s["scene"] = w.activeScene();
    s["timeScale"] = w.timeScale();
    if (rt.hooks().addState)
        rt.hooks().addState(s);
    return s;
}

nlohmann::json objectReport(const Object& o) {
    nlohmann::json j;
    j["path"] = o.path();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = FieldCodec<Vec3>::write(o.transform().position());
    j["rotation"] = FieldCodec<Quat>::write(o.transform().rotation());
    j["localScale"] = FieldCodec<Vec3>::write(o.transform().localScale());
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = std::string(c->typeName());
        cj["enabled"] = c->enabled();
        // A component without a registered type still gets an empty object, so "fields" is present
        // for every component.
        cj["fields"] = c->type() ? c->type()->writeFields(c.get()) : nlohmann::json::object();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    // Children are listed by name only; a script asks for each one by its own path.
    for (const auto& ch : o.children())
        children.push_back(ch->name());
    j["children"] = std::move(children);
    return j;
}

}  // namespace sl::app

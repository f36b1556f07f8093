// Loads scenes and templates from JSON files into detached objects, through the
// component registry. A file is taken whole or refused with the file, the JSON
// path and the reason; a refused file leaves nothing behind.
//
// Object entries:  {"name", "tag", "layer" (number or name), "active", "static",
//                   "position", "rotation" (Euler degrees), "scale",
//                   "components": [{"type": "Name", "enabled": bool, <fields>}],
//                   "children": [<entries>]}
// Template instances: {"template": "templates/x.json", <entry keys to override>,
//                   "overrides": {"Child/Path:Type": {<fields>}, "Child/Path": {<entry keys>}}}
// References: scene paths "Root/Child" ("Root/Child:Type" for a component of a
// base type), "." for a template's own root, "@templates/x.json" for a template.
//
// Children built on demand (scene files only): {"name", ...,
// "deferredChildren": [<entries>]} gives the object a DeferredChildren
// component, which builds those entries as its last children when asked
// (engine/core/deferred_children.h). Their references are scene paths resolved
// in the running scene then; nothing outside them may name an object inside
// them, and they do not nest. Each build of them has the limits of a load of
// its own (below). The first load of a file's text builds each such part once
// on trial and throws it away, so a fault in one is refused with the file like
// any other; later loads of the same text build only the scene's own objects.
//
// A level change loads the same scene file again: its text is read every time
// and its parse is kept and reused while the text is the same.
//
// Limits (bad content otherwise, refused like any other): JSON nesting as in
// json_text.h, objects nested at most kMaxObjectDepth deep counting those of
// templates, and at most kMaxObjectsPerLoad objects made by one load, template
// copies included, so templates that each use the next twice cannot grow
// without bound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/project.h"
#include "engine/core/scene_source.h"

namespace sl {

class Object;
class World;
struct TemplateAsset;
struct ContentLoadState;
struct ParsedScene;
struct ParsedScenes;
class DeferredScenePart;

inline constexpr int kMaxObjectDepth = 100;
inline constexpr size_t kMaxObjectsPerLoad = 100000;

class ContentLoader : public SceneSource {
public:
    explicit ContentLoader(Project project);

    const Project& project() const { return *project_; }
    int sceneCount() const override { return static_cast<int>(project_->scenes.size()); }
    [[nodiscard]] bool buildScene(int index, World& world,
                                  std::vector<std::unique_ptr<Object>>& roots,
                                  std::string& error) override;
    /// Builds the roots of a scene file given by its path under the assets root.
    [[nodiscard]] bool buildSceneFile(const std::string& file, World& world,
                                      std::vector<std::unique_ptr<Object>>& roots,
                                      std::string& error);
    /// A template by its path under the assets root, loaded on first use and
    /// kept by the world for the whole run. Null with a message on failure.
    Object* loadTemplate(World& world, const std::string& file, std::string& error);

private:
    friend class FileBuilder;
    friend class DeferredScenePart;
    /// A loader over the same project and kept parses (the deferred parts of
    /// a scene build through one, so they need not outlive their loader).
    ContentLoader(std::shared_ptr<const Project> project, std::shared_ptr<ParsedScenes> parsed)
        : project_(std::move(project)), parsed_(std::move(parsed)) {}
    /// The parse of a scene file, kept while its text stays the same. Throws
    /// ContentError as parseFile does.
    ParsedScene& parsedScene(const std::string& file);
    const TemplateAsset& templateFor(World& world, const std::string& file,
                                     ContentLoadState& state);

    std::shared_ptr<const Project> project_;
    /// Scene files parsed before (shared by copies of the loader).
    std::shared_ptr<ParsedScenes> parsed_;
};

}  // namespace sl

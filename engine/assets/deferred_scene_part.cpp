// Building a scene's deferred children.
#include "engine/assets/deferred_scene_part.h"

#include "engine/assets/file_builder.h"

namespace sl {

// Builds the deferred entries through a temporary loader over the shared project and kept parses.
// The load state is new on each call, so the object budget and the template chain start empty. A
// ContentError becomes false with a message, and `children` is left empty.
bool DeferredScenePart::build(Object& parent,
                              const std::vector<std::unique_ptr<Object>>& sceneRoots,
                              std::vector<std::unique_ptr<Object>>& children,
                              std::string& error) const {
    ContentLoader loader(project_, parsed_);
    ContentLoadState state;
    try {
        FileBuilder b(loader, parent.world(), file_, state, doc_);
        try {
            children = b.buildDeferred(entries_, path_, parent, sceneRoots);
        } catch (ContentError& e) {
            if (e.file.empty())
                e.file = file_;
            throw;
        }
        return true;
    } catch (const ContentError& e) {
        children.clear();
        error = e.message();
        return false;
    }
}

}  // namespace sl

// Where the world gets its scenes from: the build list maps build indices to
// scene content. The asset loader implements it; tests may provide their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sl {

class Object;
class World;

class SceneSource {
public:
    virtual ~SceneSource() = default;

    /// Number of scenes in the build list.
    virtual int sceneCount() const = 0;
    /// Builds the root objects of scene `index`, detached from the world
    /// (World::createDetached). On failure returns false with a message naming
    /// the file and place, and must leave nothing behind.
    [[nodiscard]] virtual bool buildScene(int index, World& world,
                                          std::vector<std::unique_ptr<Object>>& roots,
                                          std::string& error) = 0;
};

}  // namespace sl

// Children that a scene file holds for an object but that are built only when
// asked for: a large part of a scene of which a run uses little at a time
// (the many levels of a level scene, one of them played) costs a load nothing
// until it is needed, and its teardown nothing if it never was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sl {

/// How a deferred part is built; supplied by the scene source that read it.
class DeferredPart {
public:
    virtual ~DeferredPart() = default;
    /// Builds the children of `parent`, detached, as the file writes them.
    /// Paths in their fields name objects among `sceneRoots` and the new
    /// children (as children of `parent`, after its own). On a fault returns
    /// false with a message (file, JSON path, reason) and leaves `children`
    /// empty.
    [[nodiscard]] virtual bool build(Object& parent,
                                     const std::vector<std::unique_ptr<Object>>& sceneRoots,
                                     std::vector<std::unique_ptr<Object>>& children,
                                     std::string& error) const = 0;
};

/// On an object whose file holds children to build on demand; the content
/// loader adds it. `build` makes them once, as the last children of the
/// object, with the lifecycle of a child added then: built while the object is
/// inactive, they come up with it. A copy of the object (World::instantiate)
/// carries what was built, never the part still unbuilt.
class DeferredChildren : public Component {
public:
    DeferredChildren() = default;
    explicit DeferredChildren(std::shared_ptr<const DeferredPart> part) : part_(std::move(part)) {}

    /// True once the children were built (or when there were none to build).
    bool built() const { return !part_; }
    /// Builds the children now, unless built already. False with the message
    /// on a fault: nothing is added, and a later call tries again.
    [[nodiscard]] bool build(std::string* error = nullptr);

    /// Builds the deferred children of `o`, if it has any. True when it has
    /// none or they are in place.
    [[nodiscard]] static bool buildIn(Object& o, std::string* error = nullptr);

    static void describe(TypeBuilder<DeferredChildren>& t);

private:
    std::shared_ptr<const DeferredPart> part_;
};

}  // namespace sl

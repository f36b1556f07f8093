// The live blob shadows of a world, in the order they became live, for the
// drawing backend. Shadows join while live; without the set (tests that do
// not add it) they simply are not drawn.
#pragma once

#include <vector>

#include "engine/core/world_system.h"

namespace sl {

class BlobShadow;
class World;

class BlobShadowSet : public WorldSystem {
public:
    void add(BlobShadow& s);
    void remove(BlobShadow& s);
    const std::vector<BlobShadow*>& shadows() const { return shadows_; }

private:
    std::vector<BlobShadow*> shadows_;
};

/// The world's shadow set, added on first call; shadows already live then join it.
BlobShadowSet& ensureBlobShadowSet(World& world);

}  // namespace sl

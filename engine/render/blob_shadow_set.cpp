// Membership of the shadow set.
#include "engine/render/blob_shadow_set.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"

namespace sl {

// Holds plain pointers to shadows without owning them, each at most once, so adding a shadow again
// changes nothing.
void BlobShadowSet::add(BlobShadow& s) {
    if (std::find(shadows_.begin(), shadows_.end(), &s) == shadows_.end())
        shadows_.push_back(&s);
}

void BlobShadowSet::remove(BlobShadow& s) {
    std::erase(shadows_, &s);
}

BlobShadowSet& ensureBlobShadowSet(World& world) {
    if (auto* set = world.system<BlobShadowSet>())
        return *set;
    auto& set = world.addSystem<BlobShadowSet>();
    // Shadows enabled before the set existed found nothing to join, so they are collected here.
    for (BlobShadow* s : world.findObjectsOfType<BlobShadow>())
        set.add(*s);
    return set;
}

}  // namespace sl

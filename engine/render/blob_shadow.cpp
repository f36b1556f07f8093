// Blob shadow placement and membership of the world's shadow set.
#include "engine/render/blob_shadow.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow_set.h"

namespace sl {

Vec3 BlobShadow::groundPoint() const {
    return transform().position() + offset;
}

void BlobShadow::onEnable() {
    if (auto* set = world().system<BlobShadowSet>())
        set->add(*this);
}

void BlobShadow::onDisable() {
    if (auto* set = world().system<BlobShadowSet>())
        set->remove(*this);
}

}  // namespace sl

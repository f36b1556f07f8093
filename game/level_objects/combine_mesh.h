// Merges the static pieces under one object into a single mesh drawn by that
// object, so a wall run or a floor is one draw. The pieces' objects are
// switched off afterwards, colliders and all: combine pieces that only draw,
// and keep colliders on objects of their own.
#pragma once

#include "engine/core/component.h"

namespace sl::game {

class CombineMesh : public Component {
public:
    static void describe(TypeBuilder<CombineMesh>&) {}

protected:
    /// The mesh filters of this object and its active descendants, in scene
    /// order, become one sub-mesh of this object's mesh, placed where each
    /// piece was whatever this object's own pose; the pieces stay off.
    void onStart() override;
};

}  // namespace sl::game

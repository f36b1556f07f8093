// A level's registry of enemy placement points, one drawn at random on demand.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl::game {

class EnnemiePos : public Component {
public:
    std::vector<Ref<Transform>> ennemiePos;

    /// The registry of the loaded scene; null when there is none.
    static inline Ref<EnnemiePos> _instance;

    /// One point, drawn uniformly; null for an empty list.
    Transform* RetutnPos();

    static void describe(TypeBuilder<EnnemiePos>& t);

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sl::game

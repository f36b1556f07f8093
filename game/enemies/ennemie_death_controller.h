// Puts a tinted corpse from the level's pool where a killed enemy stood, with
// the hat and glasses the enemy wore, and removes it 2 seconds later.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "game/enemies/ennemy_death.h"

namespace sl::game {

class EnnemieDeathController : public Component {
public:
    /// The corpse pool, in order of use; one record per enemy that can die.
    std::vector<EnnemyDeath> ennemyDeaths;
    /// Object names handed over by the last enemy switched off; emptied once
    /// a corpse has used them.
    std::string hat;
    std::string glasses;

    /// The controller of the loaded scene; null when there is none.
    static inline Ref<EnnemieDeathController> _instance;

    /// Called by the killer with the victim's colour and transform, just
    /// before it switches the victim off. Nothing happens once the pool is
    /// used up or without a transform.
    void ActivateEnnemie(Color m, Transform* t);
    void GetSskins(const std::string& h, const std::string& g);

    static void describe(TypeBuilder<EnnemieDeathController>& t);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    Routine RemoveCorpse(Ref<Object> corpse);
};

}  // namespace sl::game

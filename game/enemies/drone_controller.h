// Stops a drone when the level is won or lost.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sl::game {

class EnnemiePatrol;
class FieldOfView;

class DroneController : public Component {
public:
    Ref<EnnemiePatrol> ennemiePatrol;
    Ref<FieldOfView> view;

    void GameLoose();
    void GameWin();

    static void describe(TypeBuilder<DroneController>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void stopDrone();
};

}  // namespace sl::game

// The bus's diagnostics; the events themselves are inline statics.
#include "game/common/event_controller.h"

namespace sl::game {

std::size_t EventController::handlerCount() {
    return gameStart.count() + sendPath.count() + canKill.count() + startKillEvent.count() +
           ennemieDown.count() + sendSettingData.count() + levelBonuseFinished.count() +
           gameWin.count() + gameLoose.count() + isBonuceLevel.count() + useSkin.count() +
           removeSkin.count() + setPlayer.count() + switchKin.count() + teleportCollision.count() +
           enterTeleport.count() + leftTeleport.count() + deathWithLaser.count() +
           deathWithSpike.count() + cardRequired.count() + hasACard.count() +
           videoRewarded.count() + chnageButtonRewardRequest.count() + onchangeItems.count() +
           getSkinstart.count() + getSpecialPackage.count();
}

}  // namespace sl::game

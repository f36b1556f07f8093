// The loss panel's pictures.
#include "game/player/player_death.h"

namespace sl::game {

void PlayerDeath::onEnable() {
    if (!deathsprites.empty())
        startRoutine(Play());
}

Routine PlayerDeath::Play() {
    for (;;) {
        for (const AssetRef<Sprite>& picture : deathsprites) {
            if (Image* image = img.get())
                image->sprite = picture;
            // Waits never end inside the frame they start in, so even a time
            // of 0 moves on one picture per frame.
            co_await WaitRealSeconds{time};
        }
    }
}

}  // namespace sl::game

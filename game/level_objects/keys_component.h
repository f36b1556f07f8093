// The chapter key display: one key slot per level of the current five-level
// chapter, the slots of the levels already played full and this level's slot
// filling up. It runs on real time, so it animates on a paused screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace sl::game {

class GameControl;

class KeysComponent : public Component {
public:
    /// The level's game controller (its bonus flag and level index); the
    /// scene's when unset.
    Ref<GameControl> gameControl;
    /// The current level's place in its chapter: level index modulo 5.
    std::int32_t ActiveKey = 0;
    /// One picture per key slot, in order.
    std::vector<Ref<Image>> AmountImage;
    /// The sound of a new key.
    Ref<AudioSource> audio;

    static void describe(TypeBuilder<KeysComponent>& t);

protected:
    void onEnable() override;

private:
    /// 0.1 s, then this level's slot appears and fills over 0.4 s (real time).
    Routine FillKey(std::size_t slot);
    Image* slotImage(std::size_t slot) const;
};

}  // namespace sl::game

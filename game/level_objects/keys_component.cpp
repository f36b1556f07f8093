// The key display's slots.
#include "game/level_objects/keys_component.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/game_control.h"

namespace sl::game {

namespace {

// Shows how far the player is in a chapter. Enabling reads the level from the game controller,
// sets every slot to full or to hidden and empty, and then starts FillKey for the current level's
// slot. On a bonus level the display switches its own object off instead.
constexpr int kChapterLength = 5;
// Twenty steps of 0.05 take an empty slot to full, and twenty waits of 0.02 s make up the 0.4 s.
constexpr float kFillStep = 0.05f;
constexpr float kFillWait = 0.02f;
constexpr int kFillSteps = 10000;

}  // namespace

void KeysComponent::describe(TypeBuilder<KeysComponent>& t) {
    t.field("gameControl", &KeysComponent::gameControl)
        .field("ActiveKey", &KeysComponent::ActiveKey)
        .field("AmountImage", &KeysComponent::AmountImage)
        .field("audio", &KeysComponent::audio);
}

Image* KeysComponent::slotImage(std::size_t slot) const {
    return slot < AmountImage.size() ? AmountImage[slot].get() : nullptr;
}

void KeysComponent::onEnable() {
    GameControl* control = gameControl.get();
    if (!control)
        control = world().findObjectOfType<GameControl>(true);
    if (control && control->LevelBonuse) {
        object().setActive(false);
        return;
    }
    // Without a controller the level counts as 0, which hides all slots and fills none.
    const std::int32_t level = control ? control->LevelIndex : 0;
    ActiveKey = level % kChapterLength;
    logLine(std::to_string(ActiveKey));
    for (std::size_t i = 0; i < AmountImage.size(); ++i) {
        Image* image = slotImage(i);
        if (!image)
            continue;
        // Level 8 gives ActiveKey 3: slots 0 and 1 are full and slot 2 is left to FillKey. The
        // signed cast matters for key 0, where an unsigned comparison would turn -1 into a huge
        // number and show every slot.
        const bool played = static_cast<std::int64_t>(i) < ActiveKey - 1;
        image->object().setActive(played);
        // The slot that fills starts empty, also when the display is shown again.
        image->setFillAmount(played ? 1.0f : 0.0f);
    }
    // Key 0 is the chapter's last level: nothing fills. A level past the
    // authored slots fills nothing either.
    if (ActiveKey > 0 && slotImage(static_cast<std::size_t>(ActiveKey - 1)))
        startRoutine(FillKey(static_cast<std::size_t>(ActiveKey - 1)));
}

Routine KeysComponent::FillKey(std::size_t slot) {
    co_await WaitRealSeconds{0.1f};
    Image* image = slotImage(slot);
    if (!image)
        co_return;
    image->object().setActive(true);
    if (AudioSource* sound = audio.get())
        sound->play();
    for (int step = 0; step < kFillSteps; ++step) {
        co_await WaitRealSeconds{kFillWait};
        // Fetched again after the wait, because the image may have gone while the routine was
        // suspended.
        image = slotImage(slot);
        if (!image)
            co_return;
        image->setFillAmount(image->fillAmount() + kFillStep);
    }
}

}  // namespace sl::game

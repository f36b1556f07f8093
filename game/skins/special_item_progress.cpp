// The special package progress bar.
#include "game/skins/special_item_progress.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"
#include "game/skins/bg_special_controller.h"
#include "game/skins/skin_icon.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

// Gives the next locked package one step of progress whenever the bar is enabled, then animates
// that step. `choose` picks the package, `step` changes its record, and the profile is saved
// before `FillBar` starts, so the animation only shows what is already stored. `skin` and `Topen`
// are static, which lets other screens read the package and whether its offer is pending.
// `OpenBgprogress` later uses `Topen` and `itemShown_` to decide where the continue button leads.
void SpecialItemProgress::describe(TypeBuilder<SpecialItemProgress>& t) {
    t.field("Skin", &SpecialItemProgress::Skin)
        .field("IconItem", &SpecialItemProgress::IconItem)
        .field("BarItem", &SpecialItemProgress::BarItem)
        .field("Bgprogress", &SpecialItemProgress::Bgprogress)
        .field("gameControl", &SpecialItemProgress::gameControl)
        .field("BonusePanel", &SpecialItemProgress::BonusePanel)
        .field("ProgressItem", &SpecialItemProgress::ProgressItem)
        .field("Hint", &SpecialItemProgress::Hint)
        .handler("OpenBgprogress", &SpecialItemProgress::OpenBgprogress);
}

// The marked package is looked for first, so that one already begun is finished before another
// starts. The result points into `allSkins` and stays valid only while that list is not rebuilt.
sl::game::Skin* SpecialItemProgress::choose(Skins& skins) {
    auto lockedPackage = [](const sl::game::Skin& s) {
        return !s.toWatch && s.type == SkinType::special && s.state == SkinState::Lock;
    };
    for (sl::game::Skin& s : skins.allSkins) {
        if (s.inProgress && lockedPackage(s))
            return &s;
    }
    for (sl::game::Skin& s : skins.allSkins) {
        if (!s.inProgress && lockedPackage(s)) {
            // The mark makes the next opening return to this same package.
            s.inProgress = true;
            return &s;
        }
    }
    return nullptr;
}

bool SpecialItemProgress::step(sl::game::Skin& package, Step& out) {
    if (package.nbWatch < 6 || package.nbWatch > 9)
        return false;
    // Uses the count before it goes down: 9 starts at 0, 8 at 0.25, 7 at 0.5 and 6 at 0.75, which
    // the last quarter fills to 1.
    out.from = 0.25f * static_cast<float>(9 - package.nbWatch);
    out.by = 0.25f;
    package.nbWatch -= 1;
    // Clearing the mark and leaving `Lock` takes the package out of `choose`, so the next opening
    // moves on to another one.
    if (package.nbWatch == 5) {
        package.inProgress = false;
        package.state = SkinState::none;
        package.toWatch = true;
    }
    return true;
}

void SpecialItemProgress::onEnable() {
    // Static, so the value from an earlier win would otherwise still be there.
    Topen = false;
    skin.reset();
    itemShown_ = false;
    Skins* catalogue = Skin.get();
    skin = SkinHandle(Skin.asset, catalogue ? choose(*catalogue) : nullptr);
    sl::game::Skin* package = skin.get();
    if (!package) {
        object().setActive(false);
        return;
    }
    showSprite(IconItem.get(), package->icon);
    showSprite(BarItem.get(), package->icon);
    Step s;
    // A count outside 6 to 9 leaves the icons set, but nothing is filled, saved or animated.
    if (!step(*package, s))
        return;
    if (package->nbWatch == 5)
        Topen = true;
    // `step` has already lowered the count, so the hint tells what remains after this win.
    showText(Hint, package->nbWatch == 5 ? std::string("Unlocked!")
                                         : skinrules::winsToUnlockText(*package));
    if (Image* bar = BarItem.get())
        bar->setFillAmount(s.from);
    if (Singleton* profile = Singleton::_instance.get())
        profile->save();
    startRoutine(FillBar(s.by));
}

Routine SpecialItemProgress::FillBar(float amount) {
    for (int i = 0; i < 100; ++i) {
        // A quarter grows by 0.0025 a step, over about a second. The image is looked up again
        // after each wait because it may be gone by then.
        if (Image* bar = BarItem.get())
            bar->setFillAmount(bar->fillAmount() + amount / 100);
        co_await WaitRealSeconds{0.01f};
    }
}

void SpecialItemProgress::OpenBgprogress() {
    // A pending offer comes before the item screen and the scene change. `Topen` stays set until
    // the bar is next enabled.
    if (Topen) {
        setActiveIfAlive(BonusePanel, false);
        if (BGSpecialController* offer = Bgprogress.get())
            offer->object().setActive(true);
        return;
    }
    // `itemShown_` makes a second continue fall through to the scene change, as does an unset item
    // screen.
    if (Object* item = ProgressItem.get(); item && !itemShown_) {
        // The item screen takes the win panel's place, as the offer does.
        itemShown_ = true;
        setActiveIfAlive(BonusePanel, false);
        item->setActive(true);
        return;
    }
    if (GameControl* control = gameControl.get())
        control->LoadScene();
    else
        logLine("SpecialItemProgress: no game controller to move on with");
}

}  // namespace sl::game

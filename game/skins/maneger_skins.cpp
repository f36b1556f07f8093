// The shop screen: lists, tabs, coin counter and the ways out.
#include "game/skins/maneger_skins.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_rect.h"
#include "game/common/coin_count.h"
#include "game/common/object_helpers.h"
#include "game/common/seams.h"
#include "game/level/level_manager.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_rules.h"
#include "game/skins/skin_start.h"

namespace sl::game {

// Fills the shop's card lists, marks the chosen tab and animates the coin text. listSkin and
// listBuy restyle their tabs by object name and then call rebuild, which replaces the container's
// cards with copies for the matching catalogue records and has layout place them. While the screen
// is enabled, the onchangeItems event reaches setupC, which runs SetupCoin as a routine; counter_
// holds its id so that a newer change can replace it.
void manegerSkins::describe(TypeBuilder<manegerSkins>& t) {
    t.field("skins", &manegerSkins::skins)
        .field("player", &manegerSkins::player)
        .field("skinPrefab", &manegerSkins::skinPrefab)
        .field("parent", &manegerSkins::parent)
        .field("parentBuy", &manegerSkins::parentBuy)
        .field("buttons", &manegerSkins::buttons)
        .field("buttonsBuy", &manegerSkins::buttonsBuy)
        .field("CoinsText", &manegerSkins::CoinsText)
        .field("bar", &manegerSkins::bar)
        .field("EndSkinScene", &manegerSkins::EndSkinScene)
        .field("imageModels", &manegerSkins::imageModels)
        .field("audio", &manegerSkins::audio)
        .field("rows", &manegerSkins::rows)
        .field("cellSize", &manegerSkins::cellSize)
        .field("spacing", &manegerSkins::spacing)
        .handler("InitCoins", &manegerSkins::InitCoins)
        .handler("listSkin", &manegerSkins::listSkin)
        .handler("listBuy", &manegerSkins::listBuy)
        .handler("skinStart", &manegerSkins::skinStart)
        .handler("buyStart", &manegerSkins::buyStart)
        .handler("skinEnd", &manegerSkins::skinEnd)
        .handler("buyEnd", &manegerSkins::buyEnd)
        .handler("posWatch", &manegerSkins::posWatch)
        .handler("LoadScene", &manegerSkins::LoadScene)
        .handler("LoadPlayScene", &manegerSkins::LoadPlayScene);
}

// The text is filled before the event is joined because SetupCoin later reads its starting number
// from that text.
void manegerSkins::onEnable() {
    InitCoins();
    EventController::onchangeItems.join(*this, &manegerSkins::setupC);
    listSkin("wap");
}

void manegerSkins::onDisable() {
    EventController::onchangeItems.leave(*this, &manegerSkins::setupC);
    // Forgets the routine's id, so the first setupC after the next enable does not try to stop a
    // counter from the earlier showing.
    counter_ = 0;
}

void manegerSkins::InitCoins() {
    if (Singleton* profile = Singleton::_instance.get())
        showText(CoinsText, std::to_string(profile->coins));
}

void manegerSkins::listSkin(std::string type) {
    // Done before the rebuild, whose layout step reads the scroll position and applies it to the
    // new length.
    if (Scrollbar* b = bar.get())
        b->setValue(0);
    // Tabs are recognised by object name: kind "hat" selects the button named "hatButton".
    // Renaming a button object breaks this.
    const std::string selected = type + "Button";
    for (const Ref<Button>& button : buttons) {
        Button* b = button.get();
        if (!b)
            continue;
        const std::string& name = b->object().name();
        // The picture entry is looked up by the full button name, so its type must read
        // "hatButton", not "hat".
        const auto model = std::find_if(imageModels.begin(), imageModels.end(),
                                        [&](const ImageModel& m) { return m.type == name; });
        if (model == imageModels.end()) {
            logLine("manegerSkins: no tab pictures for '" + name + "'");
            continue;
        }
        if (Image* image = b->object().getComponent<Image>())
            image->sprite = name == selected ? model->enableImage : model->DisableImage;
    }
    rebuild(parent.get(), type);
}

// These tabs have no picture pairs: the chosen one is tinted half grey and the others are reset to
// white.
void manegerSkins::listBuy(std::string type) {
    const std::string selected = type + "Button";
    for (const Ref<Button>& button : buttonsBuy) {
        Button* b = button.get();
        if (!b)
            continue;
        if (Image* image = b->object().getComponent<Image>())
            image->color =
                b->object().name() == selected ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
    }
    rebuild(parentBuy.get(), type);
}

// The old cards are retired before the catalogue and template are checked, so when either is
// missing the list ends up empty rather than showing the previous kind.
void manegerSkins::rebuild(Transform* container, const std::string& type) {
    if (!container)
        return;
    // The old cards go at the end of the frame; switched off and unnamed now,
    // they stop hearing the cards' broadcast at once and no path finds them.
    for (const auto& child : container->object().children()) {
        // A second rebuild within the same frame still finds the cards retired by the first; they
        // need no further work.
        if (child->destroyQueued())
            continue;
        child->setActive(false);
        child->setName("");
        world().destroy(*child);
    }
    Skins* catalogue = skins.get();
    Object* prefab = skinPrefab.get();
    if (!catalogue || !prefab) {
        logLine("manegerSkins: no catalogue or card template");
        return;
    }
    for (Skin& record : catalogue->allSkins) {
        // Kinds are compared as text, so a type that no record has gives an empty list without a
        // log line.
        if (skinrules::typeName(record.type) != type)
            continue;
        Object& card = world().instantiate(*prefab, container);
        // Named after its item, so that scripts can reach one card by path.
        std::string name = record.name;
        // A slash would read as a path separator, so an item called "A/B" gets a card named "A+B".
        std::replace(name.begin(), name.end(), '/', '+');
        card.setName(name);
        if (SkinStart* start = card.getComponent<SkinStart>())
            start->setSkin(&record);
    }
    layout(*container);
}

// Fills each column from top to bottom before starting the next. With the default 2 rows, 150 by
// 200 cells and gaps of 12, the card with index 3 lands in column 1, row 1, at x = 12 + 162 = 174
// and y = -(12 + 212) = -224.
void manegerSkins::layout(Transform& container) {
    // At least 1, because the value divides below and rows can be set from outside.
    const int perColumn = std::max(rows, 1);
    int i = 0;
    for (const auto& child : container.object().children()) {
        // Retired cards remain children until the frame ends; counting them would push the new
        // cards out of the first cells.
        if (child->destroyQueued())
            continue;
        UiRect* r = child->getComponent<UiRect>();
        if (!r)
            continue;
        const int col = i / perColumn;
        const int row = i % perColumn;
        // Anchors and pivot all sit at the container's top left corner, which is why x grows to
        // the right and y goes negative downwards.
        r->setAnchors({0, 1}, {0, 1});
        r->pivot = {0, 1};
        r->sizeDelta = cellSize;
        r->anchoredPosition = {spacing.x + col * (cellSize.x + spacing.x),
                               -(spacing.y + row * (cellSize.y + spacing.y))};
        ++i;
    }
    if (UiRect* content = container.object().getComponent<UiRect>()) {
        // Division rounded up: 5 cards in 2 rows need (5 + 1) / 2 = 3 columns, giving a width of
        // 12 + 3 * 162 = 498. With no cards the width is a single gap.
        const int cols = (i + perColumn - 1) / perColumn;
        content->sizeDelta.x = spacing.x + cols * (cellSize.x + spacing.x);
    }
    // The list's bar follows the new length of the list.
    if (ScrollRect* view = container.object().getComponentInParent<ScrollRect>())
        view->setNormalizedPosition(view->normalizedPosition());
}

void manegerSkins::skinStart() {
    listSkin("wap");
}

void manegerSkins::buyStart() {
    listBuy("wap");
}

void manegerSkins::skinEnd() {
    setActiveIfAlive(player, false);
}

void manegerSkins::setupC() {
    // One counter at a time: a save while one runs starts over from the text
    // shown, so two never write the text in turn.
    if (counter_ != 0)
        stopRoutine(counter_);
    // The id is kept so that the next change, or the routine's own end, can clear up this counter.
    counter_ = startRoutine(SetupCoin());
}

int manegerSkins::shownCoins(const Text* text) {
    if (!text)
        return 0;
    int value = 0;
    const std::string& s = text->text;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be a number: "120" gives 120, while "120 c", an empty text or a number
    // too large for int gives 0.
    if (ec != std::errc{} || end != s.data() + s.size())
        return 0;
    return value;
}

Routine manegerSkins::SetupCoin() {
    Singleton* profile = Singleton::_instance.get();
    if (!profile)
        co_return;
    // Both ends of the count are fixed before the first wait. A balance saved later is picked up
    // by the restart in setupC, not by this run.
    const std::int32_t target = profile->coins;
    std::int32_t shown = shownCoins(CoinsText.get());
    // Held to the range in 64 bits: a balance at the lower limit has no negation.
    CoinCount count(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                        std::int64_t{shown} - target, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max())),
                    20);
    co_await WaitRealSeconds{0.5f};
    if (AudioSource* sound = audio.get())
        sound->play();
    // A fall from 500 to 300 goes down by a twentieth of 200, so 10 a step. When the balance has
    // grown, say from 100 to 150, the max below lifts the text to at least 150 on the first step
    // taken.
    while (true) {
        co_await WaitRealSeconds{0.04f};
        if (count.finished())
            break;
        // Never below the balance: a remainder that is no multiple of the
        // step ends on the balance, not past it.
        shown = std::max(CoinCount::addSaturated(shown, -count.take()), target);
        showText(CoinsText, std::to_string(shown));
        if (count.outOfSteps())
            break;
    }
    if (AudioSource* sound = audio.get())
        sound->stop();
    // Written whichever way the loop ended, so the text finishes on the exact balance.
    showText(CoinsText, std::to_string(target));
    counter_ = 0;
}

void manegerSkins::LoadScene() {
    // In a level the shop is the skin menu: close it first so the level and
    // the game controller are back before play starts.
    if (LevelManager* manager = LevelManager::_instance.get())
        manager->CloseSkinMenu();
    // Play is started by one route only: the event is raised just when no live PlayStarter is
    // found.
    if (PlayStarter* menu = findLiveImplementer<PlayStarter>(world()))
        menu->startPlay();
    else
        EventController::gameStart.raise(true);
    // Switched off last, after play has been asked for.
    object().setActive(false);
}

void manegerSkins::LoadPlayScene() {
    if (Singleton* profile = Singleton::_instance.get())
        profile->LoadPlayScene();
    else
        logLine("manegerSkins: no profile to go back with");
    // The cover is shown even when there was no profile to go back with.
    setActiveIfAlive(EndSkinScene, true);
}

}  // namespace sl::game

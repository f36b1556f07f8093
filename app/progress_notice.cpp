// The "not being saved" line: a canvas over every other, one text.
#include "app/progress_notice.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace sl::app {

// Builds a root canvas with the text line as its child; only the root is switched on and off. The
// world is kept by reference and must outlive the notice.
ProgressNotice::ProgressNotice(World& world) : world_(world) {
    Object& root = world.createObject("ProgressNotice");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = 32767;  // over the game's panels and adverts
    canvas.raycasts = false;   // the player's taps go through
    root.addComponent<UiRect>();
    Object& line = world.createObject("Line");
    line.transform().setParent(&root.transform(), false);
    UiRect& rect = line.addComponent<UiRect>();
    // Stretches the line along the top edge, 8 below it and 16 narrower than its parent: 800 wide
    // gives 784.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -8};
    rect.sizeDelta = {-16, 32};
    Text& text = line.addComponent<Text>();
    text.text = kText;
    text.fontSize = 22;
    text.alignment = TextAlignment::MiddleCenter;
    text.color = Color{1, 0.35f, 0.3f, 1};
    text.raycastTarget = false;
    world.keepOnLoad(root);
    root.setActive(false);
    root_ = &root;
}

ProgressNotice::~ProgressNotice() {
    // The root may already be gone, and then there is nothing left to destroy.
    if (Object* root = root_.get())
        world_.destroy(*root);
}

void ProgressNotice::update() {
    Object* root = root_.get();
    PlatformServices* platform = platformOf(world_);
    if (!root || !platform)
        return;
    // The line follows the last save both ways, and setActive is called only when the state
    // changes, not each frame.
    const bool show = !platform->progressKept();
    if (root->activeSelf() != show)
        root->setActive(show);
}

}  // namespace sl::app

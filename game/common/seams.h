// Small interfaces through which a subsystem reaches a peer in a layer above
// it without naming the peer: the peer's component implements one, and the
// caller finds it on an object or in the world. Each holds one call the
// lower layer needs, nothing more.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace sl::game {

/// Something that trails a character (the pet): the skin applier hands it the
/// player it dresses.
class Follower {
public:
    virtual void followTarget(Transform* target) = 0;

protected:
    ~Follower() = default;
};

/// The screen that starts play in a level scene (the start screen): the skin
/// menu starts play through it when it is up.
class PlayStarter {
public:
    virtual void startPlay() = 0;

protected:
    ~PlayStarter() = default;
};

/// What the level scene plays, for the layers below the level flow (a corpse
/// drops coins only in a bonus level).
class PlayingLevel {
public:
    /// True once a level is chosen and it is a bonus level.
    virtual bool playingBonusLevel() const = 0;

protected:
    ~PlayingLevel() = default;
};

/// A screen opened from the start screen that the back key closes rather
/// than leaving the game (the lucky wheel): the level's back key asks it
/// while it is up.
class BackClosable {
public:
    /// Closes the screen as its own close button would; true when the key
    /// was taken (also when the screen stays open because it must not be
    /// left now), false to leave the key to the window.
    virtual bool closeOnBack() = 0;

protected:
    ~BackClosable() = default;
};

/// The first live component of the world implementing `I`, in scene order; null
/// when none is.
template <class I>
I* findLiveImplementer(const World& world) {
    for (const auto& root : world.roots()) {
        for (I* found : root->getComponentsInChildren<I>()) {
            if (dynamic_cast<const Component*>(found)->isLive())
                return found;
        }
    }
    return nullptr;
}

}  // namespace sl::game

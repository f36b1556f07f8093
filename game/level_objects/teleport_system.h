// A teleport pad. Standing on it offers the teleport button; tapping it hides
// the player and cuts to this pad's own camera, whose interface browses the
// views of the linked pads (next, back) and brings the player out at the pad
// on view (confirm).
#pragma once

#include "engine/camera/camera_brain.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

class TeleportSystem : public Component {
public:
    /// The interface shown while this pad's view is on (next, back, confirm).
    Ref<Object> TeleportCanvas;
    /// The opened look, shown when the player starts teleporting from here.
    Ref<Object> Open;
    /// Where the player comes out when this pad is confirmed.
    Ref<Transform> TeleportPos;
    /// The arrival effect, shown at the pad the player came out of.
    Ref<Object> Left;
    /// The pad's own virtual camera, live while its view is shown.
    Ref<Object> Camera;
    /// The main camera's brain, whose default blend time the pads change; the
    /// one on the object tagged "MainCamera" when unset.
    Ref<CameraBrain> cameraBrain;
    Ref<TeleportSystem> nextTeleport;
    Ref<TeleportSystem> backTeleport;
    /// A pointer inviting the player to the pad, hidden for good once it is used.
    Ref<Object> Fleshe;
    /// The next and back buttons of `TeleportCanvas`: a pad without that link
    /// does not offer the button.
    Ref<Object> NextButton;
    Ref<Object> BackButton;

    /// `enterTeleport`: every pad hears the start of a teleport.
    void PlayerEnter(Transform* t);
    /// Buttons of the pad's interface.
    void NextTeleport();
    void BackTeleport();
    void PlayerLeft();

    /// Blend time while choosing (cuts) and after coming out.
    static constexpr float kBrowseBlend = 0;
    static constexpr float kWalkBlend = 2;
    /// Seconds after the confirmation before blends come back.
    static constexpr float kBlendBackDelay = 0.2f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(TypeBuilder<TeleportSystem>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// This pad's view and interface on, with only the buttons it can serve.
    void showView();
    void browseTo(TeleportSystem* pad);
    void setBlend(float seconds);
    Routine BlendBack();
};

}  // namespace sl::game

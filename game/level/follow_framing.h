// Frames the follow camera while playing: close enough that a character reads
// (its facing, at the phone's size), pulled back and slid just as far as it
// takes to keep every enemy near the player on screen, and held inside the
// map's walls so the screen shows the level, not what lies beyond it. It
// steers its VirtualCamera's offsets each frame; the camera system and the
// noise channel on the same camera do the rest.
#pragma once

#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace sl::game {

/// Where the camera stands for one frame: the point it looks at, its
/// distance back from it, and how many degrees steeper than the authored
/// pitch it looks down.
struct Framing {
    Vec3 look;
    float distance = 0;
    float tilt = 0;
};

class FollowFraming : public Component {
public:
    /// The follow camera it steers (its `follow` is the player).
    Ref<VirtualCamera> camera;
    /// Degrees below the horizon the camera looks.
    float pitch = 52;
    /// Distance back from the look point with nobody near.
    float nearDistance = 15;
    /// The closest it comes, where the usual distance would leave the map.
    float closestDistance = 12;
    /// Degrees steeper than `pitch` a framing may look down, so the far rows
    /// of the screen stay on the map near the far walls.
    float maxTilt = 12;
    /// The farthest it pulls back to fit enemies in.
    float farDistance = 22;
    /// The look point sits this far ahead (+z) of the player.
    float lookAhead = 3;
    /// Enemies within this distance of the player are kept on screen ...
    float watchRadius = 8;
    /// ... and those up to this much farther too, where the screen can keep
    /// to the map as well, so one walking in is framed before he is near.
    float lookAround = 1;
    /// Half the side of the walled map, centred on the origin.
    float mapHalf = 10;
    /// Share of the screen (each way from the centre) points must stay within;
    /// the top one just below the opaque top bar's edge (0.81), so a head is
    /// seen whole.
    float marginX = 0.9f;
    float marginTop = 0.78f;
    float marginBottom = -0.82f;
    /// Shares of the screen's height the HUD's top bar and the advert band
    /// at the bottom cover; the field a player sees the map in lies between.
    float fieldTop = 90.0f / 960.0f;
    float fieldBottom = 50.0f / 960.0f;
    /// Largest share of the field that may show what lies beyond the walls.
    float maxOffMap = 0.08f;
    /// Share of the screen's height the player stands at the least (48
    /// pixels of a phone's 960), so his facing reads; no framing goes smaller.
    float minCharacterHeight = 0.052f;
    /// Seconds the framing takes to settle on a new one.
    float smoothing = 0.1f;

    /// The framing for a player at `player` with these enemies about, before
    /// smoothing; `aspect` is width / height.
    Framing frame(Vec3 player, const std::vector<Vec3>& enemies, float aspect) const;
    /// Whether `point` (at floor and head height) lands inside the margins.
    bool sees(const Framing& f, Vec3 point, float aspect) const;
    /// The screen height's share a character standing at `at` takes.
    float characterHeight(const Framing& f, Vec3 at) const;
    /// Share of the field whose ray meets no floor inside the walls.
    float offMapShare(const Framing& f, float aspect) const;
    /// The last framing applied.
    const Framing& current() const { return current_; }

    static void describe(TypeBuilder<FollowFraming>& t);

protected:
    void onEnable() override;
    void onLateUpdate() override;

private:
    /// Where the camera of a framing stands and looks, and its lens.
    struct View {
        Vec3 eye, forward, up;
        float tanHalfFov = 0;
    };
    View view(const Framing& f) const;
    /// The look point moved, as little as it can, so the floor fills the view
    /// up to the walls.
    Vec3 keepInMap(const Framing& f, float aspect) const;

    Framing current_;
    bool hasCurrent_ = false;
    /// The framing aimed at, kept relative to the player between framings.
    Vec3 targetOffset_{};
    float targetDistance_ = 0;
    float targetTilt_ = 0;
    float sinceFramed_ = 0;
    std::vector<Vec3> enemies_;
};

}  // namespace sl::game

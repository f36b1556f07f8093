// What the level checker measures while the built-in player plays a level:
// how much of the floor a player must keep off (seen by a live cone, or under
// an armed laser or raised spikes), how much of the play time the enemies
// near the player stand in the field of the screen the main camera draws (the
// screen between the HUD's top bar and the advert band), and how much of it
// the field shows beyond the map's walls.
#pragma once

#include <set>
#include <vector>

#include "engine/math/vec3.h"

namespace sl {
class World;
class Object;
}  // namespace sl

namespace sl::checker {

class PlayMeasures {
public:
    /// Enemies this near the player (units, across the floor) must be in view.
    static constexpr float kNearby = 8.0f;
    /// Game seconds between two looks at the watched floor.
    static constexpr double kWatchEvery = 0.1;

    /// Lays sample points over the open floor of the level under `root`
    /// (walls left out), at the height of the player's feet.
    void begin(World& world, Object& root, Vec3 playerFeet);
    /// One frame of play, `now` seconds after Play, with the enemies that can
    /// still be killed.
    void frame(World& world, Vec3 player, const std::set<const Object*>& alive, double now);

    /// The open floor as it stands: the points a live cone sees, those under
    /// an armed laser or raised spikes (and no cone), and the rest.
    struct Look {
        std::vector<Vec3> seen, armed, clear;
    };
    Look look(World& world, const std::set<const Object*>& alive) const;

    /// Mean share of the open floor to keep off, over the looks taken.
    double watchedShare() const;
    /// Share of the frames in which every live enemy near the player stood
    /// in the field (feet and head), 1 with no frame.
    double framedShare() const;
    /// Share of the frames of the follow view (the blend from the overview
    /// over) in which more than a tenth of the field (the screen between the
    /// HUD's top bar and the advert band) lay beyond the map's walls, 0 with
    /// no such frame.
    double beyondShare() const;
    bool begun() const { return begun_; }

private:
    bool begun_ = false;
    std::vector<Vec3> floor_;
    double nextWatch_ = 0;
    double watchedSum_ = 0;
    int looks_ = 0;
    long frames_ = 0, framed_ = 0, followFrames_ = 0, beyondFrames_ = 0;
    /// SL_LEVELS_FRAMING: each frame an enemy near the player is out of the field,
    /// or more than a tenth of the field lies beyond the walls, is reported.
    bool traceFraming_ = false;
    Vec3 centre_{};
    float floorY_ = 0;
};

/// Whether a screen point (pixels from the bottom left, z the depth) lies in
/// the field of a screen of `width` × `height` pixels, in front of the camera:
/// between the advert band at the bottom and the HUD's top bar.
bool inField(Vec3 screenPoint, int width, int height);

}  // namespace sl::checker

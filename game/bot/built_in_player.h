// The built-in player: plays the game through the inputs a person has (the
// joystick, the kill button, the teleport and interface buttons). It reads
// the scene to plan (walls, floors, enemies with their routes and cones,
// doors, hazards, teleport pads) but never moves an object or sets a field.
//
// Each frame, before the frame runs, it looks at the scene and acts:
//  - on a screen it presses what moves the game on (terms, play, the first-kill
//    message, next level after a win, retry after a loss);
//  - in a level it lays a grid over the map, marks the cells that any cone
//    sees now or within a short look-ahead of its enemy's walk, and walks the
//    shortest safe way to a cell within reach of the nearest enemy (from
//    behind or beside, since the cone is in front). With no safe way it waits
//    where it is safe, and it leaves a cell that is about to be seen.
// A cone is tested where its scan tests: at the player's feet, so a drone's,
// looking down, sees a disc on the floor around the point under it.
// Locked doors are walls until their card's carrier is down; armed lasers and
// spikes are walls. Once a hazard's whole cycle (armed and quiet times) has
// been seen, the search times each of its cells: the player must be on and
// off it within a quiet time, with a margin either side; before that, one that
// has armed is crossed only early in its quiet time. Teleport pads join the
// cells of their network (every pad next or back reaches, at the nearest
// cell clear of walls to the pad and to its exit). A spinner's hub is a wall
// and its sweep is crossed only where the bar, turning at the rate seen, stays
// off each cell while the player is on it. A blinking cone is timed like a
// hazard: once an off spell has been seen whole, it is blind until shortly
// before the current one ends.
//
// Deterministic: its only chance comes from a random source seeded at
// construction, and the scene is read in scene order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/bot/bot_grid.h"
#include "game/bot/bot_inputs.h"
#include "game/bot/bot_path_search.h"
#include "game/bot/cycle_clock.h"

namespace sl {
class World;
class Object;
class Collider;
class Transform;
}  // namespace sl

namespace sl::game {

class EnnemiePatrol;
class TeleportSystem;

class BuiltInPlayer {
public:
    BuiltInPlayer(World& world, std::uint32_t seed);
    ~BuiltInPlayer();
    BuiltInPlayer(const BuiltInPlayer&) = delete;
    BuiltInPlayer& operator=(const BuiltInPlayer&) = delete;

    /// Looks at the scene and acts through `inputs`; called between frames.
    void act(BotInputs& inputs);
    /// Lets go of the joystick (when the controls go back to a person).
    void release(BotInputs& inputs);

    /// What it is doing, for the log and the tests.
    const std::string& activity() const { return activity_; }
    /// What it made, at its last look, of the cell under a point of the level.
    struct CellView {
        Vec3 centre;         // its y is 0
        bool open = false;   // no wall, gap, closed door or armed hazard
        int seen = 0;        // 2 seen by a cone now, 1 soon, 0 neither
        bool swept = false;  // a cone passes over it within the look-ahead
        bool wall = false;   // a wall or gap for the whole level
    };
    /// Nothing off the grid or before a level is laid out.
    std::optional<CellView> cellAt(Vec3 p) const;
    /// Real seconds a press waits on its screen (the loss panel's Retry waits
    /// for the panel to answer instead, when it comes in by a reveal).
    static constexpr double kScreenPause = 1.0;
    /// Longest wait on the win screen for its coins to be counted in.
    static constexpr double kWinWait = 10.0;
    /// Seconds from `now` during which a blinking cone, whose spells `blink`
    /// has watched, cannot see the player: none while it is on or before a
    /// whole off spell has been seen, and a margin short of the off spell's end.
    static float blindFor(const CycleClock& blink, double now);

private:
    struct Watcher;  // one cone to keep out of
    struct Hazard;   // a laser or spike trap and its arming history
    struct Spinner {
        Ref<Transform> body;
        Vec3 centre;
        float radius = 0;
        float yaw = 0, rate = 0;  // the bar's heading and its turn per second
        double seenAt = -1;
        std::vector<int> cells;  // the cells of its sweep
    };
    /// Whether the bar stays off a cell of its sweep from `from` to `to` s on.
    bool spinnerClear(const Spinner& sp, int cell, double from, double to) const;

    bool actOnScreens(BotInputs& inputs);
    void playLevel(BotInputs& inputs);
    void prepareLevel(Object& levelRoot);
    void gatherWatchers();
    void updateHazards();
    /// Marks the cells cones see, testing feet at `feetY` as the cones' scan does.
    void markDanger(float feetY);
    bool cellOpen(int cell) const;
    /// Tells the path search what each cell holds and runs it from the
    /// player's cell; danger is a wall unless `throughDanger`, then only dear.
    void search(int start, bool throughDanger);
    std::vector<Vec3> targets() const;
    /// The cheapest safe cell from which a weapon lying on the level is
    /// taken, or -1.
    int pickupGoal() const;
    void walkTo(BotInputs& inputs, int goal, Vec3 player);
    bool lineOpen(Vec3 a, Vec3 b) const;
    bool teleportStep(BotInputs& inputs);
    void steer(BotInputs& inputs, Vec2 axes);

    World& world_;
    Random random_;
    std::string activity_ = "idle";

    // The level being played: its root and the grid laid over it.
    Ref<Object> level_;
    BotGrid grid_;
    std::vector<std::uint8_t> wall_;           // walls and gaps, fixed for the level
    std::vector<int> door_;                    // door index + 1 of a cell, or 0
    std::vector<std::uint8_t> danger_;         // seen now or soon
    std::vector<std::uint8_t> hazard_;         // armed laser or spike, or about to be
    std::vector<std::vector<int>> hazardsAt_;  // timed hazards over a cell
    std::vector<Spinner> spinners_;
    std::vector<int> spinAt_;            // the spinner sweeping a cell, or -1
    std::vector<std::uint8_t> touched_;  // swept by a cone within the look-ahead
    std::vector<float> dangerAt_;        // when a cone will have seen a cell too long
    BotSearchCells cells_;               // what the search is told of each cell
    BotPathSearch path_;                 // the last search's ways
    float secondsPerCell_ = 0.0625f;
    double waitingSince_ = -1;  // game time the current wait began
    bool bold_ = false;         // passing cones are braved after a long wait
    int lastTargets_ = -1;
    std::set<int> futile_;  // strike cells whose attacks did not get through
    Vec3 strikeAt_;         // where striking began, and since when (or -1)
    double strikeSince_ = -1;
    std::vector<Watcher> watchers_;
    /// When each enemy's waypoint was last seen to change.
    struct Watch {
        const Transform* target = nullptr;
        double changed = 0;
        bool sawChange = false;  // a change seen, not the first look
    };
    std::map<const EnnemiePatrol*, Watch> watch_;
    std::vector<Hazard> hazards_;
    std::map<const EnnemiePatrol*, CycleClock> blinks_;  // the blinking cones' spells
    std::vector<Ref<Collider>> doorColliders_;
    std::vector<bool> doorOpen_;

    struct PadLink {
        int from = -1, to = -1;  // cells: standing on the pad, coming out
        Ref<TeleportSystem> pad, exit;
    };
    std::vector<PadLink> pads_;
    Ref<TeleportSystem> teleportExit_;  // chosen while browsing the pads

    std::optional<Vec2> lastStick_;
    double screenSince_ = -1;  // when the current screen was first seen
    std::string screen_;
};

}  // namespace sl::game

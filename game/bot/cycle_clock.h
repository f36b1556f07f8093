// The built-in player's watch on something that switches on and off by
// itself: a laser or spike trap arming, a blinking cone seeing. It learns the
// lengths of the on and off spells from the changes it sees and foretells the
// coming ones from them, so a crossing can be fitted into an off spell.
#pragma once

namespace sl::game {

class CycleClock {
public:
    /// Starts the watch at `now` in state `on` (the start of that spell unseen).
    void start(bool on, double now);
    /// Feeds the state seen at `now`; changes are timed from the last one.
    void see(bool on, double now);

    bool on() const { return on_; }
    /// It has been on at least once since the watch began.
    bool everOn() const { return everOn_; }
    /// A whole on spell and a whole off spell have been seen: the future is known.
    bool cycleKnown() const { return onFor_ > 0 && offFor_ > 0; }
    /// Lengths of the last whole spells seen, or -1.
    double onFor() const { return onFor_; }
    double offFor() const { return offFor_; }
    /// Game time of the last change seen, or of the start before one.
    double since() const { return since_; }

    /// With the cycle known: whether it stays off all the time from `from` to
    /// `to` seconds after `now` (a `from` in the past counts from `now`).
    bool offBetween(double now, double from, double to) const;
    /// Seconds from `now` until it next comes on: 0 while on; while off, from
    /// the length of the last whole off spell; -1 before one has been seen.
    double untilOn(double now) const;

private:
    bool on_ = false;
    bool everOn_ = false;
    bool edgeSeen_ = false;  // a change has been seen, so `since_` starts a spell
    double since_ = 0;
    double onFor_ = -1;
    double offFor_ = -1;
};

}  // namespace sl::game

// The on and off spells of a hazard or a blinking cone; see the header.
#include "game/bot/cycle_clock.h"

#include <algorithm>
#include <cmath>

namespace sl::game {

void CycleClock::start(bool on, double now) {
    *this = {};
    on_ = on;
    everOn_ = on;
    since_ = now;
}

void CycleClock::see(bool on, double now) {
    if (on == on_)
        return;
    // The spell that ends was seen from its start only after a first change.
    if (edgeSeen_)
        (on ? offFor_ : onFor_) = now - since_;
    since_ = now;
    edgeSeen_ = true;
    on_ = on;
    everOn_ = everOn_ || on;
}

bool CycleClock::offBetween(double now, double from, double to) const {
    if (!cycleKnown())
        return false;
    // A spell that has outlasted the one seen before leaves the next change
    // unknown.
    if (now - since_ > (on_ ? onFor_ : offFor_))
        return false;
    const double period = onFor_ + offFor_;
    // Where `now` lies in a cycle that starts with the on spell.
    const double phase = on_ ? now - since_ : onFor_ + (now - since_);
    const double start = std::max(0.0, from);
    if (to < start)
        return true;
    double p = std::fmod(phase + start, period);
    if (p < 0)
        p += period;
    return p >= onFor_ && p + (to - start) <= period;
}

double CycleClock::untilOn(double now) const {
    if (on_)
        return 0;
    if (!edgeSeen_ || offFor_ <= 0)
        return -1;
    return std::max(0.0, since_ + offFor_ - now);
}

}  // namespace sl::game

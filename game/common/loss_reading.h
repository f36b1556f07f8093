// What ended the level, read from the events that end it. The loss event
// carries no cause, so the hazards' deaths are heard too: the first cause of
// the level holds, except that a hazard's death announced in the frame of the
// loss it raised names the hazard. The loss panel's words and the mark on the
// field read it the same way.
#pragma once

#include <cstdint>

namespace sl::game {

enum class LossKind { seen, laser, spikes };

/// One listener's reading; reset it when the listener joins the events.
class LossReading {
public:
    void reset() { *this = LossReading(); }

    /// The loss event was heard in `frame`; its cause is "seen" unless a
    /// hazard named itself. Returns whether the cause changed.
    bool hearLoss(std::int64_t frame);
    /// A hazard's death was heard in `frame`. Returns whether the cause
    /// changed (to `kind`).
    bool hearHazard(LossKind kind, std::int64_t frame);

    /// A cause has been heard (the loss, or a hazard's death before it).
    bool known() const { return known_; }
    /// The loss event itself has been heard.
    bool lost() const { return lost_; }
    /// Meaningful once `known()`.
    LossKind cause() const { return cause_; }

private:
    bool note(LossKind kind, std::int64_t frame);

    bool known_ = false;
    bool lost_ = false;
    LossKind cause_ = LossKind::seen;
    std::int64_t notedFrame_ = -1;
};

}  // namespace sl::game

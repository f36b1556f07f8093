// The one reading of what ended the level.
#include "game/common/loss_reading.h"

namespace sl::game {

bool LossReading::hearLoss(std::int64_t frame) {
    lost_ = true;
    return note(LossKind::seen, frame);
}

bool LossReading::hearHazard(LossKind kind, std::int64_t frame) {
    return note(kind, frame);
}

bool LossReading::note(LossKind kind, std::int64_t frame) {
    // A laser raises the loss from inside its own announcement, which may
    // reach a listener first: within one frame, a hazard outranks "seen".
    const bool replaces =
        known_ && cause_ == LossKind::seen && kind != LossKind::seen && frame == notedFrame_;
    if (known_ && !replaces)
        return false;
    known_ = true;
    cause_ = kind;
    notedFrame_ = frame;
    return true;
}

}  // namespace sl::game

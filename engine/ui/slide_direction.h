// Which way sliders and scroll bars grow from their lowest value.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace sl {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline std::span<const std::string_view> enumNames(SlideDirection) {
    static constexpr std::array<std::string_view, 4> kNames = {"LeftToRight", "RightToLeft",
                                                               "BottomToTop", "TopToBottom"};
    return kNames;
}

/// 0 for the horizontal directions, 1 for the vertical ones.
inline int slideAxis(SlideDirection d) {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
/// True when the lowest value sits at the right or the top.
inline bool slideReversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

}  // namespace sl

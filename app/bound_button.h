// A script's button target that is not an object path: Component.method (and
// an argument), as `tap` and `where` read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sl::app {

struct BoundButton {
    std::string_view component;
    std::string_view method;
    std::optional<std::string_view> arg;
};

/// Reads `target` as Component.method; none when it is not of that form (no
/// dot, or a path's slash). The views point into `target` and `arg`.
inline std::optional<BoundButton> boundButton(std::string_view target,
                                              const std::optional<std::string>& arg) {
    const auto dot = target.find('.');
    if (dot == std::string_view::npos || target.find('/') != std::string_view::npos)
        return std::nullopt;
    BoundButton button{target.substr(0, dot), target.substr(dot + 1), std::nullopt};
    if (arg)
        button.arg = *arg;
    return button;
}

}  // namespace sl::app

// Writing frames as PNG files (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

/// Writes RGBA pixels (top row first) as a PNG file. False with a message
/// when there is no frame or the file cannot be written; a partly written
/// file is removed.
[[nodiscard]] bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
                            std::string& error);

}  // namespace sl

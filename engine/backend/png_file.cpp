// PNG output through stb_image_write.
#include "engine/backend/png_file.h"

#include <filesystem>

#include <stb_image_write.h>

namespace sl {

// Checks the pixels before the path, then writes tightly packed rows of w * 4 bytes.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
              std::string& error) {
    // The cast makes the whole product size_t, so large frames do not overflow int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        error = "no frame drawn yet";
        return false;
    }
    if (path.empty()) {
        error = "no file name for the screenshot";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        // With an error code, a failed removal does not throw and the write error is still
        // reported.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace sl

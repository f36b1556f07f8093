// libFuzzer harness: a font file in the assets folder. Whatever the bytes, the
// atlas is baked or refused with a reason, without a crash, an endless
// recursion or an outsized allocation: stb_truetype reads only fonts that
// passed the table checks.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/backend/font_atlas.h"
#include "engine/backend/font_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const bool passes = !sl::checkTrueType(bytes).has_value();
    std::string error;
    auto atlas = sl::FontAtlas::fromMemory(bytes, error);
    // A refusal always says why; a font that passed the checks is baked
    // unless it lacks what every atlas needs.
    if (!atlas && error.empty())
        std::abort();
    if (!passes && atlas)
        std::abort();
    return 0;
}

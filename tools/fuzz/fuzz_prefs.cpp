// libFuzzer harness: the preference file. Whatever the file holds, the store
// opens without a crash, a damaged file is kept aside byte for byte (a read
// never rewrites it), and a value set afterwards is read back by a new store.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string& folder() {
    static const std::string path = [] {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/sl_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sl::LogCapture quiet;
    const std::string file = folder() + "/prefs.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream(file, std::ios::binary) << input;
    {
        sl::Preferences prefs(file);
        (void)prefs.getInt("terms", 0);
        (void)prefs.getFloat("volume", 1.0f);
        if (std::filesystem::exists(file)) {
            if (readAll(file) != input)
                std::abort();  // reading never writes
        } else if (readAll(file + ".bad") != input) {
            std::abort();  // set aside whole
        }
        prefs.setInt("fuzz.check", 7);
        prefs.setFloat("fuzz.float", 0.5f);
    }
    sl::Preferences again(file);
    if (again.getInt("fuzz.check", 0) != 7 || again.getFloat("fuzz.float", 0) != 0.5f)
        std::abort();
    return 0;
}

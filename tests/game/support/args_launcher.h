// A stand-in for the system's address launcher: a script that writes down how
// many arguments it was given and the first, so a test can see that an
// address arrived whole, as one argument, with no shell in between.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>

#include "tests/support/temp_folder.h"

namespace sl::game::test {

class ArgsLauncher {
public:
    ArgsLauncher() {
        std::ofstream(script()) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \""
                                << dir_.file("args") << "\"\n";
        chmod(script().c_str(), 0755);
    }
    std::string script() const { return dir_.file("launcher.sh"); }
    /// The argument count and the first argument of the last launch.
    std::pair<std::string, std::string> countAndFirst() const {
        std::ifstream in(dir_.file("args"));
        std::string count, first;
        std::getline(in, count);
        std::getline(in, first);
        return {count, first};
    }

private:
    sl::test::TempFolder dir_;
};

}  // namespace sl::game::test

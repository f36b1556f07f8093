// libFuzzer harness: the save-file reader, and for every file it accepts the
// write-and-read round trip. A crash, a sanitizer report or a round trip that
// changes the record is a finding.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/profile/save_reader.h"
#include "game/profile/save_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sl::game::NrbfReadStatus;
    const sl::game::NrbfReadResult read = sl::game::readPlayerData(std::span(data, size));
    if (read.status != NrbfReadStatus::Ok) {
        if (read.error.empty())
            std::abort();  // every refusal says why
        return 0;
    }
    const std::vector<std::uint8_t> written = sl::game::writePlayerData(read.record, read.dialect);
    const sl::game::NrbfReadResult again = sl::game::readPlayerData(written);
    if (again.status != NrbfReadStatus::Ok || !(again.record == read.record) ||
        !(again.dialect == read.dialect))
        std::abort();
    // What the game writes it writes the same way every time.
    if (sl::game::writePlayerData(again.record, again.dialect) != written)
        std::abort();
    return 0;
}

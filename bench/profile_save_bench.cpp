// Cost of one profile save as the game makes it: serialise the save record
// with a 60-entry catalogue, then parse it back, all in memory.
#include <benchmark/benchmark.h>

#include "game/profile/save_reader.h"
#include "game/profile/save_writer.h"

namespace {

sl::game::PlayerDataRecord catalogueRecord(int entries) {
    sl::game::PlayerDataRecord r;
    r.level = 42;
    r.coins = 12345;
    r.sound = true;
    r.adsSpinVideo = 3;
    r.spinDate = "05/01/2024 13:45:00";
    r.adsSpinDate = {638500000000000000, sl::NrbfDateTime::kLocal};
    for (int i = 0; i < entries; ++i) {
        r.state.push_back(i % 3);
        r.toWatch.push_back(i % 2 == 0);
        r.nbWatch.push_back(i % 7);
    }
    return r;
}

void BM_ProfileSave(benchmark::State& state) {
    const sl::game::PlayerDataRecord record = catalogueRecord(60);
    const sl::game::NrbfDialect dialect;
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = sl::game::writePlayerData(record, dialect);
        sl::game::NrbfReadResult back = sl::game::readPlayerData(bytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(back.record.coins);
        if (back.status != sl::game::NrbfReadStatus::Ok) {
            state.SkipWithError(back.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ProfileSave);

}  // namespace

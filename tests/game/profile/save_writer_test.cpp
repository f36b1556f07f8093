// The save-file writer: byte-exact against files .NET wrote, list layout as
// the game builds its lists, round trips through the reader, kept dialects,
// and the reader's safety under a seeded stream of damaged files.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/platform/nrbf_byte_cursor.h"
#include "engine/platform/nrbf_parser.h"
#include "engine/platform/nrbf_utf8.h"
#include "game/profile/save_reader.h"
#include "game/profile/save_writer.h"
#include "tests/game/profile/save_test_support.h"

namespace sl::game::test {
namespace {

// Each row changes only the two date fields of the sample record, so the files cover an absent
// spinDate and a present one with each of the three date kinds. Whole files are compared: a
// changed object id, record order or type name fails here even where the reader would still accept
// the result.
TEST(NrbfWriterTest, WritesSavesByteForByteAsDotNet) {
    struct Case {
        const char* file;
        std::optional<std::string> spinDate;
        NrbfDateTime date;
    };
    const Case cases[] = {
        {"dotnet_playerdata_add.bin", std::nullopt, {}},
        {"dotnet_playerdata_str_utc.bin", "2024-05-01", {kSampleTicks, NrbfDateTime::kUtc}},
        {"dotnet_playerdata_str_local.bin", "2024-05-01", {kSampleTicks, NrbfDateTime::kLocal}},
        {"dotnet_playerdata_str_nokind.bin",
         "2024-05-01",
         {kSampleTicks, NrbfDateTime::kUnspecified}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayerDataRecord r = sampleRecord();
        r.spinDate = c.spinDate;
        r.adsSpinDate = c.date;
        const Bytes expected = loadNrbfSample(c.file);
        // A sample without bytes stops the test here instead of showing up as a puzzling mismatch
        // with the writer's output.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(writePlayerData(r), expected);
    }
}

// Item array capacity and list version after adding n items one at a time.
TEST(NrbfWriterTest, ListsAreLaidOutAsBuiltOneItemAtATime) {
    // Capacity starts at 4 and doubles when the array is full, as .NET lists grow: the fifth item
    // takes it from 4 to 8, the ninth from 8 to 16, and 60 items end up in 64 slots. A list that
    // never got an item has capacity 0.
    const struct {
        int count;
        std::int64_t capacity;
    } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {60, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        PlayerDataRecord r;
        r.state.assign(c.count, 7);
        r.toWatch.assign(c.count, true);
        r.nbWatch.assign(c.count, -1);
        r.spinDate = "x";  // string id 3: lists 4..6, arrays from 7
        const Bytes file = writePlayerData(r);
        const nrbf::Graph g = nrbf::parseGraph(file);
        for (std::int32_t listId : {4, 5, 6}) {
            const nrbf::GraphObject& list = g.objects.at(listId);
            // Must stop the test on failure, because members 0 to 2 are indexed right after it.
            ASSERT_EQ(list.members.size(), 3u);
            EXPECT_EQ(static_cast<int>(list.members[1].bits), c.count);  // _size
            EXPECT_EQ(static_cast<int>(list.members[2].bits), c.count);  // _version
            // Member 0 is a reference to the item array, which is a graph object of its own. Its
            // length is the capacity, not the item count: 5 items give a length of 8.
            const nrbf::GraphObject& items = g.objects.at(list.members[0].id);
            EXPECT_EQ(items.length, c.capacity);
        }
        if (c.count == 0) {
            // Empty integer lists share one empty array, as the runtime's lists do.
            EXPECT_EQ(g.objects.at(4).members[0].id, g.objects.at(6).members[0].id);
            // The bool list needs an array of another element type, so it cannot share the one of
            // the integer lists.
            EXPECT_NE(g.objects.at(4).members[0].id, g.objects.at(5).members[0].id);
            EXPECT_EQ(g.objects.size(), 7u);  // root, string, three lists, two arrays
        }
        const NrbfReadResult back = readPlayerData(file);
        ASSERT_EQ(back.status, NrbfReadStatus::Ok) << back.error;
        // Equality also shows that the spare slots are dropped on reading: 5 items stored in 8
        // slots must come back as 5 items, not 8.
        EXPECT_EQ(back.record, r);
    }
}

TEST(NrbfWriterTest, EdgeRecordsRoundTrip) {
    auto base = [] { return sampleRecord(); };
    std::vector<std::pair<const char*, PlayerDataRecord>> cases;
    cases.emplace_back("sample", base());
    {
        // A null spinDate has to come back as nullopt. The next case holds an empty string, and
        // the two must not be merged, since the optional compares them as different.
        PlayerDataRecord r;
        cases.emplace_back("all empty, null spinDate", r);
    }
    {
        PlayerDataRecord r = base();
        r.spinDate = "";
        cases.emplace_back("empty spinDate", r);
    }
    {
        PlayerDataRecord r = base();
        // Holds UTF-8 sequences of two, three and four bytes. The four-byte character is one that
        // .NET strings keep as a surrogate pair.
        r.spinDate = "01/05/2024 13:45:00 \xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xB0";
        cases.emplace_back("unicode spinDate", r);
    }
    {
        PlayerDataRecord r = base();
        // The length is stored seven bits to a byte, low bits first: 300 is 44 + 2 * 128, so the
        // prefix is AC 02. One byte reaches only to 127.
        r.spinDate = std::string(300, 'z');  // two-byte length prefix
        cases.emplace_back("long spinDate", r);
    }
    {
        PlayerDataRecord r = base();
        r.level = INT32_MIN;
        r.coins = -1;
        r.adsSpinVideo = INT32_MAX;
        // Five items sit in an array of 8, so these cases also pass through the spare slots, with
        // values whose sign bit is set.
        r.state = {-5, INT32_MIN, INT32_MAX, 0, 1};
        r.toWatch = {true, true, false, true, true};
        r.nbWatch = {-1, -2, -3, -4, -5};
        cases.emplace_back("negative and extreme ints, five items", r);
    }
    {
        PlayerDataRecord r = base();
        r.state.clear();
        r.nbWatch.clear();  // shared empty array, toWatch still filled
        cases.emplace_back("empty int lists only", r);
    }
    {
        PlayerDataRecord r = base();
        // Nothing in the format ties the three lists to one length, so the reader must not assume
        // that they match.
        r.nbWatch = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        r.toWatch.clear();
        cases.emplace_back("lists of different lengths", r);
    }
    for (int kind : {NrbfDateTime::kUnspecified, NrbfDateTime::kUtc, NrbfDateTime::kLocal}) {
        // Zero and kMaxTicks are the two ends of the permitted range. .NET packs the kind into the
        // two bits above the ticks, so the largest ticks with each kind would reveal one spilling
        // into the other.
        for (std::int64_t ticks : {std::int64_t{0}, kSampleTicks, NrbfDateTime::kMaxTicks}) {
            PlayerDataRecord r = base();
            r.adsSpinDate = {ticks, kind};
            cases.emplace_back("date kinds", r);
        }
    }
    for (const auto& [name, r] : cases) {
        SCOPED_TRACE(name);
        const NrbfReadResult back = readPlayerData(writePlayerData(r));
        ASSERT_EQ(back.status, NrbfReadStatus::Ok) << back.error;
        EXPECT_EQ(back.record, r);
    }
}

TEST(NrbfWriterTest, ValuesAReaderWouldRefuseAreWrittenSafe) {
    struct Case {
        NrbfDateTime in;
        NrbfDateTime out;
    };
    // Ticks are held to the range from 0 to kMaxTicks, and a kind outside the three known ones
    // becomes unspecified while its ticks stay as they are. Each half is corrected without
    // touching the other.
    const Case dates[] = {
        {{-5, NrbfDateTime::kUtc}, {0, NrbfDateTime::kUtc}},
        {{INT64_MAX, NrbfDateTime::kLocal}, {NrbfDateTime::kMaxTicks, NrbfDateTime::kLocal}},
        {{kSampleTicks, 3}, {kSampleTicks, NrbfDateTime::kUnspecified}},
        {{kSampleTicks, -1}, {kSampleTicks, NrbfDateTime::kUnspecified}},
    };
    for (const Case& c : dates) {
        PlayerDataRecord r = sampleRecord();
        r.adsSpinDate = c.in;
        const NrbfReadResult back = readPlayerData(writePlayerData(r));
        ASSERT_EQ(back.status, NrbfReadStatus::Ok) << back.error;
        EXPECT_EQ(back.record.adsSpinDate, c.out);
    }

    PlayerDataRecord r = sampleRecord();
    // The literal is split before the c because c is a hex digit and would otherwise be taken into
    // the escape in front of it.
    r.spinDate = std::string("ab\xFF") + "\xED\xA0\x80" + "c";  // stray byte, a surrogate
    NrbfDialect d;
    d.library = "Lib\xC0\xAF";  // overlong '/'
    const NrbfReadResult back = readPlayerData(writePlayerData(r, d));
    ASSERT_EQ(back.status, NrbfReadStatus::Ok) << back.error;
    // Every invalid byte is replaced by one U+FFFD, not every invalid sequence: FF gives one and
    // the three bytes of the surrogate give three, so four stand between ab and c. The overlong
    // pair in the library name gives two in the same way.
    EXPECT_EQ(*back.record.spinDate,
              "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "c");
    EXPECT_EQ(back.dialect.library, "Lib\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(NrbfWriterTest, ASaveKeepsTheDialectItWasReadIn) {
    NrbfDialect old;
    old.library = "Assembly-CSharp, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
    old.intListType =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    old.boolListType =
        "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=2.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    const Bytes oldFile = writePlayerData(sampleRecord(), old);

    const NrbfReadResult first = readPlayerData(oldFile);
    ASSERT_EQ(first.status, NrbfReadStatus::Ok) << first.error;
    EXPECT_EQ(first.dialect, old);
    // The dialect must travel with the record from read to write. Writing the record with a
    // default dialect would put the current type names into the file and change its bytes.
    EXPECT_EQ(writePlayerData(first.record, first.dialect), oldFile);

    // A change saved later still carries the old names.
    PlayerDataRecord changed = first.record;
    changed.coins += 50;
    const NrbfReadResult second = readPlayerData(writePlayerData(changed, first.dialect));
    ASSERT_EQ(second.status, NrbfReadStatus::Ok) << second.error;
    EXPECT_EQ(second.dialect, old);
    // The sample holds 120 coins, and 50 were added.
    EXPECT_EQ(second.record.coins, 170);

    // A file with capacity-3 lists is rewritten in the game's own list layout.
    const NrbfReadResult exact = readPlayerData(loadNrbfSample("dotnet_playerdata_exactcap.bin"));
    ASSERT_EQ(exact.status, NrbfReadStatus::Ok) << exact.error;
    // The capacity found in a file is not kept. The writer works it out again from the item count,
    // so the result equals the sample that was built by adding items.
    EXPECT_EQ(writePlayerData(exact.record, exact.dialect),
              loadNrbfSample("dotnet_playerdata_add.bin"));
}

// An Ok result must hold only values a record may hold.
void expectInRange(const NrbfReadResult& r, std::size_t fileSize) {
    // A fatal assertion leaves only this helper, so the calling loop goes on with its next file.
    ASSERT_EQ(r.status, NrbfReadStatus::Ok);
    EXPECT_GE(r.record.adsSpinDate.ticks, 0);
    EXPECT_LE(r.record.adsSpinDate.ticks, NrbfDateTime::kMaxTicks);
    // Two bits can hold four values, so a damaged date can carry a kind of 3, which must not reach
    // the record.
    EXPECT_GE(r.record.adsSpinDate.kind, 0);
    EXPECT_LE(r.record.adsSpinDate.kind, 2);
    if (r.record.spinDate) {
        EXPECT_TRUE(nrbf::isValidUtf8(*r.record.spinDate));
    }
    // An integer item takes four bytes and a bool one, so a list can never hold more than the file
    // has room for. This catches a damaged count that is believed without checking it against the
    // bytes present.
    EXPECT_LE(r.record.state.size() * 4, fileSize);
    EXPECT_LE(r.record.toWatch.size(), fileSize);
    EXPECT_LE(r.record.nbWatch.size() * 4, fileSize);
    EXPECT_TRUE(r.error.empty());
}

TEST(NrbfWriterTest, DamagedFilesNeverCrashTheReaderNorReadAsBadValues) {
    PlayerDataRecord r = sampleRecord();
    r.spinDate = "2024-05-01 \xC3\xA9";
    r.adsSpinDate = {kSampleTicks, NrbfDateTime::kLocal};
    r.state = {1, 2, 3, 4, 5};
    r.toWatch = {true, false, true, false, true};
    r.nbWatch = {9, 8, 7, 6, 5};
    const Bytes valid = writePlayerData(r);

    // Every cut before the end record loses it.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        // The loop stops one byte short of the full length, so the shortest loss tried is the last
        // byte and the longest is the whole file.
        const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(readPlayerData(cut).status, NrbfReadStatus::Malformed) << n;
    }

    // The standard fixes the output of mt19937, and plain remainders are used in place of the
    // library's distributions, whose results differ between implementations. Adding or moving a
    // draw changes all the cases after it.
    std::mt19937 rng(20240501);  // fixed seed: the same cases on every run
    int ok = 0, malformed = 0;
    for (int i = 0; i < 4000; ++i) {
        Bytes file = valid;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) {
            const std::size_t at = rng() % file.size();
            switch (rng() % 3) {
                case 0:
                    file[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                    break;
                case 1:
                    file[at] = static_cast<std::uint8_t>(rng());
                    break;
                default:
                    // As the top byte of a little-endian 32-bit number, 7F makes it huge and FF
                    // makes it negative.
                    file[at] = (rng() % 2) ? 0xFF : 0x7F;  // extreme counts and lengths
                    break;
            }
        }
        if (rng() % 4 == 0) {
            // The remainder is below the current size, so the file always gets shorter and may
            // become empty.
            file.resize(rng() % file.size());
        }
        const NrbfReadResult res = readPlayerData(file);
        if (res.status == NrbfReadStatus::Ok) {
            // Damage that lands in a plain value, such as the coins, only turns it into another
            // legal number, so Ok does not mean that the file is unchanged. That is why the values
            // are checked for range and not against r.
            ++ok;
            expectInRange(res, file.size());
        } else {
            ++malformed;
            EXPECT_FALSE(res.error.empty());
            // A refused file must leave nothing half read behind: the record is still the default
            // one.
            EXPECT_EQ(res.record, PlayerDataRecord{});
        }
    }
    // Both outcomes occur, so the loop exercised the checks and the values.
    EXPECT_GT(ok, 0);
    EXPECT_GT(malformed, 0);
}

}  // namespace
}  // namespace sl::game::test

// The save-file reader against files written by real serializers, against
// legal variants .NET may write, and against damaged or hostile input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/profile/save_reader.h"
#include "tests/game/profile/save_test_support.h"

namespace sl::game::test {
namespace {

using PT = nrbf::PrimitiveType;
using RT = nrbf::RecordType;

// Hands byte vectors to readPlayerData() and checks the status, error text, record and dialect
// that come back. The bytes come from sample files or are composed record by record with
// NrbfBuilder. Ok goes with a filled record, OtherClass with a root that is not the save class,
// and Malformed with an error text naming the problem. Many variants start from the same layout
// (root 1, library 2, lists 3 to 5, arrays 6 to 8), so an added object needs an id outside 1 to 8
// unless a clash is the point. Table-driven tests trace the case name, so a failure tells which
// input caused it.
TEST(NrbfReaderTest, ReadsEverySaveWrittenByDotNet) {
    struct Case {
        const char* file;
        // No value means a null string in the file, which the reader keeps apart from an empty
        // one.
        std::optional<std::string> spinDate;
        std::int64_t ticks;
        int kind;
    };
    const Case cases[] = {
        {"dotnet_playerdata_add.bin", std::nullopt, 0, NrbfDateTime::kUnspecified},
        {"dotnet_playerdata_exactcap.bin", std::nullopt, 0, NrbfDateTime::kUnspecified},
        {"dotnet_playerdata_str_utc.bin", "2024-05-01", kSampleTicks, NrbfDateTime::kUtc},
        {"dotnet_playerdata_str_local.bin", "2024-05-01", kSampleTicks, NrbfDateTime::kLocal},
        {"dotnet_playerdata_str_nokind.bin", "2024-05-01", kSampleTicks,
         NrbfDateTime::kUnspecified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes file = loadNrbfSample(c.file);
        // loadNrbfSample() returns no bytes for a missing file; stopping here tells that apart
        // from a reader failure.
        ASSERT_FALSE(file.empty());
        const NrbfReadResult result = readPlayerData(file);
        ASSERT_EQ(result.status, NrbfReadStatus::Ok) << result.error;
        EXPECT_TRUE(result.error.empty());
        // The samples share their other values, so only the two date members are replaced before
        // comparing.
        PlayerDataRecord expected = sampleRecord();
        expected.spinDate = c.spinDate;
        expected.adsSpinDate = {c.ticks, c.kind};
        EXPECT_EQ(result.record, expected);
        EXPECT_EQ(result.dialect, NrbfDialect{});
    }
}

TEST(NrbfReaderTest, FilesOfOtherClassesAreReadableButNotASave) {
    struct Case {
        const char* file;
        // Text that must occur in the error, so the message names the class that was found.
        const char* root;
    };
    const Case cases[] = {
        {"touki_ListInt32.bin", "System.Collections.Generic.List`1"},
        {"touki_DateTime.bin", "System.DateTime"},
        {"touki_Int32.bin", "System.Int32"},
        {"tvarney_primitives.dat", "TestData.Primitives"},
        {"tvarney_empty_string.dat", "TestData.Entity"},
        {"tvarney_game_data.dat", "TestData.GameData"},
        {"tvarney_primitive_arrays.dat", "TestData.PrimitiveArrays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes file = loadNrbfSample(c.file);
        ASSERT_FALSE(file.empty());
        const NrbfReadResult result = readPlayerData(file);
        EXPECT_EQ(result.status, NrbfReadStatus::OtherClass) << result.error;
        EXPECT_NE(result.error.find(c.root), std::string::npos) << result.error;
        // The record stays at its defaults: nothing from a foreign file leaks into it.
        EXPECT_EQ(result.record, PlayerDataRecord{});
    }
}

TEST(NrbfReaderTest, RootsThatAreNotTheSaveClassAreOtherClass) {
    NrbfBuilder str;
    // The root is a string that merely spells the class name, so the reader must go by the record
    // type and not by the text.
    str.header(1).string(1, "GeneralPlayerData").end();
    // A class of the same name from the core library is a different class.
    NrbfBuilder sys;
    // This record type carries no library id, which is what marks the class as coming from the
    // core library.
    sys.header(1).record(RT::SystemClassWithMembersAndTypes).i32(1).str("GeneralPlayerData");
    // One member named "level", a primitive 32-bit integer with the value 3: a well-formed
    // message, so the refusal is about the class and not about damage.
    sys.i32(1).str("level").u8(0).u8(8).i32(3).end();
    for (const Bytes& file : {str.bytes, sys.bytes}) {
        EXPECT_EQ(readPlayerData(file).status, NrbfReadStatus::OtherClass);
    }
}

// Each variant writes the sample record in a way .NET may legitimately use.
TEST(NrbfReaderTest, AcceptsLegalVariantsOfTheSaveGraph) {
    const NrbfDialect d;
    struct Case {
        const char* name;
        std::function<Bytes()> build;
        // The variants differ from sampleRecord() in this member alone.
        std::optional<std::string> spinDate;
    };
    const Case cases[] = {
        {"builder sample", [] { return builtSample(); }, std::nullopt},
        {"root last, objects in reverse, other ids, shared string",
         [&] {
             NrbfBuilder b;
             // The root id is announced here but its record comes last, so it cannot be resolved
             // until the whole message has been read.
             b.header(70);
             // Ids may be negative and in any order. The last array has five slots for a list of
             // three, so the trailing 7, 7 must be dropped.
             b.intArray(-9, {1, 0, 2}).boolArray(44, {0, 1, 0}).intArray(45, {0, 5, 9, 7, 7});
             // List 32 names list 30 as the source of its metadata, so it carries values only;
             // list 30 has to come first.
             b.intList(30, -9, 3).boolList(31, 44, 3).listWithId(32, 30, 45, 3);
             b.string(50, "2024-05-01");
             // Two libraries are declared, and the save class must be matched to number 12, not
             // simply to the last one seen.
             b.library(12, d.library).library(13, "Other, Version=1.0.0.0");
             // The same string again from an unrelated array of strings.
             b.record(RT::ArraySingleString).i32(51).i32(2).ref(50).null();
             // The values follow the member order: level, coins, sound, AdsSpinVideo, then
             // spinDate as a reference to string 50, then the date.
             b.saveClass(70, 12).i32(3).i32(120).u8(1).i32(5).ref(50).u64(0);
             b.ref(30).ref(31).ref(32).end();
             return b.bytes;
         },
         "2024-05-01"},
        {"untyped class records with typed values",
         [&] {
             NrbfBuilder b;
             b.header(1).library(2, d.library);
             // This record gives member names but no types, so each primitive value below brings
             // its own type byte.
             b.record(RT::ClassWithMembers).i32(1).str("GeneralPlayerData").i32(9);
             for (auto n : kSaveMembers) {
                 b.str(n);
             }
             // The library id follows the member names; it is not a value.
             b.i32(2);
             b.typed(PT::Int32).i32(3).typed(PT::Int32).i32(120).typed(PT::Boolean).u8(1);
             // The string is written in place and is empty, so this case expects "" where others
             // expect no value.
             b.typed(PT::Int32).i32(5).string(3, "").typed(PT::DateTime).u64(0);
             b.ref(4).ref(5).ref(6);
             // Writes lists 4, 5 and 6 over arrays 7, 8 and 9; the middle one is the bool list.
             // Their version is 9 while their size is 3, so taking one for the other would fail.
             for (int i = 0; i < 3; ++i) {
                 b.record(RT::SystemClassWithMembers).i32(4 + i);
                 b.str(i == 1 ? d.boolListType : d.intListType).i32(3);
                 b.str("_items").str("_size").str("_version");
                 b.ref(7 + i).typed(PT::Int32).i32(3).typed(PT::Int32).i32(9);
             }
             b.intArray(7, {1, 0, 2}).boolArray(8, {0, 1, 0}).intArray(9, {0, 5, 9}).end();
             return b.bytes;
         },
         ""},
        {"item arrays as general arrays, members reordered, libraries before values",
         [&] {
             NrbfBuilder b;
             b.header(1).library(2, d.library).saveClass(1, 2);
             // A library record stands between two member values and must not be counted as one.
             // It shares the number 3 with a list, so library ids and object ids are separate.
             b.i32(3).i32(120).u8(1).i32(5).library(3, "Extra").null().u64(0);
             b.ref(3).ref(4).ref(5);
             // A list whose members come in another order.
             b.record(RT::SystemClassWithMembersAndTypes).i32(3).str(d.intListType).i32(3);
             // The types follow the changed order too: two primitives, then the array. The reader
             // has to find the members by name, since by position the version would be taken for
             // the items.
             b.str("_version").str("_size").str("_items").u8(0).u8(0).u8(7).u8(8).u8(8).u8(8);
             b.i32(3).i32(3).ref(6);
             b.boolList(4, 7, 3).intList(5, 8, 3);
             // Single array, then single-with-offset starting at 0.
             b.record(RT::BinaryArray).i32(6).u8(0).i32(1).i32(3).u8(0).u8(8);
             b.i32(1).i32(0).i32(2);
             // Four slots with a lower bound of 0, under a list that counts three: the fourth
             // value, 1, must not reach the result.
             b.record(RT::BinaryArray).i32(7).u8(3).i32(1).i32(4).i32(0).u8(0).u8(1);
             b.u8(0).u8(1).u8(0).u8(1);
             b.intArray(8, {0, 5, 9}).end();
             return b.bytes;
         },
         std::nullopt},
        {"unrelated objects with long runs of nulls, stale bytes after the end",
         [&] {
             Bytes base = builtSample();
             // Dropping the final byte reopens the message, so more records can be appended.
             base.pop_back();  // message end
             NrbfBuilder b;
             b.bytes = base;
             // 2^31-1 elements in a few bytes: must be counted, not stored.
             b.record(RT::ArraySingleObject).i32(90).i32(0x7FFFFFFF);
             b.record(RT::ObjectNullMultiple256).u8(200);
             // The counts must add up exactly: 200 nulls, then 2147483446 more, then one reference
             // make 2147483647, the declared length.
             b.record(RT::ObjectNullMultiple).i32(0x7FFFFFFF - 201).ref(1);
             // Reading stops at the end record, so the bytes after it may be anything.
             b.end().u8(0xFF).u8(0x00).i32(12345);
             return b.bytes;
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult result = readPlayerData(c.build());
        ASSERT_EQ(result.status, NrbfReadStatus::Ok) << result.error;
        PlayerDataRecord expected = sampleRecord();
        expected.spinDate = c.spinDate;
        EXPECT_EQ(result.record, expected);
        EXPECT_EQ(result.dialect, d);
    }
}

TEST(NrbfReaderTest, NullListsReadAsEmpty) {
    NrbfBuilder b;
    b.header(1).library(2, NrbfDialect{}.library).saveClass(1, 2);
    // All three lists are null and no list records follow; spinDate is null as well.
    b.i32(1).i32(2).u8(0).i32(3).null().u64(0).null().null().null().end();
    const NrbfReadResult result = readPlayerData(b.bytes);
    ASSERT_EQ(result.status, NrbfReadStatus::Ok) << result.error;
    EXPECT_TRUE(result.record.state.empty());
    EXPECT_TRUE(result.record.toWatch.empty());
    EXPECT_TRUE(result.record.nbWatch.empty());
    // No list type name occurs in this file, so those parts of the dialect keep their defaults.
    EXPECT_EQ(result.dialect, NrbfDialect{});
}

TEST(NrbfReaderTest, DateKindsAndTheAmbiguousLocalFlag) {
    struct Case {
        // The low 62 bits hold the ticks and the top two the kind. Kind 3 also reads as local, the
        // flag for an ambiguous hour when clocks go back.
        std::uint64_t raw;
        NrbfDateTime expected;
    };
    const std::uint64_t t = kSampleTicks;
    const Case cases[] = {
        {t, {kSampleTicks, NrbfDateTime::kUnspecified}},
        {t | (1ull << 62), {kSampleTicks, NrbfDateTime::kUtc}},
        {t | (2ull << 62), {kSampleTicks, NrbfDateTime::kLocal}},
        {t | (3ull << 62), {kSampleTicks, NrbfDateTime::kLocal}},
        {NrbfDateTime::kMaxTicks | (1ull << 62), {NrbfDateTime::kMaxTicks, NrbfDateTime::kUtc}},
    };
    for (const Case& c : cases) {
        NrbfBuilder b;
        b.header(1).library(2, NrbfDialect{}.library).saveClass(1, 2);
        // The raw number goes in unchanged, kind bits included, in the date's place.
        b.i32(3).i32(120).u8(1).i32(5).null().u64(c.raw).ref(3).ref(4).ref(5);
        b.sampleLists(3, 6).end();
        const NrbfReadResult result = readPlayerData(b.bytes);
        ASSERT_EQ(result.status, NrbfReadStatus::Ok) << result.error;
        EXPECT_EQ(result.record.adsSpinDate, c.expected) << std::hex << c.raw;
    }
}

// Builds a sample save with one part replaced.
struct SaveEdits {
    // The arrays below have four slots, so 4 would still fit and 5 is the first count that does
    // not.
    std::int32_t stateSize = 3;
    std::uint8_t sound = 1;
    // The second toWatch item, stored as a raw byte so that values other than 0 and 1 can be
    // written.
    std::uint8_t toWatchItem = 1;
    std::uint64_t date = 0;
    // Must write exactly one member value; more or fewer would shift each value after it.
    std::function<void(NrbfBuilder&)> spinDate = [](NrbfBuilder& b) { b.null(); };
};

// With default edits the result holds the values of sampleRecord(), so a refusal comes from the
// one field changed.
Bytes editedSample(const SaveEdits& e) {
    NrbfBuilder b;
    b.header(1).library(2, NrbfDialect{}.library).saveClass(1, 2);
    b.i32(3).i32(120).u8(e.sound).i32(5);
    e.spinDate(b);
    b.u64(e.date).ref(3).ref(4).ref(5);
    b.intList(3, 6, e.stateSize).boolList(4, 7, 3).listWithId(5, 3, 8, 3);
    // Each array has one slot more than its list counts, as .NET lists keep spare capacity.
    b.intArray(6, {1, 0, 2, 0}).boolArray(7, {0, e.toWatchItem, 0, 0}).intArray(8, {0, 5, 9, 0});
    return b.end().bytes;
}

TEST(NrbfReaderTest, RefusesSavesWhoseValuesDoNotFit) {
    const NrbfDialect d;
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    };
    // Builds a save with other member names or another type for level. The callback must write one
    // value per name, in order, because the lists are appended right after it.
    auto withSave = [&](std::vector<std::string_view> names, PT levelType,
                        std::function<void(NrbfBuilder&)> values) {
        NrbfBuilder b;
        b.header(1).library(2, d.library).saveClass(1, 2, names, levelType);
        values(b);
        b.sampleLists(3, 6).end();
        return b.bytes;
    };
    std::vector<std::string_view> nine(kSaveMembers.begin(), kSaveMembers.end());
    std::vector<std::string_view> eight(nine.begin(), nine.end() - 1);
    std::vector<std::string_view> ten = nine;
    // saveClass() types a tenth member as a date, so the matching case adds a 64-bit zero for it.
    ten.push_back("extra");
    std::vector<std::string_view> twice = nine;
    // The count stays nine, so a check of the number of members alone would let this through.
    twice[1] = "level";
    NrbfBuilder wrongItems;
    wrongItems.header(1).library(2, d.library).saveClass(1, 2).sampleValues(3, 4, 5);
    // List 5 takes its int list metadata from list 3 but points at array 7, which holds booleans.
    // Its type name is right and the mismatch shows only in the items.
    wrongItems.intList(3, 6, 3).boolList(4, 7, 3).listWithId(5, 3, 7, 3);
    wrongItems.intArray(6, {1, 0, 2}).boolArray(7, {0, 1, 0}).end();

    const Case cases[] = {
        {"count above the item array", editedSample({.stateSize = 5}), "exceeds its 4 items"},
        {"negative count", editedSample({.stateSize = -1}), "negative list count"},
        {"boolean byte 2", editedSample({.sound = 2}), "neither 0 nor 1"},
        {"list boolean byte 7", editedSample({.toWatchItem = 7}), "neither 0 nor 1"},
        {"date beyond year 9999", editedSample({.date = NrbfDateTime::kMaxTicks + 1}),
         "beyond year 9999"},
        {"spinDate that is not a string",
         editedSample({.spinDate = [](NrbfBuilder& b) { b.ref(6); }}), "not a string"},
        {"spinDate not UTF-8",
         editedSample({.spinDate = [](NrbfBuilder& b) { b.string(9, "\xC3\x28"); }}), "UTF-8"},
        {"member missing",
         withSave(
             eight, PT::Int32,
             [](NrbfBuilder& b) { b.i32(3).i32(120).u8(1).i32(5).null().u64(0).ref(3).ref(4); }),
         "has 8 members"},
        {"extra member",
         withSave(ten, PT::Int32, [](NrbfBuilder& b) { b.sampleValues(3, 4, 5).u64(0); }),
         "has 10 members"},
        {"member named twice",
         withSave(twice, PT::Int32, [](NrbfBuilder& b) { b.sampleValues(3, 4, 5); }),
         "written twice"},
        {"level of another type",
         withSave(nine, PT::Int64,
                  [](NrbfBuilder& b) {
                      // Level takes eight bytes here to match its declared type, so the rest of
                      // the record still lines up and the type is the one thing wrong.
                      b.u64(3).i32(120).u8(1).i32(5).null().u64(0).ref(3).ref(4).ref(5);
                  }),
         "level: not a 32-bit integer"},
        {"bool list where an int list belongs",
         withSave(nine, PT::Int32,
                  [](NrbfBuilder& b) {
                      // The first list reference is 4, the bool list, where 3 belongs.
                      b.i32(3).i32(120).u8(1).i32(5).null().u64(0).ref(4).ref(4).ref(5);
                  }),
         "state: list of unexpected type"},
        {"array where a list belongs",
         withSave(nine, PT::Int32,
                  [](NrbfBuilder& b) {
                      // The last reference goes straight to array 8, skipping the list object
                      // around it.
                      b.i32(3).i32(120).u8(1).i32(5).null().u64(0).ref(3).ref(4).ref(8);
                  }),
         "nbWatch: not a list"},
        {"int list over a bool array", wrongItems.bytes, "nbWatch: list items are not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult result = readPlayerData(c.file);
        EXPECT_EQ(result.status, NrbfReadStatus::Malformed);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // A late error must not leave earlier members behind: the record is still at its defaults.
        EXPECT_EQ(result.record, PlayerDataRecord{});
    }
}

TEST(NrbfReaderTest, RefusesDamagedAndHostileMessages) {
    const NrbfDialect d;
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    };
    // Takes the end off a valid message, adds the given records and closes it again, so the error
    // can come only from what was added.
    auto sampleWith = [](std::function<void(NrbfBuilder&)> extra) {
        Bytes base = builtSample();
        base.pop_back();
        NrbfBuilder b;
        b.bytes = base;
        extra(b);
        return b.end().bytes;
    };
    Bytes truncated = builtSample();
    // The last byte is the end record, so everything before it is complete and just the close is
    // missing.
    truncated.pop_back();
    Bytes badVersion = builtSample();
    // The header is a type byte, the root id (bytes 1 to 4), the header id (5 to 8) and then the
    // major version, so byte 9 is its lowest byte.
    badVersion[9] = 2;  // major version
    NrbfBuilder deep;
    deep.header(1);
    for (int i = 0; i < 200; ++i) {
        // Each class has one member and no value is written for it, so the next record becomes
        // that value: 200 levels deep in a few kilobytes.
        deep.record(RT::SystemClassWithMembers).i32(i + 1).str("Node").i32(1).str("next");
    }
    NrbfBuilder call;
    call.header(0).record(RT::MethodCall).u8(0).end();
    NrbfBuilder manyMembers;
    manyMembers.header(1).library(2, d.library).record(RT::ClassWithMembersAndTypes).i32(1);
    // Claims over two billion members but names one. The error wanted is about the bytes left, so
    // the count has to be weighed against the input before it is used.
    manyMembers.str("GeneralPlayerData").i32(0x7FFFFFFF).str("level").end();
    NrbfBuilder noRoot;
    // The header points to root 9, while the class is object 1 and no object 9 is defined.
    noRoot.header(9).library(2, d.library).saveClass(1, 2).sampleValues(3, 4, 5);
    noRoot.sampleLists(3, 6).end();

    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"no header", {0x0B}, "no serialisation header"},
        {"format version 2", badVersion, "format version"},
        {"no message end", truncated, "truncated"},
        {"dangling reference",
         sampleWith([](NrbfBuilder& b) { b.record(RT::ArraySingleObject).i32(60).i32(1).ref(61); }),
         "undefined object 61"},
        {"object id twice", sampleWith([](NrbfBuilder& b) { b.string(6, "again"); }),
         "defined twice"},
        {"library id twice", sampleWith([](NrbfBuilder& b) { b.library(2, "again"); }),
         "library id 2 defined twice"},
        {"undefined root", noRoot.bytes, "root object 9"},
        {"class metadata never seen",
         sampleWith([](NrbfBuilder& b) { b.record(RT::ClassWithId).i32(60).i32(77); }),
         "not seen before"},
        {"huge member count", manyMembers.bytes, "exceeds the bytes left"},
        {"huge primitive array", sampleWith([](NrbfBuilder& b) {
             // Announces 2147483647 integers and supplies one, so the count cannot be used as an
             // amount to allocate.
             b.record(RT::ArraySinglePrimitive).i32(60).i32(0x7FFFFFFF).u8(8).i32(1);
         }),
         "truncated"},
        {"null run past the array", sampleWith([](NrbfBuilder& b) {
             // Three slots, but a run of four nulls.
             b.record(RT::ArraySingleObject).i32(60).i32(3);
             b.record(RT::ObjectNullMultiple256).u8(4);
         }),
         "past the end"},
        {"null run as a member", sampleWith([](NrbfBuilder& b) {
             // One member can take one null, not a run; runs are meant for array elements.
             b.record(RT::SystemClassWithMembers).i32(60).str("X").i32(1).str("a");
             b.record(RT::ObjectNullMultiple256).u8(2);
         }),
         "outside an array"},
        {"rectangular array too large", sampleWith([](NrbfBuilder& b) {
             b.record(RT::BinaryArray).i32(60).u8(2).i32(3);
             // The three lengths multiply to 2^48, which would wrap to 0 in 32 bits, so the
             // product needs a wider type or a check at each step.
             b.i32(0x10000).i32(0x10000).i32(0x10000).u8(0).u8(8);
         }),
         "too many elements"},
        {"string length past the end", sampleWith([](NrbfBuilder& b) {
             // Lengths hold seven bits a byte, lowest first. Four times 0xFF and then 0x07 give
             // 2147483647, the largest legal length, so the complaint is about the missing bytes.
             b.record(RT::BinaryObjectString).i32(60).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF);
             b.u8(0x07);
         }),
         "truncated"},
        {"string length over 31 bits", sampleWith([](NrbfBuilder& b) {
             // With 0x08 as the fifth byte the length becomes 0x8FFFFFFF, which needs a 32nd bit
             // and is refused as a number before any text is looked for.
             b.record(RT::BinaryObjectString).i32(60).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF);
             b.u8(0x08);
         }),
         "31 bits"},
        {"invalid primitive type", sampleWith([](NrbfBuilder& b) {
             b.record(RT::ArraySinglePrimitive).i32(60).i32(1).u8(18).i32(1);
         }),
         "invalid primitive type"},
        {"deep nesting", deep.end().bytes, "nested too deeply"},
        {"remote call", call.bytes, "record type 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult result = readPlayerData(c.file);
        EXPECT_EQ(result.status, NrbfReadStatus::Malformed);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace sl::game::test

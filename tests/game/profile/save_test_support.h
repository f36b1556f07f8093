// Test helpers for the save-file code: loading the sample files kept in
// tests/data/nrbf, and a small builder that writes raw records so a test can
// compose a message the game's own writer would never produce.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/nrbf_format.h"
#include "game/profile/player_data_record.h"
#include "game/profile/save_dialect.h"
#include "game/profile/save_layout.h"

namespace sl::game::test {

using Bytes = std::vector<std::uint8_t>;

/// The AdsspinDate ticks of the sample files that set spinDate (2024-05-01).
inline constexpr std::int64_t kSampleTicks = 638500000000000000;

/// The bytes of a sample file in tests/data/nrbf (empty when missing).
inline Bytes loadNrbfSample(const std::string& name) {
    std::ifstream in(std::string(SL_SOURCE_DIR) + "/tests/data/nrbf/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The values the sample files' README gives for dotnet_playerdata_add.bin.
inline PlayerDataRecord sampleRecord() {
    PlayerDataRecord r;
    r.level = 3;
    r.coins = 120;
    r.sound = true;
    r.adsSpinVideo = 5;
    r.state = {1, 0, 2};
    r.toWatch = {false, true, false};
    r.nbWatch = {0, 5, 9};
    return r;
}

/// Appends raw records and fields, little-endian. Strings are written as given,
/// without any UTF-8 repair.
class NrbfBuilder {
public:
    using RT = nrbf::RecordType;
    using PT = nrbf::PrimitiveType;

    NrbfBuilder& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBuilder& record(RT t) { return u8(static_cast<std::uint8_t>(t)); }
    NrbfBuilder& i32(std::int32_t v) { return uint(static_cast<std::uint32_t>(v), 4); }
    NrbfBuilder& u64(std::uint64_t v) { return uint(v, 8); }
    NrbfBuilder& str(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            const std::uint8_t low = n & 0x7F;
            n >>= 7;
            u8(n ? (low | 0x80) : low);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }

    NrbfBuilder& header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    NrbfBuilder& library(std::int32_t id, std::string_view name) {
        return record(RT::BinaryLibrary).i32(id).str(name);
    }
    NrbfBuilder& end() { return record(RT::MessageEnd); }
    NrbfBuilder& ref(std::int32_t id) { return record(RT::MemberReference).i32(id); }
    NrbfBuilder& null() { return record(RT::ObjectNull); }
    NrbfBuilder& string(std::int32_t id, std::string_view text) {
        return record(RT::BinaryObjectString).i32(id).str(text);
    }
    NrbfBuilder& typed(PT t) {
        return record(RT::MemberPrimitiveTyped).u8(static_cast<std::uint8_t>(t));
    }

    /// The save class record up to its values, with the standard member types
    /// (`intType` in place of Int32 for the first member when given).
    NrbfBuilder& saveClass(std::int32_t id, std::int32_t libraryId,
                           std::vector<std::string_view> names = {kSaveMembers.begin(),
                                                                  kSaveMembers.end()},
                           PT levelType = PT::Int32) {
        record(RT::ClassWithMembersAndTypes).i32(id).str(kSaveClassName);
        i32(static_cast<std::int32_t>(names.size()));
        for (auto n : names) {
            str(n);
        }
        const std::uint8_t kinds[] = {0, 0, 0, 0, 1, 0, 3, 3, 3, 0, 0, 0};
        for (std::size_t i = 0; i < names.size(); ++i) {
            u8(kinds[i]);
        }
        const NrbfDialect d;
        const std::uint8_t prims[] = {static_cast<std::uint8_t>(levelType), 8, 1, 8};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i < 4) {
                u8(prims[i]);
            } else if (i == 5 || i >= 9) {
                u8(13);
            } else if (i == 6 || i == 8) {
                str(d.intListType);
            } else if (i == 7) {
                str(d.boolListType);
            }
        }
        return i32(libraryId);
    }
    /// The standard typed values for the sample record, lists as references.
    NrbfBuilder& sampleValues(std::int32_t stateId, std::int32_t toWatchId,
                              std::int32_t nbWatchId) {
        i32(3).i32(120).u8(1).i32(5).null().u64(0);
        return ref(stateId).ref(toWatchId).ref(nbWatchId);
    }
    /// A list class record with metadata and its values.
    NrbfBuilder& listClass(std::int32_t id, std::string_view type, PT element, std::int32_t itemsId,
                           std::int32_t size, std::int32_t version) {
        record(RT::SystemClassWithMembersAndTypes).i32(id).str(type).i32(3);
        str("_items").str("_size").str("_version");
        u8(7).u8(0).u8(0).u8(static_cast<std::uint8_t>(element)).u8(8).u8(8);
        return ref(itemsId).i32(size).i32(version);
    }
    NrbfBuilder& intList(std::int32_t id, std::int32_t itemsId, std::int32_t size) {
        return listClass(id, NrbfDialect{}.intListType, PT::Int32, itemsId, size, size);
    }
    NrbfBuilder& boolList(std::int32_t id, std::int32_t itemsId, std::int32_t size) {
        return listClass(id, NrbfDialect{}.boolListType, PT::Boolean, itemsId, size, size);
    }
    NrbfBuilder& listWithId(std::int32_t id, std::int32_t metadataId, std::int32_t itemsId,
                            std::int32_t size) {
        return record(RT::ClassWithId).i32(id).i32(metadataId).ref(itemsId).i32(size).i32(size);
    }
    NrbfBuilder& intArray(std::int32_t id, std::initializer_list<std::int32_t> items) {
        record(RT::ArraySinglePrimitive).i32(id).i32(static_cast<std::int32_t>(items.size()));
        u8(8);
        for (auto v : items) {
            i32(v);
        }
        return *this;
    }
    NrbfBuilder& boolArray(std::int32_t id, std::initializer_list<std::uint8_t> items) {
        record(RT::ArraySinglePrimitive).i32(id).i32(static_cast<std::int32_t>(items.size()));
        u8(1);
        for (auto v : items) {
            u8(v);
        }
        return *this;
    }

    /// The sample record's three lists and arrays with the given ids, written
    /// after the root as BinaryFormatter orders them.
    NrbfBuilder& sampleLists(std::int32_t firstListId, std::int32_t firstArrayId) {
        const std::int32_t l = firstListId, a = firstArrayId;
        intList(l, a, 3).boolList(l + 1, a + 1, 3).listWithId(l + 2, l, a + 2, 3);
        return intArray(a, {1, 0, 2, 0})
            .boolArray(a + 1, {0, 1, 0, 0})
            .intArray(a + 2, {0, 5, 9, 0});
    }

    Bytes bytes;

private:
    NrbfBuilder& uint(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
};

/// A sample save as the builder composes it: root 1, library 2, lists 3..5,
/// arrays 6..8; equal in content to dotnet_playerdata_add.bin.
inline Bytes builtSample() {
    NrbfBuilder b;
    b.header(1).library(2, NrbfDialect{}.library).saveClass(1, 2).sampleValues(3, 4, 5);
    b.sampleLists(3, 6).end();
    return b.bytes;
}

}  // namespace sl::game::test

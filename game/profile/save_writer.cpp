// Save-file writer. The object ids and record order follow BinaryFormatter:
// root 1, the library next, then ids in member order as members are written
// (the spinDate string inline, the lists by reference), the lists breadth
// first, each list's item array taking the next id when its list is written.
#include "game/profile/save_writer.h"

#include <algorithm>
#include <string_view>

#include "engine/platform/nrbf_format.h"
#include "engine/platform/nrbf_utf8.h"
#include "game/profile/save_layout.h"

namespace sl::game {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Collects the message in memory, with numbers in little-endian order. Nothing can be patched
// afterwards, so ids and lengths must be known when they are written.
class ByteWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void record(RecordType t) { u8(static_cast<std::uint8_t>(t)); }
    void i32(std::int32_t v) { uint(static_cast<std::uint32_t>(v), 4); }
    void u64(std::uint64_t v) { uint(v, 8); }
    // Writes the length in bytes, then the text. The length goes out seven bits at a time, lowest
    // first, with the high bit set while more follow: 300 becomes AC 02.
    void string(std::string_view text) {
        const std::string safe = nrbf::sanitizeUtf8(text);
        // Counted on the sanitised copy, because that is what gets written and its size may differ
        // from the input's.
        std::uint32_t n = static_cast<std::uint32_t>(safe.size());
        // The test comes last so that an empty string still writes its single zero length byte.
        do {
            const std::uint8_t low = n & 0x7F;
            n >>= 7;
            u8(n ? (low | 0x80) : low);
        } while (n);
        out_.insert(out_.end(), safe.begin(), safe.end());
    }
    // Hands over the buffer by moving it, so this must be the last call on the writer.
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    void uint(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<std::uint8_t> out_;
};

// Capacity of a list after adding n items one at a time: 4, then doubling,
// capped at the runtime's largest array.
std::int32_t capacityFor(std::size_t n) {
    constexpr std::int64_t kMaxArray = 0x7FEFFFFF;
    if (n == 0) {
        return 0;
    }
    // Five items give 8 and nine give 16. The 64-bit type keeps the doubling from overflowing
    // before the cap applies.
    std::int64_t c = 4;
    while (c < static_cast<std::int64_t>(n)) {
        c = std::min(c * 2, kMaxArray);
        // At the cap, further doubling changes nothing, so a larger n would loop for ever without
        // this exit.
        if (c == kMaxArray) {
            break;
        }
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(c, static_cast<std::int64_t>(n)));
}

// The counterpart of dateOf in the reader: ticks in the low 62 bits, kind in the top two.
// Out-of-range input is adjusted instead of reported.
std::uint64_t encodeDate(const NrbfDateTime& d) {
    // Besides keeping the date readable, the clamp stops a negative or huge tick count from
    // spilling into the kind bits.
    const std::int64_t ticks = std::clamp<std::int64_t>(d.ticks, 0, NrbfDateTime::kMaxTicks);
    const bool knownKind = d.kind == NrbfDateTime::kUtc || d.kind == NrbfDateTime::kLocal;
    const std::uint64_t kind = knownKind ? static_cast<std::uint64_t>(d.kind) : 0;
    return static_cast<std::uint64_t>(ticks) | (kind << 62);
}

// The values follow the order of kListMembers. Both forms of list record, with and without
// metadata, end in these same three.
void writeListMembers(ByteWriter& w, std::int32_t itemsId, std::size_t count) {
    w.record(RecordType::MemberReference);
    w.i32(itemsId);
    w.i32(static_cast<std::int32_t>(count));  // _size
    w.i32(static_cast<std::int32_t>(count));  // _version: one change per added item
}

// A list class record carrying its metadata (the first list of its type).
void writeListClass(ByteWriter& w, std::int32_t id, std::string_view typeName,
                    PrimitiveType element, std::int32_t itemsId, std::size_t count) {
    w.record(RecordType::SystemClassWithMembersAndTypes);
    w.i32(id);
    w.string(typeName);
    w.i32(static_cast<std::int32_t>(kListMembers.size()));
    for (std::string_view name : kListMembers) {
        w.string(name);
    }
    // First comes the kind of each of the three members, then one detail byte for each: the
    // array's element type and the integer type of the two counters.
    w.u8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    w.u8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.u8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.u8(static_cast<std::uint8_t>(element));
    w.u8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    w.u8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    writeListMembers(w, itemsId, count);
}

template <class List>
void writeItems(ByteWriter& w, std::int32_t id, PrimitiveType element, const List& items) {
    // The array is written at full capacity with zeros in the spare places, as a grown list would
    // hold it. Five integers give a length of 8 and 32 bytes of items.
    const std::int32_t capacity = capacityFor(items.size());
    w.record(RecordType::ArraySinglePrimitive);
    w.i32(id);
    w.i32(capacity);
    w.u8(static_cast<std::uint8_t>(element));
    for (std::int32_t i = 0; i < capacity; ++i) {
        const bool used = static_cast<std::size_t>(i) < items.size();
        if (element == PrimitiveType::Boolean) {
            w.u8(used && items[i] ? 1 : 0);
        } else {
            w.i32(used ? static_cast<std::int32_t>(items[i]) : 0);
        }
    }
}

}  // namespace

// Object ids are handed out in step with the writing order. With a spinDate the string is 3, the
// lists 4 to 6 and their item arrays 7 to 9; without one the lists start at 3. Moving a nextId++
// changes the ids in the file.
std::vector<std::uint8_t> writePlayerData(const PlayerDataRecord& r, const NrbfDialect& dialect) {
    constexpr std::int32_t kRootId = 1;
    constexpr std::int32_t kLibraryId = 2;
    ByteWriter w;

    w.record(RecordType::SerializedStreamHeader);
    w.i32(kRootId);
    w.i32(-1);  // header id
    w.i32(1);   // format version 1.0
    w.i32(0);

    w.record(RecordType::BinaryLibrary);
    w.i32(kLibraryId);
    w.string(dialect.library);

    w.record(RecordType::ClassWithMembersAndTypes);
    w.i32(kRootId);
    w.string(kSaveClassName);
    w.i32(static_cast<std::int32_t>(kSaveMembers.size()));
    for (std::string_view name : kSaveMembers) {
        w.string(name);
    }
    // One kind per entry of kSaveMembers, in the same order. A change to the members must also be
    // made here, in the details below and in the order of the values.
    for (BinaryType t :
         {BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive,
          BinaryType::Primitive, BinaryType::String, BinaryType::Primitive, BinaryType::SystemClass,
          BinaryType::SystemClass, BinaryType::SystemClass}) {
        w.u8(static_cast<std::uint8_t>(t));
    }
    // Details for the primitive members only. The string between them needs none, and the three
    // lists give their type names next.
    for (PrimitiveType t : {PrimitiveType::Int32, PrimitiveType::Int32, PrimitiveType::Boolean,
                            PrimitiveType::Int32, PrimitiveType::DateTime}) {
        w.u8(static_cast<std::uint8_t>(t));
    }
    w.string(dialect.intListType);
    w.string(dialect.boolListType);
    w.string(dialect.intListType);
    // Closes the class metadata by naming its library, so it must equal the id in the library
    // record above.
    w.i32(kLibraryId);

    std::int32_t nextId = kLibraryId + 1;
    // The types are declared above, so primitive values are written bare, without a record tag.
    w.i32(r.level);
    w.i32(r.coins);
    w.u8(r.sound ? 1 : 0);
    w.i32(r.adsSpinVideo);
    if (r.spinDate) {
        w.record(RecordType::BinaryObjectString);
        w.i32(nextId++);
        w.string(*r.spinDate);
    } else {
        // A null string takes no object id, so all later ids move down by one.
        w.record(RecordType::ObjectNull);
    }
    w.u64(encodeDate(r.adsSpinDate));
    // The three ids are reserved before their lists are written, since the root refers forward to
    // them.
    const std::int32_t stateId = nextId++;
    const std::int32_t toWatchId = nextId++;
    const std::int32_t nbWatchId = nextId++;
    for (std::int32_t id : {stateId, toWatchId, nbWatchId}) {
        w.record(RecordType::MemberReference);
        w.i32(id);
    }

    const std::int32_t stateItems = nextId++;
    writeListClass(w, stateId, dialect.intListType, PrimitiveType::Int32, stateItems,
                   r.state.size());
    const std::int32_t toWatchItems = nextId++;
    writeListClass(w, toWatchId, dialect.boolListType, PrimitiveType::Boolean, toWatchItems,
                   r.toWatch.size());
    // Every empty integer list shares the runtime's one empty array, so an
    // empty nbWatch refers to the array of an empty state.
    const bool sharedEmpty = r.state.empty() && r.nbWatch.empty();
    // Sharing happens only when both lists are empty. Otherwise nbWatch takes an id of its own,
    // even if it alone is empty.
    const std::int32_t nbWatchItems = sharedEmpty ? stateItems : nextId++;
    w.record(RecordType::ClassWithId);  // same type as state: reuses its metadata
    w.i32(nbWatchId);
    // Names the object whose metadata is reused, so the full record of `state` must come earlier
    // in the stream.
    w.i32(stateId);
    writeListMembers(w, nbWatchItems, r.nbWatch.size());

    writeItems(w, stateItems, PrimitiveType::Int32, r.state);
    writeItems(w, toWatchItems, PrimitiveType::Boolean, r.toWatch);
    // In the shared case the array is already in the stream under that id, and a second copy would
    // define the same id twice.
    if (!sharedEmpty) {
        writeItems(w, nbWatchItems, PrimitiveType::Int32, r.nbWatch);
    }
    w.record(RecordType::MessageEnd);
    return w.take();
}

}  // namespace sl::game

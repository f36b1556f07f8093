// Record-by-record parser for serialised messages. Memory use is bounded by
// the input: every stored item consumes at least one input byte, and runs of
// nulls in object arrays are counted, not stored.
#include "engine/platform/nrbf_parser.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/nrbf_byte_cursor.h"
#include "engine/platform/nrbf_utf8.h"

namespace sl::nrbf {
namespace {

// .NET arrays have at most 32 dimensions.
constexpr std::int32_t kMaxRank = 32;

std::string recordName(std::uint8_t type) {
    return "record type " + std::to_string(type);
}

// One parser object handles one message. run() walks the top-level records; readObject() and
// readValue() call each other for objects written inline, and each finished object lands in graph_
// under its id. The code after an in_.fail() call relies on it not returning: several places
// dereference an iterator or optional that the failed check has just found empty.
class GraphParser {
public:
    explicit GraphParser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    Graph run() {
        if (in_.u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            in_.fail("no serialisation header");
        }
        // Only stored here. The root object's record comes later in the stream, so checkLinks()
        // looks the id up once everything has been read.
        graph_.rootId = in_.i32();
        in_.i32();  // header id: only used by remote calls
        const std::int32_t major = in_.i32();
        const std::int32_t minor = in_.i32();
        if (major != 1 || minor != 0) {
            in_.fail("unsupported format version " + std::to_string(major) + "." +
                     std::to_string(minor));
        }
        for (;;) {
            const std::uint8_t type = in_.u8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                break;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                readLibrary();
                continue;
            }
            if (!isObjectRecord(type)) {
                in_.fail("unexpected " + recordName(type) + " between objects");
            }
            // The returned id can be dropped because readObject() has already stored the object in
            // the graph. Depth 0 marks a top-level record.
            readObject(static_cast<RecordType>(type), 0);
        }
        checkLinks();
        // graph_ is a member, so without the move it would be copied. The parser is left with a
        // moved-from graph, which is why run() can be called only once per parser.
        return std::move(graph_);
    }

private:
    // Decides for both run() and readValue() whether a byte may be passed to readObject(). The
    // list must match the cases of the switch there: a kind added only here would end in "not an
    // object record".
    static bool isObjectRecord(std::uint8_t type) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    void readLibrary() {
        const std::int32_t id = in_.i32();
        std::string name = in_.lengthPrefixedString();
        // emplace() keeps the first entry and reports false for a repeated id, so a second
        // definition ends the parse instead of replacing the first name.
        if (!graph_.libraries.emplace(id, std::move(name)).second) {
            in_.fail("library id " + std::to_string(id) + " defined twice");
        }
    }

    // A count read from the file, checked against the bytes left: every counted
    // item takes at least `minBytesEach` bytes. Array lengths pass 0: their
    // elements are checked as they are read, since one null record may stand
    // for many elements.
    std::int32_t readCount(const char* what, std::size_t minBytesEach) {
        const std::int32_t n = in_.i32();
        if (n < 0) {
            in_.fail(std::string("negative ") + what);
        }
        // The negative check above must come first, since a negative n would turn into a huge
        // unsigned number here. With one byte each, a count of 500 and 100 bytes left fails; with
        // minBytesEach 0 the product is 0 and this test passes for any length.
        if (static_cast<std::uint64_t>(n) * minBytesEach > in_.remaining()) {
            in_.fail(std::string(what) + " " + std::to_string(n) + " exceeds the bytes left");
        }
        return n;
    }

    // The primitive type bytes of members, arrays and typed values are all read through here, so
    // readPrimitive() and readPrimitiveElements() get only types that isValuePrimitive() accepted.
    PrimitiveType readPrimitiveType() {
        const auto t = static_cast<PrimitiveType>(in_.u8());
        if (!isValuePrimitive(t)) {
            in_.fail("invalid primitive type " + std::to_string(static_cast<int>(t)));
        }
        return t;
    }

    // The extra type information that follows a member's or array's type kind.
    MemberType readTypeInfo(std::uint8_t kind) {
        // Checked as a number before the cast, with PrimitiveArray as the upper bound. Kinds that
        // reach the default case below have no further bytes in the stream, so nothing is read for
        // them.
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            in_.fail("invalid member type kind " + std::to_string(kind));
        }
        MemberType t;
        t.binaryType = static_cast<BinaryType>(kind);
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = readPrimitiveType();
                break;
            case BinaryType::SystemClass:
                t.className = in_.lengthPrefixedString();
                break;
            case BinaryType::Class:
                t.className = in_.lengthPrefixedString();
                t.libraryId = in_.i32();
                // The library record may come later in the stream, so the id is only noted here
                // and looked up in checkLinks().
                usedLibraries_.push_back(t.libraryId);
                break;
            default:
                break;
        }
        return t;
    }

    // Fixed-size values keep their raw bit pattern in `bits`. For Char and Decimal only the cursor
    // moves: the returned value carries the type but not the content.
    Value readPrimitive(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitive = type;
        if (const std::size_t size = fixedPrimitiveSize(type)) {
            auto bytes = in_.take(size);
            for (std::size_t i = 0; i < size; ++i) {
                // Little-endian: the first byte is the lowest. The bytes 2C 01 00 00 give 0x2C +
                // (0x01 << 8) = 300. Shorter values are zero-extended, not sign-extended, so a
                // four-byte -1 is held as 0x00000000FFFFFFFF and a reader must narrow it to its
                // own type first.
                v.bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
            }
        } else if (type == PrimitiveType::Char) {
            // One UTF-16 unit: a sequence of at most three bytes.
            auto rest = in_.rest();
            // Four bytes are enough to recognise the longest UTF-8 sequence. A four-byte one is
            // recognised and then refused, because it stands for two UTF-16 units and a Char holds
            // one. The cursor moves only in the take() below.
            auto n = utf8SequenceLength(std::string_view(reinterpret_cast<const char*>(rest.data()),
                                                         std::min<std::size_t>(rest.size(), 4)));
            if (!n || *n > 3) {
                in_.fail("invalid character value");
            }
            in_.take(*n);
        } else if (type == PrimitiveType::Decimal) {
            // The value is stored as length-prefixed text; reading it is what brings the cursor to
            // the next item.
            in_.lengthPrefixedString();
        } else {
            in_.fail("invalid primitive type");
        }
        return v;
    }

    // Characters of a char array, counted in UTF-16 units.
    void skipChars(std::int64_t units) {
        // The array length counts UTF-16 units while the stream holds UTF-8, so the byte size is
        // known only after walking the text. A four-byte sequence counts as two units: for 3 units
        // holding "a" and one such character, the count goes 3, 2, 0.
        while (units > 0) {
            auto rest = in_.rest();
            auto n = utf8SequenceLength(std::string_view(reinterpret_cast<const char*>(rest.data()),
                                                         std::min<std::size_t>(rest.size(), 4)));
            if (!n) {
                in_.fail("invalid character in array");
            }
            units -= (*n == 4) ? 2 : 1;
            in_.take(*n);
        }
        // Reached when one unit was left and a four-byte sequence took two, as with "a" and such a
        // character in an array of length 2: 2, 1, -1.
        if (units < 0) {
            in_.fail("character array splits a surrogate pair");
        }
    }

    // One value record of a member or array element. Libraries written before it
    // are read on the way. `nullRun`, given only inside arrays, receives how many
    // elements a null record covers.
    Value readValue(int depth, std::int64_t* nullRun) {
        // Loops only for library records, which are not values themselves; every other record kind
        // returns or fails.
        for (;;) {
            const std::uint8_t type = in_.u8();
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    readLibrary();
                    continue;
                case RecordType::ObjectNull:
                    if (nullRun) {
                        *nullRun = 1;
                    }
                    return Value{};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // readMembers() passes null because it asks for exactly one member per call,
                    // so a run covering several could not be accounted for there.
                    if (!nullRun) {
                        in_.fail("null run outside an array");
                    }
                    const bool small =
                        type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256);
                    // The short form has a one-byte count, the long form a signed 32-bit one that
                    // may be negative. A negative run would move readElementRecords() backwards
                    // and a zero run would fill no element, so both are refused.
                    const std::int64_t n = small ? in_.u8() : in_.i32();
                    if (n < 1) {
                        in_.fail("empty or negative null run");
                    }
                    *nullRun = n;
                    return Value{};
                }
                case RecordType::MemberReference: {
                    Value v;
                    v.kind = Value::Kind::Reference;
                    // The target may be defined later in the stream, so the id is stored unchecked
                    // until checkLinks().
                    v.id = in_.i32();
                    return v;
                }
                case RecordType::MemberPrimitiveTyped:
                    // Here the type byte stands in front of the value. Primitive members of a
                    // typed class lack both it and the record byte, and are read directly in
                    // readMembers().
                    return readPrimitive(readPrimitiveType());
                default: {
                    if (!isObjectRecord(type)) {
                        in_.fail("unexpected " + recordName(type) + " as a value");
                    }
                    Value v;
                    v.kind = Value::Kind::Reference;
                    // The inline object is stored in the graph like a top-level one and only its
                    // id is kept here, so users of the graph see no difference between an object
                    // written in place and one referred to. This is the one step where the depth
                    // grows.
                    v.id = readObject(static_cast<RecordType>(type), depth + 1);
                    return v;
                }
            }
        }
    }

    // Reads the object record whose type byte was just read; returns its id.
    std::int32_t readObject(RecordType type, int depth) {
        // Each level adds several nested calls to the stack, so the limit bounds the stack use
        // whatever the input says. Depth 64 is still accepted and 65 is refused.
        if (depth > kMaxInlineDepth) {
            in_.fail("objects nested too deeply");
        }
        GraphObject obj;
        std::int32_t id = 0;
        switch (type) {
            case RecordType::ClassWithId: {
                id = in_.i32();
                const std::int32_t metadataId = in_.i32();
                // The metadata id is the object id of an earlier class record that carried its own
                // layout. Objects read through this case add no entry to the map, so a later
                // record must name that first object, not another one that reused its layout.
                auto it = layoutOfObject_.find(metadataId);
                if (it == layoutOfObject_.end()) {
                    in_.fail("class metadata of object " + std::to_string(metadataId) +
                             " not seen before");
                }
                obj.layout = it->second;
                break;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                id = readLayout(type, obj);
                break;
            case RecordType::BinaryObjectString:
                obj.kind = GraphObject::Kind::String;
                id = in_.i32();
                obj.text = in_.lengthPrefixedString();
                break;
            case RecordType::BinaryArray:
                id = readBinaryArray(obj, depth);
                break;
            case RecordType::ArraySinglePrimitive: {
                obj.kind = GraphObject::Kind::Array;
                id = in_.i32();
                obj.length = readCount("array length", 0);
                obj.singleZeroBased = true;
                readPrimitiveElements(obj, readPrimitiveType());
                break;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                obj.kind = GraphObject::Kind::Array;
                id = in_.i32();
                obj.length = readCount("array length", 0);
                obj.singleZeroBased = true;
                readElementRecords(obj, depth);
                break;
            default:
                in_.fail("not an object record");
        }
        if (id == 0) {
            in_.fail("object id 0");
        }
        if (obj.kind == GraphObject::Kind::Class) {
            // Shared by all class records, and done after the switch because the layout must be
            // known first. The members' inline objects are read and stored before this object is,
            // so a member that refers back to its parent has only an id until checkLinks().
            readMembers(obj, depth);
        }
        if (!graph_.objects.emplace(id, std::move(obj)).second) {
            in_.fail("object id " + std::to_string(id) + " defined twice");
        }
        return id;
    }

    // Class info and, for the typed records, member types; returns the object id.
    std::int32_t readLayout(RecordType type, GraphObject& obj) {
        const bool system = type == RecordType::SystemClassWithMembers ||
                            type == RecordType::SystemClassWithMembersAndTypes;
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        ClassLayout layout;
        const std::int32_t id = in_.i32();
        layout.name = in_.lengthPrefixedString();
        layout.system = system;
        layout.typed = typed;
        // Each member name takes at least its length prefix, one byte. This keeps the reserve()
        // calls below within the size of the input.
        const std::int32_t count = readCount("member count", 1);
        layout.memberNames.reserve(count);
        for (std::int32_t i = 0; i < count; ++i) {
            layout.memberNames.push_back(in_.lengthPrefixedString());
        }
        if (typed) {
            // The kind bytes of all members come first, followed by the extra information in the
            // same order. For a Primitive and then a Class member that is two kind bytes, one
            // primitive type byte, then a class name and a library id. Reading kind and
            // information in pairs would lose the position.
            auto kinds = in_.take(static_cast<std::size_t>(count));
            layout.memberTypes.reserve(count);
            for (std::uint8_t kind : kinds) {
                layout.memberTypes.push_back(readTypeInfo(kind));
            }
        }
        // For a non-system class the library id follows the member types, so it cannot be read
        // together with the name.
        if (!system) {
            layout.libraryId = in_.i32();
            usedLibraries_.push_back(layout.libraryId);
        }
        obj.kind = GraphObject::Kind::Class;
        // An index rather than a pointer, because the vector may reallocate when later layouts are
        // added. It is taken before the push_back(), so it is the position the new layout gets.
        obj.layout = graph_.layouts.size();
        graph_.layouts.push_back(std::move(layout));
        // Registered before the members so later ClassWithId records can reuse it.
        if (!layoutOfObject_.emplace(id, obj.layout).second) {
            in_.fail("object id " + std::to_string(id) + " defined twice");
        }
        return id;
    }

    void readMembers(GraphObject& obj, int depth) {
        const std::size_t count = graph_.layouts[obj.layout].memberNames.size();
        obj.members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Re-index each time: nested records may grow the layout table.
            const ClassLayout& layout = graph_.layouts[obj.layout];
            // Typed primitives are written bare, with no record byte in front. Everything else
            // arrives as a record, including the primitives of an untyped class, which carry their
            // own type byte.
            if (layout.typed && layout.memberTypes[i].binaryType == BinaryType::Primitive) {
                obj.members.push_back(readPrimitive(layout.memberTypes[i].primitive));
            } else {
                obj.members.push_back(readValue(depth, nullptr));
            }
        }
    }

    std::int32_t readBinaryArray(GraphObject& obj, int depth) {
        obj.kind = GraphObject::Kind::Array;
        const std::int32_t id = in_.i32();
        const std::uint8_t shape = in_.u8();
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            in_.fail("invalid array shape " + std::to_string(shape));
        }
        const auto arrayType = static_cast<BinaryArrayType>(shape);
        const bool rectangular = arrayType == BinaryArrayType::Rectangular ||
                                 arrayType == BinaryArrayType::RectangularOffset;
        const bool offset = arrayType == BinaryArrayType::SingleOffset ||
                            arrayType == BinaryArrayType::JaggedOffset ||
                            arrayType == BinaryArrayType::RectangularOffset;
        const std::int32_t rank = in_.i32();
        // Only the rectangular shapes may have more than one dimension. The upper limit also
        // bounds the loops over the dimensions below.
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
            in_.fail("invalid array rank " + std::to_string(rank));
        }
        std::int64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t n = in_.i32();
            if (n < 0) {
                in_.fail("negative array length");
            }
            // Checked after every step, so both factors stay below 2^31 and the product fits 64
            // bits. Dimensions 3 and 4 give 12; 50000 by 50000 gives 2,500,000,000 and is refused.
            // A zero dimension makes the whole array empty.
            total *= n;
            if (total > std::numeric_limits<std::int32_t>::max()) {
                in_.fail("array has too many elements");
            }
        }
        bool zeroBased = true;
        if (offset) {
            for (std::int32_t i = 0; i < rank; ++i) {
                zeroBased = zeroBased && in_.i32() == 0;
            }
        }
        // Only the flat element count is kept, not the length of each dimension. A rectangular
        // array of rank 1 is not marked as single either.
        obj.length = total;
        obj.singleZeroBased = rank == 1 && zeroBased && !rectangular;
        const MemberType elements = readTypeInfo(in_.u8());
        if (elements.binaryType == BinaryType::Primitive) {
            readPrimitiveElements(obj, elements.primitive);
        } else {
            readElementRecords(obj, depth);
        }
        return id;
    }

    void readPrimitiveElements(GraphObject& obj, PrimitiveType type) {
        obj.elementType = type;
        // Size 0 means a type of variable length, which takes one of the other branches.
        // Fixed-size elements are not decoded one by one: `raw` receives the whole block of bytes.
        if (const std::size_t size = fixedPrimitiveSize(type)) {
            // length <= 2^31-1 and size <= 8: the product fits 64 bits.
            obj.raw = in_.take(static_cast<std::size_t>(obj.length) * size);
        } else if (type == PrimitiveType::Char) {
            in_.require(static_cast<std::size_t>(obj.length) / 2, "character array");
            skipChars(obj.length);
        } else {
            in_.require(static_cast<std::size_t>(obj.length), "decimal array");
            for (std::int64_t i = 0; i < obj.length; ++i) {
                in_.lengthPrefixedString();
            }
        }
    }

    void readElementRecords(GraphObject& obj, int depth) {
        std::int64_t done = 0;
        while (done < obj.length) {
            std::int64_t run = 1;
            Value v = readValue(depth, &run);
            // Compared with what is left, so `done` can never pass the length. In an array of 5
            // with 3 done, a run of 2 completes it and a run of 3 fails.
            if (run > obj.length - done) {
                in_.fail("null run past the end of the array");
            }
            // Because nulls are dropped, a position in `items` is not an array index: an object,
            // three nulls and an object give length 5 but two items.
            if (v.kind != Value::Kind::Null) {
                obj.items.push_back(v);
            }
            done += run;
        }
    }

    // Runs after the last record because references, the root and library ids may all point
    // forward in the stream. Until it has passed, an id in the graph may lead nowhere.
    void checkLinks() const {
        auto check = [&](const Value& v) {
            if (v.kind == Value::Kind::Reference && !graph_.find(v.id)) {
                throw ParseError("reference to undefined object " + std::to_string(v.id));
            }
        };
        for (const auto& [id, obj] : graph_.objects) {
            for (const Value& v : obj.members) {
                check(v);
            }
            for (const Value& v : obj.items) {
                check(v);
            }
        }
        if (!graph_.find(graph_.rootId)) {
            throw ParseError("root object " + std::to_string(graph_.rootId) + " is not defined");
        }
        // The list may hold the same id many times; that only repeats a lookup.
        for (std::int32_t lib : usedLibraries_) {
            if (!graph_.libraries.count(lib)) {
                throw ParseError("library " + std::to_string(lib) + " is not defined");
            }
        }
    }

    ByteCursor in_;
    Graph graph_;
    // From the id of an object whose record carried a class layout to the index of that layout in
    // graph_.layouts.
    std::unordered_map<std::int32_t, std::size_t> layoutOfObject_;
    std::vector<std::int32_t> usedLibraries_;
};

}  // namespace

// A new parser for each call, so no ids or layouts carry over between messages. The caller must
// keep the memory behind `bytes` alive for as long as it uses the graph.
Graph parseGraph(std::span<const std::uint8_t> bytes) {
    return GraphParser(bytes).run();
}

}  // namespace sl::nrbf

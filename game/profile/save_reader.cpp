// Save-file reader: parses the message into plain records, then picks the save
// record out of them, checking the type and range of every member it takes.
#include "game/profile/save_reader.h"

#include <optional>
#include <string_view>

#include "engine/platform/nrbf_byte_cursor.h"
#include "engine/platform/nrbf_parser.h"
#include "game/profile/save_layout.h"

namespace sl::game {
namespace {

using nrbf::ClassLayout;
using nrbf::Graph;
using nrbf::GraphObject;
using nrbf::ParseError;
using nrbf::PrimitiveType;
using nrbf::Value;

// Puts the member's name in front of the problem, so the logged error says which value failed. It
// never returns, so code after a failed check can use the value without an else branch.
[[noreturn]] void refuse(std::string_view member, std::string_view problem) {
    throw ParseError(std::string(member) + ": " + std::string(problem));
}

// A list's used items: the first `count` elements of its item array.
struct ListItems {
    // A view into the graph's array bytes, not a copy, so it must not be used after they are gone.
    std::span<const std::uint8_t> raw;
    std::size_t count = 0;
    // Null marks a list that was null in the file. Otherwise it points at the class name inside
    // the graph's layout and lives only as long as the graph.
    const std::string* typeName = nullptr;
};

// Turns a parsed graph into a PlayerDataRecord. map() finds each member by name, the ...Of helpers
// check and convert one value each, and list members pass through listOf before their bytes are
// decoded. Every mismatch goes to refuse(), so the caller sees either a complete record or a
// ParseError.
class SaveMapper {
public:
    explicit SaveMapper(const Graph& graph) : graph_(graph) {}

    // Fills the record from the root object, a save-class object. Throws ParseError.
    void map(const GraphObject& root, PlayerDataRecord& out, NrbfDialect& dialect) const {
        const ClassLayout& layout = graph_.layouts[root.layout];
        // Looks members up by name, so their order in the file is free. The index counts into
        // kSaveMembers, so the numbers below must change together with that table.
        auto m = [&](std::size_t i) -> const Value& {
            return memberValue(root, layout, kSaveMembers[i], kSaveMembers.size());
        };
        out.level = int32Of(m(0), "level");
        out.coins = int32Of(m(1), "coins");
        out.sound = boolOf(m(2), "sound");
        out.adsSpinVideo = int32Of(m(3), "AdsSpinVideo");
        out.spinDate = stringOf(m(4), "spinDate");
        out.adsSpinDate = dateOf(m(5), "AdsspinDate");

        const auto state = listOf(m(6), kIntListPrefix, PrimitiveType::Int32, "state");
        const auto toWatch = listOf(m(7), kBoolListPrefix, PrimitiveType::Boolean, "toWatch");
        const auto nbWatch = listOf(m(8), kIntListPrefix, PrimitiveType::Int32, "nbWatch");
        out.state = intsOf(state);
        out.toWatch = boolsOf(toWatch, "toWatch");
        out.nbWatch = intsOf(nbWatch);

        // A system class carries no library id in this format. readPlayerData has ruled that case
        // out before calling map().
        dialect.library = graph_.libraries.at(layout.libraryId);
        // Both integer lists share one type name. That of `state` wins, `nbWatch` supplies it when
        // `state` is null, and when both are null the caller's default stays.
        if (state.typeName || nbWatch.typeName) {
            dialect.intListType = state.typeName ? *state.typeName : *nbWatch.typeName;
        }
        if (toWatch.typeName) {
            dialect.boolListType = *toWatch.typeName;
        }
    }

private:
    // The value of the named member; the class must have exactly `expected`
    // members, each named once, so a missing or extra one is refused.
    static const Value& memberValue(const GraphObject& obj, const ClassLayout& layout,
                                    std::string_view name, std::size_t expected) {
        // With the count exact and every expected name looked up once, an unknown extra member
        // cannot slip through: it would either raise the count or take the place of a name that is
        // then reported missing.
        if (layout.memberNames.size() != expected) {
            refuse(layout.name, "has " + std::to_string(layout.memberNames.size()) +
                                    " members, expected " + std::to_string(expected));
        }
        const Value* found = nullptr;
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            if (layout.memberNames[i] == name) {
                if (found) {
                    refuse(name, "member written twice");
                }
                // Values run parallel to the names, so one index serves both. The loop goes on
                // after a match because only a full pass can reveal a second member of the same
                // name.
                found = &obj.members[i];
            }
        }
        if (!found) {
            refuse(name, "member missing");
        }
        return *found;
    }

    static std::int32_t int32Of(const Value& v, std::string_view member) {
        if (v.kind != Value::Kind::Primitive || v.primitive != PrimitiveType::Int32) {
            refuse(member, "not a 32-bit integer");
        }
        // The narrowing keeps the low 32 bits and reads them as two's complement, so 0xFFFFFFFF
        // becomes -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
    }

    static bool boolOf(const Value& v, std::string_view member) {
        if (v.kind != Value::Kind::Primitive || v.primitive != PrimitiveType::Boolean) {
            refuse(member, "not a boolean");
        }
        if (v.bits > 1) {
            refuse(member, "boolean byte is neither 0 nor 1");
        }
        return v.bits == 1;
    }

    static NrbfDateTime dateOf(const Value& v, std::string_view member) {
        if (v.kind != Value::Kind::Primitive || v.primitive != PrimitiveType::DateTime) {
            refuse(member, "not a date-time");
        }
        NrbfDateTime d;
        // The low 62 bits are the ticks and the top two the kind. Masking leaves a value that
        // cannot be negative, which is why only the upper limit is tested below.
        d.ticks = static_cast<std::int64_t>(v.bits & ((std::uint64_t{1} << 62) - 1));
        d.kind = static_cast<int>(v.bits >> 62);
        // The repeated-hour flag is dropped here, so a record written back carries the plain local
        // kind.
        if (d.kind == 3) {
            d.kind = NrbfDateTime::kLocal;  // local, in the repeated daylight-saving hour
        }
        if (d.ticks > NrbfDateTime::kMaxTicks) {
            refuse(member, "date-time beyond year 9999");
        }
        return d;
    }

    std::optional<std::string> stringOf(const Value& v, std::string_view member) const {
        if (v.kind == Value::Kind::Null) {
            return std::nullopt;
        }
        // An id that resolves to no object ends in the same refusal as a value of the wrong kind.
        const GraphObject* obj = v.kind == Value::Kind::Reference ? graph_.find(v.id) : nullptr;
        if (!obj || obj->kind != GraphObject::Kind::String) {
            refuse(member, "not a string");
        }
        return obj->text;
    }

    ListItems listOf(const Value& v, std::string_view prefix, PrimitiveType element,
                     std::string_view member) const {
        // The empty result has a null typeName, which tells map() to leave the dialect's list name
        // alone.
        if (v.kind == Value::Kind::Null) {
            return {};
        }
        const GraphObject* list = v.kind == Value::Kind::Reference ? graph_.find(v.id) : nullptr;
        if (!list || list->kind != GraphObject::Kind::Class) {
            refuse(member, "not a list");
        }
        const ClassLayout& layout = graph_.layouts[list->layout];
        const std::string& name = layout.name;
        // The prefix ends at the comma after the element type, so that type is fixed while the
        // assembly details behind it may vary. They are kept through typeName and return to the
        // file on the next save.
        if (!layout.system || !name.starts_with(prefix) || !name.ends_with(kListSuffix)) {
            refuse(member, "list of unexpected type '" + name + "'");
        }
        auto m = [&](std::size_t i) -> const Value& {
            return memberValue(*list, layout, kListMembers[i], kListMembers.size());
        };
        const std::int32_t size = int32Of(m(1), "_size");
        int32Of(m(2), "_version");  // not used, but must be well typed

        const Value& itemsRef = m(0);
        const GraphObject* items =
            itemsRef.kind == Value::Kind::Reference ? graph_.find(itemsRef.id) : nullptr;
        // The element type must match because intsOf reads four bytes per item and boolsOf one. A
        // mismatch would decode the wrong bytes.
        if (!items || items->kind != GraphObject::Kind::Array || items->elementType != element ||
            !items->singleZeroBased) {
            refuse(member, "list items are not a one-dimensional array of the element type");
        }
        // This has to come before the cast to size_t: -1 would pass the length test below and then
        // turn into a huge count.
        if (size < 0) {
            refuse(member, "negative list count " + std::to_string(size));
        }
        if (size > items->length) {
            refuse(member, "list count " + std::to_string(size) + " exceeds its " +
                               std::to_string(items->length) + " items");
        }
        ListItems out;
        out.count = static_cast<std::size_t>(size);
        // Drops the unused tail of the item array. With a count of 5 in an array of 8 integers,
        // the first 20 of 32 bytes are kept.
        out.raw = items->raw.first(out.count * nrbf::fixedPrimitiveSize(element));
        out.typeName = &name;
        return out;
    }

    static std::vector<std::int32_t> intsOf(const ListItems& list) {
        std::vector<std::int32_t> out(list.count);
        for (std::size_t i = 0; i < list.count; ++i) {
            std::uint32_t v = 0;
            for (int b = 0; b < 4; ++b) {
                // Assembles the little-endian bytes by shifting, so the host's byte order does not
                // matter: 2C 01 00 00 gives 300.
                v |= static_cast<std::uint32_t>(list.raw[4 * i + b]) << (8 * b);
            }
            out[i] = static_cast<std::int32_t>(v);
        }
        return out;
    }

    static std::vector<bool> boolsOf(const ListItems& list, std::string_view member) {
        std::vector<bool> out(list.count);
        for (std::size_t i = 0; i < list.count; ++i) {
            // Same rule as boolOf, applied to used items only, since listOf has already cut off
            // the spare ones.
            if (list.raw[i] > 1) {
                refuse(member, "boolean byte is neither 0 nor 1");
            }
            out[i] = list.raw[i] == 1;
        }
        return out;
    }

    const Graph& graph_;
};

// Text for the log when the root is not the save class. The default branch reads a class layout,
// so string and array roots must be handled before it.
std::string describeRoot(const Graph& graph, const GraphObject& root) {
    switch (root.kind) {
        case GraphObject::Kind::String:
            return "a string";
        case GraphObject::Kind::Array:
            return "an array";
        default:
            return "class '" + graph.layouts[root.layout].name + "'";
    }
}

}  // namespace

// Works in two stages: the bytes become a graph, then the mapper takes the record out of it.
// Parsing everything first lets a member refer to an object defined later in the file. The status
// starts as Malformed, so those failure paths only need to fill in the error.
NrbfReadResult readPlayerData(std::span<const std::uint8_t> bytes) {
    NrbfReadResult result;
    Graph graph;
    try {
        graph = nrbf::parseGraph(bytes);
    } catch (const ParseError& e) {
        result.error = std::string("not a readable save: ") + e.what();
        return result;
    }
    const GraphObject& root = *graph.find(graph.rootId);
    // The name alone is not enough: a system class that happens to bear the save class's name
    // counts as another class.
    const bool isSave = root.kind == GraphObject::Kind::Class &&
                        !graph.layouts[root.layout].system &&
                        graph.layouts[root.layout].name == kSaveClassName;
    if (!isSave) {
        result.status = NrbfReadStatus::OtherClass;
        result.error = "root object is " + describeRoot(graph, root) + ", not the save class";
        return result;
    }
    try {
        SaveMapper(graph).map(root, result.record, result.dialect);
    } catch (const ParseError& e) {
        // map() fills the record as it goes, so a bad `nbWatch` would otherwise leave level, coins
        // and the rest behind in a result that is not Ok.
        result.record = {};
        result.dialect = {};
        result.error = std::string("save record does not fit: ") + e.what();
        return result;
    }
    result.status = NrbfReadStatus::Ok;
    return result;
}

}  // namespace sl::game

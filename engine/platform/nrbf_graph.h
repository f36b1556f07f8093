// The parsed form of one serialised message: class layouts, libraries and the
// objects by id, as plain data. Nothing here creates or names a real type; the
// save reader picks the one record it knows out of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/nrbf_format.h"

namespace sl::nrbf {

/// The declared type of one member (or of an array's elements).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class
};

/// A class's metadata, shared by every object written with it.
struct ClassLayout {
    std::string name;
    bool system = false;         // a core-library class: no library record
    std::int32_t libraryId = 0;  // when not system
    bool typed = false;          // member types were written
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member when typed, else empty
};

/// One member or element value.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint64_t bits = 0;  // fixed-size primitives, zero-extended; 0 for Char and Decimal
    std::int32_t id = 0;     // target object of a Reference
};

struct GraphObject {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;

    // Class
    std::size_t layout = 0;
    std::vector<Value> members;  // in layout order

    // String
    std::string text;

    // Array
    std::int64_t length = 0;                          // all elements, over every dimension
    bool singleZeroBased = false;                     // one dimension starting at index 0
    PrimitiveType elementType = PrimitiveType::None;  // set for arrays of primitives
    std::span<const std::uint8_t> raw;  // the elements of a fixed-size primitive array
    std::vector<Value> items;           // non-null elements of other arrays (positions not kept)
};

/// A parsed message. Spans in it point into the parsed bytes.
struct Graph {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::vector<ClassLayout> layouts;
    std::unordered_map<std::int32_t, GraphObject> objects;

    const GraphObject* find(std::int32_t id) const {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : &it->second;
    }
};

}  // namespace sl::nrbf

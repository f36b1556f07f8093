// Parses a serialised message (MS-NRBF) into a Graph of plain records. It walks
// every record kind a BinaryFormatter writes for an object graph, checks each
// count against the bytes left before using it, and creates no objects of the
// classes named in the file.
#pragma once

#include <cstdint>
#include <span>

#include "engine/platform/nrbf_graph.h"

namespace sl::nrbf {

/// Deepest nesting of inline objects accepted; deeper files are refused
/// rather than recursed into.
inline constexpr int kMaxInlineDepth = 64;

/// Parses from the serialisation header up to the first message-end record;
/// bytes after it are ignored. Also checks that every reference, the root id
/// and every library id resolve. Throws ParseError (nrbf_byte_cursor.h) when
/// the bytes are not a well-formed message; remote-call records are refused.
/// The returned graph points into `bytes`.
[[nodiscard]] Graph parseGraph(std::span<const std::uint8_t> bytes);

}  // namespace sl::nrbf

// The level checker's tables (docs/levels.md): their rows, and whether the
// committed table still says what a level just did.
#pragma once

#include <string>
#include <vector>

namespace sl::checker {

/// The trimmed cells of a table row.
std::vector<std::string> cells(const std::string& row);

/// Two rows say the same: every cell equal, but a cell of game time ("7.7 s")
/// may differ by a few frames (the maths library picks its routines by
/// processor, and the last bit of a sine can move a kill by a frame on
/// another machine).
bool sameRow(const std::string& a, const std::string& b);

/// Whether the table in `path` has a row that starts with the cells of
/// `key` ("| 12 |", "| throw | Disc1 | 2 |") and says what `played` says;
/// tells why not on standard output.
bool tableHolds(const std::string& path, const std::string& key, const std::string& played);

/// "| a | b |" from its cells.
std::string rowOf(const std::vector<std::string>& cells);

}  // namespace sl::checker

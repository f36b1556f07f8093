// The level checker's tables (docs/levels.md): their rows, and whether the
// committed table still says what a level just did.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace sl::checker {

/// The trimmed cells of a table row.
std::vector<std::string> cells(const std::string& row);

/// Two rows say the same: every cell equal, but a cell of game time ("7.7 s")
/// may differ by a few frames and a share ("42 %") by a couple of points (the
/// maths library picks its routines by processor, and the last bit of a sine
/// can move a kill by a frame on another machine).
bool sameRow(const std::string& a, const std::string& b);

/// Whether the table in `path` has a row that starts with the cells of
/// `key` ("| 12 |", "| throw | Disc1 | 2 |") and says what `played` says;
/// tells why not on standard output.
bool tableHolds(const std::string& path, const std::string& key, const std::string& played);

/// "| a | b |" from its cells.
std::string rowOf(const std::vector<std::string>& cells);

/// A share as a cell: "42 %".
std::string percent(double share);

/// The middle of `values` (the mean of the two middle ones for an even
/// count); 0 for none.
double median(std::vector<double> values);

/// The main table's header cells that the chapters are read from.
inline constexpr const char* kChapterColumn = "Chapter";
inline constexpr const char* kLevelColumn = "Level";
inline constexpr const char* kWatchedColumn = "Floor watched";
inline constexpr const char* kFramedColumn = "Enemies near in view";
inline constexpr const char* kBeyondColumn = "Beyond the walls";
inline constexpr const char* kMechanicsColumn = "Mechanics";

/// A mechanic met for the first time, on a level with that watched floor.
struct BroughtIn {
    std::string mechanic;
    int level = 0;
    double watched = 0;
};

/// One chapter of the main table: its levels, the median of their watched
/// floor (the difficulty figure), the lowest framing share among them and
/// the mechanics they bring in (with a mechanics column).
struct Chapter {
    int number = 0;
    std::vector<int> levels;
    double medianWatched = 0;
    double lowestFramed = 1;
    std::vector<BroughtIn> broughtIn;
};

/// The chapters of the first table in `table` whose header holds the columns
/// above, in chapter order; empty when there is none.
std::vector<Chapter> chapters(std::istream& table);

/// Whether each chapter's median watched floor is above the one before;
/// tells which does not on `why`.
bool risesByChapter(const std::vector<Chapter>& chapters, std::string& why);

/// Whether each chapter brings in its first new mechanic on an easy level:
/// one whose watched floor is at most the chapter's median. The first level
/// of all (`firstLevel`), where everything is new, does not count.
bool easyFirst(const std::vector<Chapter>& chapters, int firstLevel, std::string& why);

}  // namespace sl::checker

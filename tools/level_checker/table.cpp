// The level checker's tables; see table.h.
#include "tools/level_checker/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace sl::checker {

// The text before the first bar counts as a cell, so "| a | b |" gives "", "a", "b"; getline
// yields nothing after a closing bar that ends the row. Column positions elsewhere count that
// leading empty cell. Only spaces are trimmed, and a blank cell stays as "" to keep later cells in
// place.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');) {
        const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return out;
}

bool sameRow(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = cells(a), y = cells(b);
    if (x.size() != y.size())
        return false;
    // The unit must match on both sides before a tolerance applies, so any other cell, such as a
    // kill count, has to be equal as text.
    static const std::regex seconds(R"(^[0-9]+(\.[0-9]+)? s$)");
    static const std::regex share(R"(^[0-9]+(\.[0-9]+)? %$)");
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i])
            continue;
        // atof reads the leading number and stops at the unit: "7.7 s" and "7.9 s" are 0.2 apart
        // and pass, "42 %" and "45 %" are 3 apart and fail.
        const double apart = std::abs(std::atof(x[i].c_str()) - std::atof(y[i].c_str()));
        if (std::regex_match(x[i], seconds) && std::regex_match(y[i], seconds) && apart <= 0.25)
            continue;
        if (std::regex_match(x[i], share) && std::regex_match(y[i], share) && apart <= 2)
            continue;
        return false;
    }
    return true;
}

bool tableHolds(const std::string& path, const std::string& key, const std::string& played) {
    std::ifstream in(path);
    if (!in) {
        std::cout << "cannot read " << path << "\n";
        return false;
    }
    // The key's cells, without the empty ones its bars leave at either end.
    std::vector<std::string> want = cells(key);
    // The leading empty cell stays, as it lines up with the one each table row starts with.
    while (!want.empty() && want.back().empty())
        want.pop_back();
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> have = cells(line);
        // Whole cells are compared, so the key "| 1 |" does not pick the row of level 12.
        if (have.size() < want.size() || !std::equal(want.begin(), want.end(), have.begin()))
            continue;
        if (sameRow(line, played))
            return true;
        std::cout << path << " says\n"
                  << line << "\nbut the level played\n"
                  << played << "\nrun: build/sightline_levels --write " << path << "\n";
        // The first row with the key decides; later ones are not looked at.
        return false;
    }
    std::cout << path << " has no row " << key << "; run: build/sightline_levels --write " << path
              << "\n";
    return false;
}

// The inverse of cells() for text without bars.
std::string rowOf(const std::vector<std::string>& cells) {
    std::string s = "|";
    for (const auto& c : cells)
        s += " " + c + " |";
    return s;
}

// Takes a fraction, so 0.42 becomes "42.0 %". The form has to keep matching the share pattern in
// sameRow(), or shares lose their tolerance.
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

// Takes a copy because it sorts. For 0.1, 0.2, 0.4, 0.5 it averages the values at 1 and 2, giving
// 0.3.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

std::vector<Chapter> chapters(std::istream& table) {
    std::map<int, Chapter> byNumber;
    std::map<int, std::vector<double>> watched;
    int chapterAt = -1, levelAt = -1, watchedAt = -1, framedAt = -1, mechanicsAt = -1;
    std::set<std::string> met;
    for (std::string line; std::getline(table, line);) {
        const std::vector<std::string> c = cells(line);
        // A negative chapterAt means that no header has been found yet, so lines are tried as
        // headers until one fits.
        if (chapterAt < 0) {
            auto at = [&](const char* name) {
                const auto it = std::find(c.begin(), c.end(), name);
                return it == c.end() ? -1 : static_cast<int>(it - c.begin());
            };
            chapterAt = at(kChapterColumn);
            levelAt = at(kLevelColumn);
            watchedAt = at(kWatchedColumn);
            framedAt = at(kFramedColumn);
            mechanicsAt = at(kMechanicsColumn);
            // Forgetting the chapter column keeps the search going past a table that lacks a
            // required column. The mechanics column is optional.
            if (levelAt < 0 || watchedAt < 0 || framedAt < 0)
                chapterAt = -1;
            continue;
        }
        // Rows shorter than the widest required column are skipped below, before any cell is
        // indexed.
        const int widest = std::max({chapterAt, levelAt, watchedAt, framedAt});
        if (line.rfind('|', 0) != 0)
            break;  // the table ended
        if (static_cast<int>(c.size()) <= widest ||
            c[levelAt].find_first_not_of("0123456789") != std::string::npos || c[levelAt].empty())
            continue;  // the rule under the header
        Chapter& ch = byNumber[std::atoi(c[chapterAt].c_str())];
        ch.number = std::atoi(c[chapterAt].c_str());
        ch.levels.push_back(std::atoi(c[levelAt].c_str()));
        // Back from percent to fraction: "42.0 %" is kept as 0.42.
        watched[ch.number].push_back(std::atof(c[watchedAt].c_str()) / 100);
        ch.lowestFramed = std::min(ch.lowestFramed, std::atof(c[framedAt].c_str()) / 100);
        if (mechanicsAt < 0 || mechanicsAt >= static_cast<int>(c.size()))
            continue;
        std::stringstream list(c[mechanicsAt]);
        for (std::string m; std::getline(list, m, ',');) {
            m.erase(0, m.find_first_not_of(' '));
            // The set spans all chapters, so a mechanic counts only for the row that names it
            // first, in table order. A "-" cell brings in nothing.
            if (!m.empty() && m != "-" && met.insert(m).second)
                ch.broughtIn.push_back({m, ch.levels.back(), watched[ch.number].back()});
        }
    }
    std::vector<Chapter> out;
    // The map is ordered by chapter number, whatever the order of the rows. Medians wait until
    // here because they need all of a chapter's levels.
    for (auto& [n, ch] : byNumber) {
        ch.medianWatched = median(watched[n]);
        out.push_back(ch);
    }
    return out;
}

bool risesByChapter(const std::vector<Chapter>& chapters, std::string& why) {
    if (chapters.empty()) {
        why = "no chapters";
        return false;
    }
    // Equal medians fail too, and a single chapter passes.
    for (size_t i = 1; i < chapters.size(); ++i)
        if (!(chapters[i].medianWatched > chapters[i - 1].medianWatched)) {
            why = "chapter " + std::to_string(chapters[i].number) + "'s median watched floor (" +
                  percent(chapters[i].medianWatched) + ") is not above chapter " +
                  std::to_string(chapters[i - 1].number) + "'s (" +
                  percent(chapters[i - 1].medianWatched) + ")";
            return false;
        }
    return true;
}

bool easyFirst(const std::vector<Chapter>& chapters, int firstLevel, std::string& why) {
    for (const Chapter& c : chapters) {
        for (const BroughtIn& b : c.broughtIn) {
            // Skipped entries do not use up the chapter's one check: the next mechanic it brings
            // in is judged instead.
            if (b.level == firstLevel)
                continue;
            // With floors of 0.1, 0.2 and 0.3 the median is 0.2: a first mechanic on the 0.2 level
            // passes, on the 0.3 level it fails.
            if (b.watched > c.medianWatched) {
                why = "chapter " + std::to_string(c.number) + " brings in " + b.mechanic +
                      " on level " + std::to_string(b.level) + ", whose watched floor (" +
                      percent(b.watched) + ") is above the chapter's median (" +
                      percent(c.medianWatched) + ")";
                return false;
            }
            break;  // the chapter's first new mechanic only
        }
    }
    return true;
}

}  // namespace sl::checker

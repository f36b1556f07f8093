// The level checker's tables; see table.h.
#include "tools/level_checker/table.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

namespace sl::checker {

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
    static const std::regex seconds(R"(^[0-9]+(\.[0-9]+)? s$)");
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i])
            continue;
        if (!std::regex_match(x[i], seconds) || !std::regex_match(y[i], seconds))
            return false;
        if (std::abs(std::atof(x[i].c_str()) - std::atof(y[i].c_str())) > 0.25)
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
    while (!want.empty() && want.back().empty())
        want.pop_back();
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> have = cells(line);
        if (have.size() < want.size() || !std::equal(want.begin(), want.end(), have.begin()))
            continue;
        if (sameRow(line, played))
            return true;
        std::cout << path << " says\n"
                  << line << "\nbut the level played\n"
                  << played << "\nrun: build/sightline_levels --write " << path << "\n";
        return false;
    }
    std::cout << path << " has no row " << key << "; run: build/sightline_levels --write " << path
              << "\n";
    return false;
}

std::string rowOf(const std::vector<std::string>& cells) {
    std::string s = "|";
    for (const auto& c : cells)
        s += " " + c + " |";
    return s;
}

}  // namespace sl::checker

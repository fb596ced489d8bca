#pragma once
// Reading the virtual printer's paper roll in tests.
#include <sstream>
#include <string>

namespace tarq::test {

// Lines of the roll that start with `text`.
inline int CountRollLines(const std::string& roll, const std::string& text) {
    std::istringstream in(roll);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(text, 0) == 0;
    return n;
}

}  // namespace tarq::test

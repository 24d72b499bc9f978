// How a model file reads, worked out word by word for the tests' expected
// texts, apart from the model reader.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ravtest {

// Where a reader that takes the numbers of a model file in turn, whatever
// the lines, stops on content made of blank-separated numbers: "line N: "
// and what it found, or an empty text when it reads a model.  The count n,
// then 4 numbers for each of the n - 1 layers and 3 for the half-space.
inline std::string expectedModelStop(const std::string &content)
{
    struct Word {
        std::string text;
        int line;
    };
    std::vector<Word> words;
    std::istringstream lines(content);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words.push_back({w, n});
    }
    const std::string inTurn = " (the numbers are read in turn across the lines: the number of lines n, then 4 for "
                               "each of the n - 1 layers and 3 for the half-space)";
    if (words.empty())
        return "line 1: the file ends before the number of lines" + inTurn;
    char *end = nullptr;
    const long long n = std::strtoll(words[0].text.c_str(), &end, 10);
    if (end == words[0].text.c_str() || *end != '\0')
        return "line " + std::to_string(words[0].line) + ": '" + words[0].text +
               "' is not a whole number; the number of lines is read there" + inTurn;
    if (n < 2 || n > 100)
        return "line " + std::to_string(words[0].line) + ": the number of lines " + words[0].text +
               " is outside 2 <= n <= 100";
    const char *const values[] = {"thickness", "P velocity", "S velocity", "density"};
    const size_t needed = 1 + 4 * static_cast<size_t>(n - 1) + 3;
    for (size_t k = 1; k < needed; ++k) {
        const size_t layer = (k - 1) / 4;
        const std::string what = layer + 1 < static_cast<size_t>(n)
                                     ? std::string("the ") + values[(k - 1) % 4] + " of layer " +
                                           std::to_string(layer + 1)
                                     : std::string("the ") + values[k - needed + 4] + " of the half-space";
        if (k >= words.size())
            return "line " + std::to_string(words.back().line) + ": the file ends before " + what + inTurn;
        std::strtof(words[k].text.c_str(), &end);
        if (end == words[k].text.c_str())
            return "line " + std::to_string(words[k].line) + ": '" + words[k].text + "' is not a number; " + what +
                   " is read there" + inTurn;
    }
    return std::string();
}

} // namespace ravtest

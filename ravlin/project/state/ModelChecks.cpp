// Range checks of structural model values.
#include <ravlin/ModelChecks.h>
#include <ravlin/Models.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/TextLines.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// Line (1-based) of the file that holds the token-th (0-based) blank-
// separated word, and the word; 0 when the file has fewer words.  A path
// that names no regular file is not opened: 0, with what it names in kind.
int lineOfWord(const char *path, int token, std::string &word, std::string &kind)
{
    word.clear();
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f)
        return 0;
    std::vector<std::string> lines;
    ReadTextLines(f, lines);
    std::fclose(f);
    for (size_t n = 0; n < lines.size(); ++n) {
        std::istringstream words(lines[n]);
        while (words >> word)
            if (token-- == 0)
                return static_cast<int>(n) + 1;
    }
    word.clear();
    return 0;
}

// Most bytes of an unreadable word that a message quotes.
const size_t SHOWN_WORD_BYTES = 12;

// A word of a model file as a message shows it: a printable byte as it is,
// any other as \xNN, so that a binary file puts no control byte into the
// message and a NUL does not end it; at most `most` bytes, "..." after a
// longer word.
std::string shownWord(const std::string &word, size_t most = std::string::npos)
{
    std::string shown;
    for (size_t i = 0; i < word.size() && i < most; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return word.size() > most ? shown + "..." : shown;
}

// The value names of a layer line, in the order of the file.
const char *const kLayerValues[4] = {"thickness", "P velocity", "S velocity", "density"};

// What the number-th number of a model of count lines is (0 the count).
std::string numberName(int number, int count)
{
    if (number == 0)
        return "the number of lines";
    const int layer = (number - 1) / 4;
    if (layer < count - 1)
        return std::string("the ") + kLayerValues[(number - 1) % 4] + " of layer " + std::to_string(layer + 1);
    return std::string("the ") + kLayerValues[number - 4 * layer] + " of the half-space";
}

// The line a bad model file's message adds: where the reader stopped, and
// what it expected there.
std::string stopLine(const ModelReadStop &stop)
{
    const std::string what = numberName(stop.number, stop.count);
    std::string text = "\n   line " + std::to_string(stop.line) + ": ";
    switch (stop.cause) {
    case ModelReadStop::Ended:
        text += "the file ends before " + what;
        break;
    case ModelReadStop::NotANumber:
        text += "'" + shownWord(stop.written, SHOWN_WORD_BYTES) + "' is not " +
                (stop.number == 0 ? "a whole number" : "a number") + "; " +
                what + " is read there";
        break;
    case ModelReadStop::OutOfRange:
        return text + what + " " + stop.written + " is outside 2 <= n <= " + std::to_string(MODEL_MAX_LINES);
    }
    return text + " (the numbers are read in turn across the lines: the number of lines n, then 4 for each of "
                  "the n - 1 layers and 3 for the half-space)";
}

// Why a model whose values are each in range is still no layered Earth the
// modal routines take, with the number (counted as the reader takes them,
// 0 the count) that shows it; empty when there is none.
std::string earthProblem(const Model &model, int &word)
{
    const int n = model.Count;
    char text[300];
    double depth = 0.0;
    for (int i = 0; i + 1 < n && static_cast<size_t>(i) < model.Thickness.size(); ++i) {
        depth += static_cast<double>(model.Thickness[static_cast<size_t>(i)]);
        if (depth >= MODEL_EARTH_RADIUS) {
            word = 1 + 4 * i;
            std::snprintf(text, sizeof text,
                          "the bottom of layer %d lies %g km deep, not above the Earth's centre (radius %g km): "
                          "the thicknesses of the layers must add up to less than %g km",
                          i + 1, depth, MODEL_EARTH_RADIUS, MODEL_EARTH_RADIUS);
            return text;
        }
    }
    if (n >= 2 && static_cast<size_t>(n) <= model.S_Velocity.size() &&
        !(model.S_Velocity[static_cast<size_t>(n - 1)] > 0.0f)) {
        word = 1 + 4 * (n - 1) + 1;
        return "the half-space has S velocity 0: a liquid half-space carries no surface-wave mode that the modal "
               "routines compute; give it an S velocity above 0";
    }
    return std::string();
}

} // namespace

bool Check_Model_Values(const Model &model, const char *path, std::string &reason)
{
    struct Field {
        const char *name;
        const std::vector<float> &values;
        float low;
        bool lowIncluded;
        float high;
        const char *unit;
    };
    const Field fields[4] = {
        {"thickness", model.Thickness, 0.0f, true, MODEL_MAX_THICKNESS, "km"},
        {"P velocity", model.P_Velocity, 0.0f, false, MODEL_MAX_P_VELOCITY, "km/s"},
        {"S velocity", model.S_Velocity, 0.0f, true, MODEL_MAX_S_VELOCITY, "km/s"},
        {"density", model.Density, 0.0f, false, MODEL_MAX_DENSITY, "g/cm3"},
    };
    const int n = model.Count;
    for (int i = 0; i < n; ++i) {
        const bool halfSpace = i == n - 1;
        for (int f = halfSpace ? 1 : 0; f < 4; ++f) {
            const Field &field = fields[f];
            if (static_cast<size_t>(i) >= field.values.size())
                continue;
            const float v = field.values[static_cast<size_t>(i)];
            const bool above = field.lowIncluded ? v >= field.low : v > field.low;
            const bool outside = !std::isfinite(v) || !above || v > field.high;
            const bool sVelocity = !outside && f == 2 && !(v < model.P_Velocity[static_cast<size_t>(i)]);
            if (!outside && !sVelocity)
                continue;
            const int word = 1 + 4 * i + (halfSpace ? f - 1 : f);
            std::string written, kind;
            const int line = lineOfWord(path, word, written, kind);
            char text[200];
            std::string what;
            if (outside) {
                // A value that is no finite number is shown as written: a
                // number too large for a float has become an infinity.
                std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
                what = std::string(field.name) + " " +
                       (std::isfinite(v) || written.empty() ? std::string(text) : shownWord(written));
                std::snprintf(text, sizeof text, " is outside %g %s %s <= %g %s", static_cast<double>(field.low),
                              field.lowIncluded ? "<=" : "<", field.name, static_cast<double>(field.high),
                              field.unit);
            } else {
                std::snprintf(text, sizeof text, "S velocity %g is not below the P velocity %g",
                              static_cast<double>(v), static_cast<double>(model.P_Velocity[static_cast<size_t>(i)]));
            }
            what += text;
            reason = "Error: model file '" + std::string(path) + "' line " + std::to_string(line) + ": " + what +
                     Kind_Line(kind);
            return false;
        }
    }
    int word = 0;
    const std::string problem = earthProblem(model, word);
    if (problem.empty())
        return true;
    std::string written, kind;
    const int line = lineOfWord(path, word, written, kind);
    reason = "Error: model file '" + std::string(path) + "' line " + std::to_string(line) + ": " + problem +
             Kind_Line(kind);
    return false;
}

int Read_Checked_Model(Model &model, const char *path, std::string &message)
{
    std::string kind;
    ModelReadStop stop;
    const int rc = model.Read_Model(path, kind, stop);
    if (rc == 1) {
        message = "Error: Read_Model: Cannot open file \n '" + std::string(path) + "'" + Kind_Line(kind) + "\n";
        return rc;
    }
    if (rc != 0) {
        message = "Error: Read_Model: Bad model file \n '" + std::string(path) + "'" + stopLine(stop) + "\n";
        return rc;
    }
    std::string reason;
    if (!Check_Model_Values(model, path, reason)) {
        message = reason + "\n";
        return 3;
    }
    return 0;
}

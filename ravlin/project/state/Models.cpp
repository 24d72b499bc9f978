// Structural model files and model sets.
#include <ravlin/Models.h>
#include <ravlin/NumberText.h>
#include <ravlin/RegularFiles.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

int Model::Read_Model(const char *path)
{
    std::string kind;
    return Read_Model(path, kind);
}

int Model::Read_Model(const char *path, std::string &kind)
{
    ModelReadStop stop;
    return Read_Model(path, kind, stop);
}

namespace {

// Skips white space in f; false at the end of the file.  Otherwise the
// next character stays in f and start is its offset.
bool nextNumberAt(std::FILE *f, long &start)
{
    int c;
    while ((c = std::fgetc(f)) != EOF && std::isspace(c))
        ;
    if (c == EOF)
        return false;
    std::ungetc(c, f);
    start = std::ftell(f);
    return true;
}

// Fills the line of stop from the file: that of the offset start, or, when
// the file ended, that of its last character other than white space; and
// for a text that is no number, the word written at start.
void placeStop(std::FILE *f, long start, ModelReadStop &stop)
{
    std::rewind(f);
    int line = 1, lastLine = 1;
    long offset = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF && (stop.cause == ModelReadStop::Ended || offset < start)) {
        if (!std::isspace(c))
            lastLine = line;
        if (c == '\n')
            ++line;
        ++offset;
    }
    if (stop.cause == ModelReadStop::Ended) {
        stop.line = lastLine;
        return;
    }
    stop.line = line;
    if (stop.cause != ModelReadStop::NotANumber)
        return;
    const size_t most = 40;
    while (c != EOF && !std::isspace(c) && stop.written.size() < most) {
        stop.written.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
}

} // namespace

int Model::Read_Model(const char *path, std::string &kind, ModelReadStop &stop)
{
    // Every file of MODELS is read, used or not: a FIFO or a device there
    // must not stop the program.
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f)
        return 1;

    // The numbers are taken in turn, whatever the lines that hold them.
    stop = ModelReadStop();
    long start = 0;
    bool ok = nextNumberAt(f, start);
    int n = 0;
    if (ok) {
        // A count beyond the range of an int is refused, not wrapped.
        const std::string text = Take_Whole_Number_Text(f);
        // The count is a word of its own: "65.5" or "3x" is no whole number,
        // whose rest would be taken for the first layer's values.
        const int next = std::fgetc(f);
        const bool wordEnds = next == EOF || std::isspace(next);
        if (next != EOF)
            std::ungetc(next, f);
        const NumberRead read = wordEnds ? Read_Number(text.c_str(), n) : NumberRead::None;
        if (read == NumberRead::None)
            stop.cause = ModelReadStop::NotANumber;
        else if (read != NumberRead::Read || n < 2 || n > MODEL_MAX_LINES) {
            stop.cause = ModelReadStop::OutOfRange;
            stop.written = text.substr(0, 40);
        }
        ok = read == NumberRead::Read && n >= 2 && n <= MODEL_MAX_LINES;
    }
    std::vector<float> h, d, vp, vs, rho;
    float v[4];
    for (int i = 0; ok && i < n; ++i) {
        const bool halfSpace = i == n - 1;
        const int fields = halfSpace ? 3 : 4;
        for (int k = 0; ok && k < fields; ++k) {
            stop.number = 1 + 4 * i + k;
            ok = nextNumberAt(f, start);
            if (ok && std::fscanf(f, "%e", &v[k]) != 1) {
                stop.cause = ModelReadStop::NotANumber;
                ok = false;
            }
        }
        if (!ok)
            break;
        if (halfSpace) {
            h.push_back(-1.0f);
            d.push_back(std::trunc(d.back() / 100.0f) * 100.0f + 100.0f);
            vp.push_back(v[0]);
            vs.push_back(v[1]);
            rho.push_back(v[2]);
        } else {
            h.push_back(v[0]);
            d.push_back(i == 0 ? v[0] : d.back() + v[0]);
            vp.push_back(v[1]);
            vs.push_back(v[2]);
            rho.push_back(v[3]);
        }
    }
    if (!ok) {
        stop.count = stop.number > 0 ? n : 0;
        placeStop(f, start, stop);
        std::fclose(f);
        return 2;
    }
    std::fclose(f);

    Count = n;
    Thickness = std::move(h);
    Depth = std::move(d);
    P_Velocity = std::move(vp);
    S_Velocity = std::move(vs);
    Density = std::move(rho);
    return 0;
}

CSet_Models::CSet_Models(int n)
    : Size(n > 0 ? n : 0), Count(n > 0 ? n : 0), Models(static_cast<size_t>(n > 0 ? n : 0))
{
}

_MLTM::_MLTM(int n, const char *text)
    : CSet_Models(n)
{
    std::vector<std::string> words;
    std::vector<size_t> starts;
    const char *p = text ? text : "";
    for (size_t i = 0; p[i];) {
        if (p[i] == ' ') {
            ++i;
            continue;
        }
        size_t b = i;
        while (p[i] && p[i] != ' ')
            ++i;
        starts.push_back(b);
        words.emplace_back(p + b, i - b);
    }
    if (words.empty())
        return;
    // The last Count words name the models; the directory is the text
    // before them without its trailing blanks.
    size_t names = static_cast<size_t>(Count) < words.size() ? static_cast<size_t>(Count)
                                                             : words.size() - 1;
    size_t first = words.size() - names;
    std::string dir = first < words.size() ? std::string(p, starts[first]) : std::string(p);
    while (!dir.empty() && dir.back() == ' ')
        dir.pop_back();
    Directory = dir;
    for (size_t k = 0; k < names; ++k)
        Models[k].Name = words[first + k];
}

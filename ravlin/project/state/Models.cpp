// Structural model files and model sets.
#include <ravlin/Models.h>
#include <ravlin/NumberText.h>
#include <ravlin/RegularFiles.h>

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
    // Every file of MODELS is read, used or not: a FIFO or a device there
    // must not stop the program.
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f)
        return 1;

    // A count beyond the range of an int is refused, not wrapped.
    int n = 0;
    bool ok = Read_Number(Take_Whole_Number_Text(f).c_str(), n) == NumberRead::Read && n >= 2 &&
              n <= MODEL_MAX_LINES;
    std::vector<float> h, d, vp, vs, rho;
    for (int i = 0; ok && i < n - 1; ++i) {
        float t, a, b, r;
        ok = std::fscanf(f, "%e%e%e%e", &t, &a, &b, &r) == 4;
        if (ok) {
            h.push_back(t);
            d.push_back(i == 0 ? t : d.back() + t);
            vp.push_back(a);
            vs.push_back(b);
            rho.push_back(r);
        }
    }
    if (ok) {
        float a, b, r;
        ok = std::fscanf(f, "%e%e%e", &a, &b, &r) == 3;
        if (ok) {
            h.push_back(-1.0f);
            d.push_back(std::trunc(d.back() / 100.0f) * 100.0f + 100.0f);
            vp.push_back(a);
            vs.push_back(b);
            rho.push_back(r);
        }
    }
    std::fclose(f);
    if (!ok)
        return 2;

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

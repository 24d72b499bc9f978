// Branch selection: segments are selected by phase keyword or by the
// generic codes of their branches.
#include <ravlin/polarity/TauArrivals.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Code = std::string;   // 8 characters, blank-padded

// Phase keywords and the phases they select.
const char *const kKeywords[4] = {"P", "P+", "basic", "S+"};
const char *const kPhaseList[16] = {"P",   "PKiKP", "PcP",  "pP",   "pPKiKP", "sP",  "sPKiKP", "ScP",
                                    "SKP", "PKKP",  "SKKP", "PP",   "S",      "ScS", "sS",     "pS"};
const int kKeywordRange[4][2] = {{1, 2}, {1, 7}, {1, 13}, {13, 16}};

Code padded(const std::string &s)
{
    Code c = s.substr(0, 8);
    c.resize(8, ' ');
    return c;
}

// Generic code of a branch code: from the second character on, 'g', 'b'
// and 'n' are dropped, the code ends at the first blank and at an "ab",
// "ac" or "df" that starts in positions 2 to 7.
Code genericCode(const char *code)
{
    std::string g(1, code[0]);
    for (int k = 1; k < 8; ++k) {
        const char c = code[k];
        if (c == ' ')
            break;
        if (k <= 6) {
            const char d = code[k + 1];
            if ((c == 'a' && (d == 'b' || d == 'c')) || (c == 'd' && d == 'f'))
                break;
        }
        if (c == 'g' || c == 'b' || c == 'n')
            continue;
        g += c;
    }
    return padded(g);
}

void listLine(const std::string &text)
{
    f2cio::WriteList(6) << f2cio::text(text);
}

// Reads the control list from the console, one 8-character entry per line,
// until a blank entry or 30 entries.  False at the end of the input.
bool askControlList(std::vector<Code> &entries)
{
    listLine("Enter desired branch control list at the prompts:");
    for (;;) {
        entries.clear();
        bool eof = false;
        while (entries.size() < static_cast<std::size_t>(kMaxSegments)) {
            logical answer = 1;
            query_(" ", answer, 1);
            char line[256];
            if (!std::fgets(line, sizeof line, stdin)) {
                eof = true;
                break;
            }
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            Code c = padded(s);
            if (c == padded(""))
                break;
            entries.push_back(c);
        }
        if (!entries.empty())
            return true;
        if (eof)
            return false;
        listLine("You must enter some branch control information!");
        listLine("     possibilities are:");
        listLine("          all");
        for (const char *k : kKeywords)
            listLine(std::string("           ") + k);
        listLine("          or any generic phase name");
    }
}

void select(integer count, const char (*controlList)[8], const logical *flags, bool prompt)
{
    prtflc_.prnt[0] = flags[0];
    prtflc_.prnt[1] = flags[1] || flags[0];

    std::vector<Code> entries;
    const int n = count < 0 ? 0 : (count > kMaxSegments ? kMaxSegments : count);
    for (int i = 0; i < n; ++i)
        entries.emplace_back(controlList[i], 8);
    if (entries.size() <= 1 && !entries.empty()
        && (entries[0] == padded("query") || entries[0] == padded("QUERY"))) {
        if (prompt) {
            if (!askControlList(entries))
                return;
        } else {
            entries.assign(1, padded("P"));
        }
    }
    const bool all = entries.size() == 1 && (entries[0] == padded("all") || entries[0] == padded("ALL"));
    if (all && !flags[2])
        return;

    // Generic codes of every segment's branches, with their segment.
    std::vector<std::pair<Code, int>> generic;
    for (int seg = 1; seg <= brkc_.nseg; ++seg) {
        if (!all)
            prtflc_.segmsk[seg - 1] = 0;
        const int first = brkc_.indx[0][seg - 1], last = brkc_.indx[1][seg - 1];
        for (int jb = 1; jb <= brkc_.nbrn; ++jb) {
            const int j1 = tabc_.jndx[0][jb - 1];
            if (j1 < first || j1 > last)
                continue;
            Code g = genericCode(pcdc_.phcd[jb - 1]);
            // One entry per code and segment in a row.
            if (generic.empty() || generic.back().second != seg || generic.back().first != g)
                generic.emplace_back(g, seg);
        }
    }

    auto selectCode = [&](const Code &c) {
        bool found = false;
        for (const auto &g : generic)
            if (g.first == c) {
                prtflc_.segmsk[g.second - 1] = 1;
                found = true;
            }
        return found;
    };
    if (!all) {
        for (const Code &e : entries) {
            int keyword = -1;
            for (int k = 0; k < 4; ++k)
                if (e == padded(kKeywords[k]))
                    keyword = k;
            if (keyword >= 0) {
                for (int m = kKeywordRange[keyword][0]; m <= kKeywordRange[keyword][1]; ++m)
                    selectCode(padded(kPhaseList[m - 1]));
            } else if (!selectCode(e)) {
                f2cio::WriteList(6) << f2cio::text("Brnset:  phase ") << f2cio::text(e) << f2cio::text(" not found.");
            }
        }
    }

    if (flags[2]) {
        bool header = false;
        for (int seg = 1; seg <= brkc_.nseg; ++seg) {
            if (!prtflc_.segmsk[seg - 1])
                continue;
            std::vector<Code> codes;
            for (const auto &g : generic)
                if (g.second == seg)
                    codes.push_back(g.first);
            if (codes.empty()) {
                f2cio::WriteList(6) << f2cio::text("Brnset:  Segment pointer (") << static_cast<integer>(seg)
                                    << f2cio::text(") missing?");
                continue;
            }
            if (!prompt)
                continue;
            if (!header) {
                listLine("Brnset:  the following phases have been selected -");
                header = true;
            }
            char line[128];
            int len = std::snprintf(line, sizeof line, "          %5d", seg);
            for (std::size_t k = 0; k < codes.size() && k < 5; ++k)
                len += std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len), "  %.8s",
                                     codes[k].c_str());
            std::puts(line);
        }
        std::fflush(stdout);
    }
}

} // namespace

void brnsetp_(integer &count, const char (*controlList)[8], const logical *flags)
{
    select(count, controlList, flags, false);
}

void brnset_(integer &count, const char (*controlList)[8], const logical *flags)
{
    select(count, controlList, flags, true);
}

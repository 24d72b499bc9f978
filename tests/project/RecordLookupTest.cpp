// The record look-ups and lists of New against a plain scan of the record
// table: the first record not yet used whose key equals the entry's once
// both are lower-cased, every pair of records with the same key, every
// radial entry dropped by the first vertical entry after it, every station
// once.  The tables are drawn at random (fixed seeds) from a few stations,
// orbits and channels in mixed case, so that keys repeat, differ only in
// case, and station names meet once cut to the list's width.
#include <ravlin/NewProject.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include "ListEntries.h"
#include "RecordTableHelper.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

using Texts = std::vector<std::string>;

// Both builds' settings: keys with the orbit in the main program, without
// in the single-orbit build.
const RecordListPolicy kPolicies[] = {{true, 53, "Rayleigh"}, {false, 48, "Reley"}};

// Lower-cases the letters A to Z only, whatever the locale; digits, colons and other bytes stay as
// they are.
std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Gives "KIEV:1:BHZ" with the orbit and "KIEV:BHZ" without it. The case is kept, so callers that
// ignore case lower the result themselves.
std::string keyOf(const TestRecord &r, bool withOrbit)
{
    return r.sta + ":" + (withOrbit ? r.orbit + ":" : std::string()) + r.chan;
}

// The key in front of the first blank: "KIEV:1:BHZ   5/17/2004" gives "KIEV:1:BHZ". Without a
// blank, find returns npos and substr the whole text.
std::string nameOf(const std::string &entry) { return entry.substr(0, entry.find(' ')); }

// Text already at or over the width comes back whole. The test comes first because the subtraction
// is unsigned and would wrap to a huge length.
std::string padded(const std::string &text, size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// The array's length is deduced, and the bounds of the distribution are inclusive, hence N - 1.
// Each call advances the generator, so adding or reordering calls changes what every later draw of
// that seed gives.
template <size_t N>
const char *pick(std::mt19937 &rng, const char *const (&pool)[N])
{
    return pool[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// True in about p of the calls, such as 15 in 100 for 0.15. It takes a number from the generator
// on each call, whatever the outcome.
bool chance(std::mt19937 &rng, double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }

// ---------------------------------------------------------------- look-ups

// The entry's record as a scan of the whole table finds it.
int scanForEntry(const std::vector<TestRecord> &table, std::vector<int> &used, bool withOrbit,
                 const std::string &entry)
{
    // The model the real look-up is measured against: one pass over the whole table, with no index
    // to go stale.
    std::string name = lower(nameOf(entry));
    // A rotated channel is searched under its north record: "KIEV:1:BHT" becomes "kiev:1:bhn". As
    // a result a record whose own channel is BHR is never found, since no searched name ends in r.
    // The emptiness test guards back(), which is undefined on an empty string.
    if (!name.empty() && (name.back() == 't' || name.back() == 'r'))
        name.back() = 'n';
    // The marks grow to the table's length even when the search then fails. The test compares the
    // two mark arrays whole, so their lengths have to agree as well.
    if (used.size() < table.size())
        used.resize(table.size(), 0);
    // The first unused match in table order wins, so repeated keys are handed out in turn: with
    // the same key in rows 3 and 7, three look-ups give 3, 7 and -1.
    for (size_t i = 0; i < table.size(); ++i)
        if (!used[i] && lower(keyOf(table[i], withOrbit)) == name) {
            used[i] = 1;
            return static_cast<int>(i);
        }
    return -1;
}

// A list entry naming a record of the table (its case changed at random, a
// north channel named as its rotated pair, a list time behind it) or none.
std::string drawEntry(std::mt19937 &rng, const std::vector<TestRecord> &table, bool withOrbit)
{
    // Near misses for a search that compares only part of a key: a tail of a real key, a head of
    // one, one field too many and no name at all. "KIEV:BHZ" can match only where keys have no
    // orbit.
    static const char *const foreign[] = {"XYZ:1:BHZ", "IEV:1:BHZ", "KIEV:1:BH", "KIEV:BHZ", "KIEV:1:1:BHZ", ""};
    std::string name;
    // The empty table is tested first, because the index bound size() - 1 below would wrap.
    if (table.empty() || chance(rng, 0.15)) {
        name = pick(rng, foreign);
    } else {
        name = keyOf(table[std::uniform_int_distribution<size_t>(0, table.size() - 1)(rng)], withOrbit);
        // The chance is drawn for each character, letter or not. Flipping bit 0x20 changes the
        // case of an ASCII letter but would turn a digit or colon into another character, hence
        // isalpha.
        for (char &c : name)
            if (chance(rng, 0.3) && std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(c ^ 0x20); // the other case
        // Only north names are renamed. The look-up turns t and r back into n, so the renamed
        // entry still belongs to the record it was drawn from.
        if (!name.empty() && (name.back() == 'n' || name.back() == 'N') && chance(rng, 0.5)) {
            static const char *const rotated[] = {"T", "t", "R", "r"};
            name.back() = pick(rng, rotated)[0];
        }
    }
    // Half of the entries carry a time, so the look-up has to stop at the first blank. An empty
    // name with a time begins with blanks and remains empty.
    return chance(rng, 0.5) ? name + "   5/17/2004  3:46:12" : name;
}

// Drives the state and the scan through the same random steps, each with its own marks. Comparing
// the marks after each look-up shows a wrong one at the step that set it, not at some later
// search.
TEST(RecordLookup, EntryFindsTheRecordAScanOfTheTableFinds)
{
    static const char *const stations[] = {"KIEV", "kiev", "Kiev", "ARU", "aru", "OBN"};
    static const char *const orbits[] = {"1", "2"};
    static const char *const chans[] = {"BHZ", "bhz", "BhZ", "BHN", "bhn", "BHE", "LHZ", "BHR"};
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        // Even seeds use keys with the orbit, odd seeds keys without it: 60 tables for each.
        const RecordListPolicy &policy = kPolicies[seed % 2];
        std::vector<TestRecord> table;
        const int n = std::uniform_int_distribution<int>(0, 40)(rng);
        // Braced initializers are evaluated from left to right, so station, orbit and channel are
        // drawn in a fixed order and a failing seed can be run again.
        for (int i = 0; i < n; ++i)
            table.push_back({pick(rng, stations), pick(rng, orbits), pick(rng, chans)});
        RecordingState s;
        s.Database = MakeRecordTable("/db/quake.wfdisc", table);
        std::vector<int> used;
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            // One draw picks the step: below 0.08 the marks are zeroed, from 0.08 to 0.12 they are
            // emptied, and otherwise, about 70 times in 80, an entry is looked up.
            const double what = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
            if (what < 0.08) {
                // Open's reset of the marks, or marks not yet made.
                std::fill(used.begin(), used.end(), 0);
                std::fill(s.Record_Used.begin(), s.Record_Used.end(), 0);
                continue;
            }
            // Emptied marks differ from zeroed ones: the next look-up has to size them again
            // before it can set one.
            if (what < 0.12) {
                used.clear();
                s.Record_Used.clear();
                continue;
            }
            const std::string entry = drawEntry(rng, table, policy.Key_With_Orbit);
            const int expected = scanForEntry(table, used, policy.Key_With_Orbit, entry);
            StderrCapture err;
            ASSERT_EQ(s.Record_Of_Entry(policy, entry.c_str()), expected) << entry;
            const std::string log = err.stop();
            ASSERT_EQ(s.Record_Used, used) << entry;
            // A miss names what was searched, not what was asked: "XYZ:1:BHZ" is logged as
            // "xyz:1:bhz", and the database by its file name without the directory.
            if (expected < 0) {
                std::string name = lower(nameOf(entry));
                if (!name.empty() && (name.back() == 't' || name.back() == 'r'))
                    name.back() = 'n';
                EXPECT_EQ(log, "Fatal Error: Cant find " + name + " in Dbase 'quake.wfdisc'. Check Db\n");
            }
        }
    }
}

// The handle's table loaded anew: the look-ups find the records where the
// new load put them.
TEST(RecordLookup, ATableLoadedAnewIsLookedUpAnew)
{
    TempDir dir;
    const std::string base = dataPath("css");
    const Texts rows = readLines(base + "/quake.wfdisc");
    ASSERT_EQ(rows.size(), 5u);
    const std::string wfdisc = dir.file("quake.wfdisc");
    RecordingState s;
    s.Database.reset(new CDbeSeis(wfdisc.c_str(), (base + "/root.site").c_str(), (base + "/cat.origin").c_str()));
    // The second order keeps the number of rows, so an index renewed only when the count changes
    // would give old positions. The third has fewer rows, so old positions could lie past the end.
    for (const std::vector<int> &order : {std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{3, 4, 0, 1, 2},
                                          std::vector<int>{4, 0}}) {
        {
            // The block closes the stream, so the rows are on disk before OpenDBase reads them.
            std::ofstream out(wfdisc, std::ios::trunc);
            for (int k : order)
                out << rows[static_cast<size_t>(k)] << "\n";
        }
        char message[SEI_MESSAGE_SIZE] = "";
        StderrCapture err;
        // The same handle is opened each time, so its address does not tell one load from the
        // next.
        ASSERT_EQ(s.Database->OpenDBase(message), 0) << message;
        err.stop();
        const set_sei *table = s.Database->Sei();
        ASSERT_EQ(table->nsei, static_cast<int>(order.size()));
        for (int i = 0; i < table->nsei; ++i) {
            const std::string key = Record_Key(*table->sei[i], true);
            // Fresh marks make each result depend on the key alone. The rows need different keys,
            // since a repeated one would find its first row.
            s.Record_Used.assign(order.size(), 0);
            EXPECT_EQ(s.Record_Of_Entry(kPolicies[0], key.c_str()), i) << key;
        }
    }
}

// ---------------------------------------------------------------- period lists

struct Lists {
    int code = 0;
    Texts periods, descriptions;
    std::string log;
};

// The pattern has to take one int and then four strings in that order; the compiler cannot check
// this, as the pattern is a parameter. Results over 511 characters are cut.
std::string format(const char *f, int n, const std::string &a, const std::string &b, const std::string &c,
                   const std::string &d)
{
    char text[512];
    std::snprintf(text, sizeof text, f, n, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return text;
}

// The lists as comparing every record with every other and every entry
// with every earlier one gives them (tables whose horizontal records come
// in pairs).
Lists scanLists(const std::vector<TestRecord> &table, const RecordListPolicy &policy)
{
    Lists out;
    const size_t n = table.size();
    Texts names;
    for (const TestRecord &r : table)
        names.push_back(keyOf(r, policy.Key_With_Orbit));
    // Repeats the file name MakeRecordTable builds for a row without one, such as "KIEV.1.x.BHZ";
    // the two must change together.
    auto dfile = [&](size_t i) { return table[i].sta + "." + table[i].orbit + ".x." + table[i].suffix; };
    int doubles = 0;
    // Doubles are compared with their case, unlike the look-ups. Three equal keys make three
    // numbered pairs: first with second, first with third, second with third.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (names[i] == names[j])
                out.log += format("Double Rec:> %3d %s(%s) -   %s(%s)\n", ++doubles, names[i], dfile(i), names[j],
                                  dfile(j));
    // The column width comes from all records, including those merged or dropped below, so
    // removing an entry does not move the columns.
    size_t longest = 0;
    for (const std::string &name : names)
        longest = std::max(longest, name.size());
    Texts periods;
    for (size_t i = 0; i < n; ++i) {
        std::string name = names[i];
        const char comp = lower(table[i].chan.substr(table[i].chan.size() - 1))[0];
        // A horizontal record and the one behind it make a single entry, and the extra ++i skips
        // the partner. This holds only for tables that keep each pair together.
        if (comp == 'e' || comp == 'n') {
            // The first letter of the suffix picks the component: "KIEV:1:BHE" becomes
            // "KIEV:1:BHR" with suffix "r01" and "KIEV:1:BHT" with "t01" or "x".
            name.back() = lower(table[i].suffix.substr(0, 1)) == "r" ? 'R' : 'T';
            ++i;
        }
        periods.push_back(padded(name, longest) + "   ???.??   ???.??");
    }
    // The order decides what is dropped, since a radial entry goes only if a vertical one follows
    // it. By byte value R comes before Z but r after it, so "BHr" survives beside "BHZ" and is
    // dropped only by a "BHz".
    std::sort(periods.begin(), periods.end());
    for (size_t z = 0; z < periods.size(); ++z) {
        const std::string zname = nameOf(periods[z]);
        if (zname.empty() || lower(zname.substr(zname.size() - 1)) != "z")
            continue;
        for (size_t r = 0; r < z;) {
            const std::string rname = nameOf(periods[r]);
            // The names must agree, case included, in all but the last letter: "KIEV:1:BHZ" drops
            // "KIEV:1:BHR" but not "kiev:1:BHR".
            if (!rname.empty() && lower(rname.substr(rname.size() - 1)) == "r" && rname.size() == zname.size() &&
                rname.compare(0, rname.size() - 1, zname, 0, zname.size() - 1) == 0) {
                char text[512];
                std::snprintf(text, sizeof text, "Info: Find %s record doubles\nInfo: %s - %s\nInfo: Delete '%s'\n",
                              policy.Doubles_Word, zname.c_str(), rname.c_str(), rname.c_str());
                out.log += text;
                periods.erase(periods.begin() + static_cast<long>(r));
                // Erasing moves the vertical entry one place down, so z follows it; r stays,
                // because the next entry has slid into its place.
                --z;
            } else {
                ++r;
            }
        }
    }
    out.periods = periods;
    // Built from the entries that survived, so a dropped radial is missing from both lists.
    for (const std::string &p : periods)
        out.descriptions.push_back(padded(nameOf(p), longest) + "   ???.??  ??  ???.??");
    std::sort(out.descriptions.begin(), out.descriptions.end());
    return out;
}

// A table of single vertical (or lettered) records and north/east pairs of
// one station, orbit and channel stem.
std::vector<TestRecord> drawPairedTable(std::mt19937 &rng)
{
    static const char *const stations[] = {"KIEV", "kiev", "ARU"};
    static const char *const orbits[] = {"1", "2"};
    static const char *const singles[] = {"BHZ", "bhz", "BHz", "LHZ", "BHR", "bhr", "BHr", "LHR"};
    static const char *const stems[] = {"BH", "bh", "LH"};
    static const char *const horizontals[] = {"E", "e", "N", "n"};
    static const char *const suffixes[] = {"r", "R", "r01", "t", "t01", "x"};
    std::vector<TestRecord> table;
    const int groups = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int g = 0; g < groups; ++g) {
        const std::string sta = pick(rng, stations), orbit = pick(rng, orbits);
        if (chance(rng, 0.5)) {
            table.push_back({sta, orbit, pick(rng, singles)});
            continue;
        }
        const std::string stem = pick(rng, stems), first = pick(rng, horizontals);
        // The partner is the other of e and n, in either case, and follows at once with the same
        // suffix, which is the layout scanLists relies on.
        std::string second = lower(first) == "e" ? "n" : "e";
        if (chance(rng, 0.5))
            second[0] = static_cast<char>(second[0] - 'a' + 'A');
        const std::string suffix = pick(rng, suffixes);
        table.push_back({sta, orbit, stem + first, suffix});
        table.push_back({sta, orbit, stem + second, suffix});
    }
    return table;
}

// Each horizontal record has its partner, so the call has to succeed for every table. The log is
// compared whole, which also fixes the order of the messages.
TEST(RecordLookup, PeriodListsAreThoseOfComparingEveryPair)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const RecordListPolicy &policy = kPolicies[seed % 2];
        const std::vector<TestRecord> table = drawPairedTable(rng);
        const Lists expected = scanLists(table, policy);
        RecordingState s;
        s.Database = MakeRecordTable("/db/quake.wfdisc", table);
        char message[PROJECT_MESSAGE_SIZE] = "";
        StderrCapture err;
        const int code = s.Period_Lists_From_Records(policy, message);
        const std::string log = err.stop();
        ASSERT_EQ(code, 0) << message;
        EXPECT_EQ(entries(s.Min_Max_Period_List), expected.periods);
        EXPECT_EQ(entries(s.Min_Max_Discretization_List), expected.descriptions);
        EXPECT_EQ(log, expected.log);
    }
}

// ---------------------------------------------------------------- stations

TEST(RecordLookup, StationListIsThatOfSearchingTheListForEveryRecord)
{
    // The first three names all become "ABCDEFG" once cut to 7 characters, while "abcdefg" stays a
    // station of its own.
    static const char *const stations[] = {"ABCDEFGH", "ABCDEFGX", "ABCDEFG", "abcdefg", "KIEV",
                                            "kiev",     "ARU",      "ABC",     "ABCD",    "LONGSTATION1"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<TestRecord> table;
        const int n = std::uniform_int_distribution<int>(0, 30)(rng);
        for (int i = 0; i < n; ++i)
            table.push_back({pick(rng, stations), "1", "BHZ"});
        RecordingState s;
        s.Database = MakeRecordTable("new.wfdisc", table);
        Build_Station_List(s);

        const size_t cut = static_cast<size_t>(s.Station_List.width() - 1);
        Texts expected;
        for (const TestRecord &r : table) {
            // The cut comes before the search; comparing full names would list "ABCDEFG" more than
            // once.
            const std::string name = r.sta.substr(0, cut);
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                expected.push_back(name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(s.Station_List), expected);
    }
}

} // namespace

// Period and description lists from the record table.
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

char lowerLast(const std::string &s)
{
    return s.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(s.back())));
}

} // namespace

int RavlinProjectState::Period_Lists_From_Records(const RecordListPolicy &policy, char *message)
{
    const set_sei *table = Database ? Database->Sei() : nullptr;
    const int nsei = table ? table->nsei : 0;

    std::vector<std::string> names;
    for (int i = 0; i < nsei; ++i)
        names.push_back(Record_Key(*table->sei[i], policy.Key_With_Orbit));

    // Every pair of records with the same key, by the first record's index,
    // then the second's: each record is paired with the later ones of its
    // key, found in the key's records in table order.
    {
        std::unordered_map<std::string, std::vector<int>> byName;
        for (int i = 0; i < nsei; ++i)
            byName[names[i]].push_back(i);
        std::unordered_map<std::string, size_t> seen;
        int doubles = 0;
        for (int i = 0; i < nsei; ++i) {
            const std::vector<int> &same = byName[names[i]];
            for (size_t k = ++seen[names[i]]; k < same.size(); ++k) {
                const int j = same[k];
                std::fprintf(stderr, "Double Rec:> %3d %s(%s) -   %s(%s)\n", ++doubles,
                             names[i].c_str(), table->sei[i]->dfile, names[j].c_str(),
                             table->sei[j]->dfile);
            }
        }
    }

    size_t longest = 0;
    for (const std::string &n : names)
        if (n.size() > longest)
            longest = n.size();

    StringList periods(policy.Period_Width);
    int code = 0;
    for (int i = 0; i < nsei; ++i) {
        const SeiRecord &rec = *table->sei[i];
        char comp = static_cast<char>(std::tolower(static_cast<unsigned char>(rec.comp[0])));
        std::string name = names[i];
        if (comp == 'e' || comp == 'n') {
            const size_t stem = std::strlen(rec.chan) ? std::strlen(rec.chan) - 1 : 0;
            if (i + 1 >= nsei) {
                code = 11;
            } else {
                const SeiRecord &partner = *table->sei[i + 1];
                if (std::strcmp(rec.sta, partner.sta) != 0 ||
                    std::strlen(partner.chan) != stem + 1 ||
                    std::strncmp(rec.chan, partner.chan, stem) != 0)
                    code = 12;
            }
            if (code) {
                std::snprintf(message, PROJECT_MESSAGE_SIZE,
                              "Error: Dbase '%s'. Can't rotate %s:%s. Not 2-nd component",
                              Wfdisc_File_Name(), rec.sta, rec.chan);
                std::fprintf(stderr, "%s\n", message);
                Min_Max_Period_List = std::move(periods);
                return code;
            }
            if (!name.empty())
                name.back() = (rec.suffix[0] == 'r' || rec.suffix[0] == 'R') ? 'R' : 'T';
            ++i;
        }
        periods.append((PadRight(name, longest) + "   ???.??   ???.??").c_str());
    }
    periods.sort();

    // A rotated pair whose radial component duplicates a vertical record of
    // the same station, orbit and channel stem gives way to the vertical one:
    // each radial entry is dropped by the first vertical entry after it in
    // the sorted list whose name differs only in its last character.  The
    // radial entries wait under their stem (the name without its last
    // character) until such a vertical entry comes.
    {
        std::unordered_map<std::string, std::vector<int>> waiting;
        std::vector<char> dropped(static_cast<size_t>(periods.count()), 0);
        int drops = 0;
        for (int k = 0; k < periods.count(); ++k) {
            const std::string name = EntryName(periods.entry(k));
            const char last = lowerLast(name);
            if (last != 'r' && last != 'z')
                continue;
            std::vector<int> &radial = waiting[name.substr(0, name.size() - 1)];
            if (last == 'r') {
                radial.push_back(k);
                continue;
            }
            for (int r : radial) {
                const std::string rname = EntryName(periods.entry(r));
                std::fprintf(stderr,
                             "Info: Find %s record doubles\nInfo: %s - %s\nInfo: Delete '%s'\n",
                             policy.Doubles_Word, name.c_str(), rname.c_str(), rname.c_str());
                dropped[static_cast<size_t>(r)] = 1;
                ++drops;
            }
            radial.clear();
        }
        if (drops > 0) {
            StringList kept(policy.Period_Width);
            for (int k = 0; k < periods.count(); ++k)
                if (!dropped[static_cast<size_t>(k)])
                    kept.append(periods.entry(k));
            periods = std::move(kept);
        }
    }
    Min_Max_Period_List = std::move(periods);

    StringList descriptions(policy.Period_Width);
    for (int i = 0; i < Min_Max_Period_List.count(); ++i)
        descriptions.append(
            (PadRight(EntryName(Min_Max_Period_List.entry(i)), longest) + "   ???.??  ??  ???.??")
                .c_str());
    descriptions.sort();
    Min_Max_Discretization_List = std::move(descriptions);
    return 0;
}

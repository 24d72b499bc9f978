// The wfdisc subset of chosen records for the database view.
#include <ravlin/TextLines.h>
#include <ravlin/ProjectState.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the wfdisc lines of the chosen records to a file of their own and hands back that file's
// name. Each chosen entry is split into a name and a time text and looked up in the database's sei
// table; the row index found there also picks the line of the wfdisc text, so table and file must
// keep the same order. A horizontal entry yields two lines, north then east.
const char *const SUBSET_FILE = "@ZelTemporary.wfdisc";


std::string withoutLeadingBlanks(const std::string &s)
{
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}


} // namespace

// Returns message itself, holding the subset's file name, or nullptr with the error text in
// message. The buffer must hold PROJECT_MESSAGE_SIZE characters.
char *RavlinProjectState::Wfdisc_Subset(const RecordListPolicy &policy, int count, const char *const *chosen,
                                        char *message)
{
    const char *wfdisc = Database ? Database->WfdiscPath() : "";
    std::vector<std::string> lines;
    std::string kind;
    if (!ReadTextLines(wfdisc, lines, kind)) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Error: Cannot Open Wfdisc file %s%s", wfdisc,
                      Kind_Line(kind).c_str());
        return nullptr;
    }
    const set_sei *table = Database->Sei();
    const int nsei = table ? table->nsei : 0;
    std::vector<std::string> names;
    // Lower case here and for the chosen names below makes the lookup ignore case.
    for (int i = 0; i < nsei; ++i)
        names.push_back(StrToLowerCopy(Record_Key(*table->sei[i], policy.Key_With_Orbit)));

    std::vector<int> taken;
    for (int k = 0; k < count; ++k) {
        const std::string entry = chosen[k];
        std::string name = StrToLowerCopy(EntryName(entry.c_str()));
        const std::string times = withoutLeadingBlanks(entry.substr(EntryName(entry.c_str()).size()));
        const bool vertical = !name.empty() && name.back() == 'z';
        // Either horizontal leads to the same pair: an entry ending in "lhe" is looked up as
        // "lhn", and its east partner is sought afterwards.
        if (!vertical && !name.empty())
            name.back() = 'n';

        int found = -1;
        for (int i = 0; i < nsei && found < 0; ++i)
            if (names[i] == name &&
                times.find(withoutLeadingBlanks(ListTimeText(table->sei[i]->lddate))) !=
                    std::string::npos)
                found = i;
        // The second test covers a wfdisc file with fewer lines than the table has rows.
        if (found < 0 || found >= static_cast<int>(lines.size())) {
            std::snprintf(message, PROJECT_MESSAGE_SIZE,
                          "Error: Not found Sei Record  for %s (sei %s) !", name.c_str(),
                          entry.c_str());
            return nullptr;
        }
        taken.push_back(found);
        if (vertical)
            continue;

        // The east partner nearest in list time.
        std::string east = name;
        east.back() = 'e';
        int partner = -1;
        double best = 0;
        for (int i = 0; i < nsei; ++i) {
            if (names[i] != east)
                continue;
            double d = std::fabs(table->sei[i]->lddate - table->sei[found]->lddate);
            // On equal distances the later row wins: distances 5, 3, 3 select the third.
            if (partner < 0 || d <= best) {
                partner = i;
                best = d;
            }
        }
        if (partner < 0 || partner >= static_cast<int>(lines.size())) {
            std::snprintf(message, PROJECT_MESSAGE_SIZE,
                          "Error: Not found Sei Record  for %s (sei %s) !", east.c_str(),
                          entry.c_str());
            return nullptr;
        }
        taken.push_back(partner);
    }

    // Opened only once every entry is resolved, so a failed lookup leaves an earlier subset file
    // as it was.
    std::FILE *out = std::fopen(SUBSET_FILE, "w");
    bool ok = out != nullptr;
    for (size_t k = 0; ok && k < taken.size(); ++k)
        ok = std::fprintf(out, "%s\n", lines[static_cast<size_t>(taken[k])].c_str()) >= 0;
    // Buffered output may fail only at closing, so this result counts too; the file is closed even
    // after a failed write.
    if (out && std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Error: Cannot Open Wfdisc file %s",
                      SUBSET_FILE);
        return nullptr;
    }
    std::snprintf(message, PROJECT_MESSAGE_SIZE, "%s", SUBSET_FILE);
    return message;
}

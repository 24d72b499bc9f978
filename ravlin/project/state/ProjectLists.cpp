// List builders shared by every build: model-station pairs, FFT lengths
// and the pieces the other list builders use.
#include <ravlin/ProjectState.h>
#include <ravlin/SpectralRange.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

// Builds the text of list entries and keeps the model-station pairs in a form both the user and
// the project file can use. Fill_ModStaList pairs each station with a model, and
// AlignModelStationList lines up the columns. Mask_Unknown_Models then hides names missing from
// Model_List behind question marks and keeps the real ones in Masked_Model_Names, keyed by
// station. Model_Station_List_To_Save puts them back in a copy, and Forget_Changed_Masks drops
// those whose mask is no longer shown. All of them rely on the model ending at the first blank and
// the station starting after the last.
std::string ListTimeText(double epoch)
{
    int year, month, day, doy, hour, minute;
    float second;
    zeletoh(epoch, &year, &month, &day, &doy, &hour, &minute, &second);
    char text[64];
    std::snprintf(text, sizeof text, "  %2d/%2d/%4d %2d:%2d:%2d", month, day, year, hour, minute,
                  static_cast<int>(second + 0.5f));
    return text;
}

// Text already as wide as width, or wider, comes back whole; nothing is cut.
std::string PadRight(const std::string &text, size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

std::string EntryName(const char *entry)
{
    const char *blank = std::strchr(entry, ' ');
    return blank ? std::string(entry, static_cast<size_t>(blank - entry)) : std::string(entry);
}

// Two passes, because the column width is known only after the longest model name is found. With
// PACIFIC the longest, a model AB gets five blanks of padding and then the four separating ones.
void AlignModelStationList(StringList &list)
{
    size_t longest = 0;
    for (int i = 0; i < list.count(); ++i) {
        size_t n = EntryName(list.entry(i)).size();
        if (n > longest)
            longest = n;
    }
    for (int i = 0; i < list.count(); ++i) {
        std::string entry = list.entry(i);
        size_t last = entry.rfind(' ');
        // An entry without a blank has no station part and is kept as a model alone.
        std::string station = last == std::string::npos ? std::string() : entry.substr(last + 1);
        std::string model = EntryName(entry.c_str());
        list.set(i, (PadRight(model, longest) + "    " + station).c_str());
    }
}

void RavlinProjectState::Fill_ModStaList()
{
    StringList pairs(Station_List.count(), PROJECT_MODEL_STATION_WIDTH);
    for (int i = 0; i < Station_List.count(); ++i) {
        const char *station = Station_List.entry(i);
        // Stays in the pair when no model has exactly the station's name; this comparison, unlike
        // the one in Mask_Unknown_Models, heeds case.
        const char *model = "????";
        for (int k = 0; k < Model_List.count(); ++k) {
            if (std::strcmp(Model_List.entry(k), station) == 0) {
                model = Model_List.entry(k);
                break;
            }
        }
        pairs.set(i, (std::string(model) + "    " + station).c_str());
    }
    AlignModelStationList(pairs);
    Model_Equivalence_Station_List = std::move(pairs);
}

void RavlinProjectState::Fill_CombN2NList()
{
    const long largest = SPECTRAL_RANGE_MAX_FFT;
    long samples = Database && Database->Sei() ? Database->Sei()->max_nsamp : 0;
    long n = SPECTRAL_RANGE_MIN_FFT;
    // Doubling stops at the first length that holds the longest record. If the minimum were 1024,
    // 3000 samples would give 4096, while exactly 2048 samples would stay at 2048.
    while (samples > n)
        n *= 2;
    StringList lengths(PROJECT_FFT_WIDTH);
    char text[32];
    for (long v = n; v <= largest; v *= 2) {
        std::snprintf(text, sizeof text, "% 8ld", v);
        lengths.append(text);
    }
    N2N_FFT_List = std::move(lengths);
    N2N_FFT = static_cast<int>(n);
}

namespace {

std::string upperCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The station of a model-station pair: the text after its last blank.
std::string pairStation(const std::string &entry)
{
    const size_t last = entry.rfind(' ');
    return last == std::string::npos ? std::string() : entry.substr(last + 1);
}

// True when a pair's model name shown is the whole mask of name.
bool showsMask(const std::string &shown, const std::string &name)
{
    return shown.size() == name.size() && shown.find_first_not_of('?') == std::string::npos;
}

} // namespace

// The names are taken from the list as it stands, so it must hold real names, not masks, when this
// runs.
void RavlinProjectState::Mask_Unknown_Models()
{
    Masked_Model_Names.clear();
    for (int i = 0; i < Model_Equivalence_Station_List.count(); ++i) {
        std::string entry = Model_Equivalence_Station_List.entry(i);
        const std::string model = EntryName(entry.c_str());
        if (model.empty() || model.compare(0, 5, "3Smac") == 0)
            continue;
        bool known = false;
        for (int k = 0; k < Model_List.count() && !known; ++k)
            known = upperCase(model) == upperCase(Model_List.entry(k));
        if (known)
            continue;
        Masked_Model_Names[pairStation(entry)] = model;
        // One question mark for each character keeps the columns aligned and lets showsMask check
        // the length: PACIFIC becomes seven marks.
        entry.replace(0, model.size(), model.size(), '?');
        Model_Equivalence_Station_List.set(i, entry.c_str());
    }
}

// Works on a copy, so the list on show keeps its masks. A pair whose model has been changed no
// longer shows the full mask and is saved as it stands.
StringList RavlinProjectState::Model_Station_List_To_Save() const
{
    StringList pairs = Model_Equivalence_Station_List;
    for (int i = 0; i < pairs.count(); ++i) {
        std::string entry = pairs.entry(i);
        const std::string shown = EntryName(entry.c_str());
        const auto kept = Masked_Model_Names.find(pairStation(entry));
        if (kept == Masked_Model_Names.end() || !showsMask(shown, kept->second))
            continue;
        entry.replace(0, shown.size(), kept->second);
        pairs.set(i, entry.c_str());
    }
    return pairs;
}

// Without this, a station given another model and later a mask of the same length would be saved
// under the old hidden name.
void RavlinProjectState::Forget_Changed_Masks()
{
    std::map<std::string, std::string> still;
    for (int i = 0; i < Model_Equivalence_Station_List.count(); ++i) {
        const std::string entry = Model_Equivalence_Station_List.entry(i);
        const auto kept = Masked_Model_Names.find(pairStation(entry));
        if (kept != Masked_Model_Names.end() && showsMask(EntryName(entry.c_str()), kept->second))
            still.insert(*kept);
    }
    Masked_Model_Names.swap(still);
}

// Lists after a change of the record selection.
#include <ravlin/ProjectState.h>

#include <cstring>
#include <string>

namespace {

size_t longestName(const StringList &list)
{
    size_t longest = 0;
    for (int i = 0; i < list.count(); ++i) {
        size_t n = EntryName(list.entry(i)).size();
        if (n > longest)
            longest = n;
    }
    return longest;
}

// The entry of list whose name (up to its first blank) is name, or null.
const char *findByName(const StringList &list, const std::string &name)
{
    for (int i = 0; i < list.count(); ++i)
        if (EntryName(list.entry(i)) == name)
            return list.entry(i);
    return nullptr;
}

} // namespace

void RavlinProjectState::Lists_After_Selection(const RecordListPolicy &policy)
{
    // Stations: the part before the first ':' of each project record, one
    // per run of equal neighbours.
    StringList stations(PROJECT_STATION_WIDTH);
    std::string previous;
    for (int i = 0; i < RecordInList.count(); ++i) {
        std::string entry = EntryName(RecordInList.entry(i));
        std::string station = entry.substr(0, entry.find(':'));
        if (i == 0 || station != previous)
            stations.append(station.c_str());
        previous = station;
    }
    stations.sort();

    // Model-station pairs: the station's old pair, else its user model,
    // else "????".
    StringList pairs(PROJECT_MODEL_STATION_WIDTH);
    for (int i = 0; i < stations.count(); ++i) {
        const std::string station = stations.entry(i);
        std::string model;
        for (int k = 0; k < Model_Equivalence_Station_List.count() && model.empty(); ++k) {
            std::string old = Model_Equivalence_Station_List.entry(k);
            size_t last = old.rfind(' ');
            if (last != std::string::npos && old.substr(last + 1) == station)
                model = EntryName(old.c_str());
        }
        for (int k = 0; k < Model_List.count() && model.empty(); ++k)
            if (station == Model_List.entry(k))
                model = station;
        if (model.empty())
            model = "????";
        pairs.append((model + "    " + station).c_str());
    }
    AlignModelStationList(pairs);
    pairs.sort();

    // Period and description lists: the old entry of a record is kept,
    // a new record gets placeholders.
    const size_t periodWidth = longestName(Min_Max_Period_List);
    const size_t descriptionWidth = longestName(Min_Max_Discretization_List);
    StringList periods(policy.Period_Width);
    StringList descriptions(policy.Period_Width);
    for (int i = 0; i < RecordInList.count(); ++i) {
        const std::string name = EntryName(RecordInList.entry(i));
        if (const char *old = findByName(Min_Max_Period_List, name))
            periods.append(old);
        else
            periods.append((PadRight(name, periodWidth) + "   ???.??   ???.??").c_str());
        if (const char *old = findByName(Min_Max_Discretization_List, name))
            descriptions.append(old);
        else
            descriptions.append(
                (PadRight(name, descriptionWidth) + "   ???.???  ??  ???.???").c_str());
    }
    periods.sort();
    descriptions.sort();

    Station_List = std::move(stations);
    Model_Equivalence_Station_List = std::move(pairs);
    Min_Max_Period_List = std::move(periods);
    Min_Max_Discretization_List = std::move(descriptions);

    if (Project) {
        Project->Station_List = &Station_List;
        Project->Model_Equivalence_Station_List = &Model_Equivalence_Station_List;
        Project->Min_Max_Period_List = &Min_Max_Period_List;
        Project->Min_Max_Discretization_List = &Min_Max_Discretization_List;
    }
}

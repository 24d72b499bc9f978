// Station structures of the inversion inputs and the project values they
// are written from.
#include <ravlin/CalcInput.h>
#include <ravlin/Models.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <cstring>
#include <sstream>

// Collects the project values for the inversion inputs and works out which station structures
// those files contain. PlanStructures numbers the structures, and CheckStructureModels and
// WriteStationStructures then walk the same Written list, so what is checked is what gets written.
// The numbers follow the order of the blocks in the file, with the source structure as 1. The
// check has to run before the file is opened.
CalcFileInput CalcFileInputFrom(RavlinProjectState &state)
{
    CalcFileInput in;
    in.Kmax = state.Number_Points_for_every_Record;
    in.Tmin = state.Correction_Common_Minimum_Period;
    in.Tmax = state.Correction_Common_Maximum_Period;
// The macro expands once per entry of the parameter list, so a parameter added there is copied
// without a change here.
#define RAVLIN_COPY_GRID(name, stateType, fileType, value, section, line) in.name = state.name;
    RAVLIN_GRID_PARAMETERS(RAVLIN_COPY_GRID)
#undef RAVLIN_COPY_GRID
    in.Source_Model = state.Source_Models;
    for (int i = 0; i < state.Model_Equivalence_Station_List.count(); ++i)
        in.Model_Station.emplace_back(state.Model_Equivalence_Station_List.entry(i));
    // The model set is borrowed, so the result may be used only while the state keeps that set
    // alive.
    in.Models = state.Model_Set.get();
    const set_sei *sei = state.Database ? state.Database->Sei() : nullptr;
    // Without a database or a record the depth keeps its default of 0.
    if (sei && sei->nsei > 0)
        in.Event_Depth = sei->sei[0]->ev_depth;
    in.Directory = state.Kel_Vo_Directory;
    return in;
}

StructurePlan PlanStructures(const std::vector<std::string> &modelStation)
{
    StructurePlan plan;
    std::string previous = "000";
    int number = 1;
    for (size_t i = 0; i < modelStation.size(); ++i) {
        std::istringstream words(modelStation[i]);
        std::string model, station, word;
        words >> model;
        // The last word wins; an entry with a model alone gets an empty station.
        while (words >> word)
            station = word;
        // "3Smac ARU" becomes "ARU@", so neighbouring entries of different stations each open a
        // structure.
        if (model == "3Smac")
            model = station + "@";
        // Only the entry just before is compared. Models 000, ARU, ARU, KIV get the numbers 1, 2,
        // 2, 3 and Kstr 3, but ARU, KIV, ARU get 2, 3, 4 with ARU written twice. Entries that
        // share a model must therefore stand together to share a structure.
        if (model != previous) {
            ++number;
            plan.Written.push_back(model);
            previous = model;
        }
        plan.Models.push_back(model);
        plan.Stations.push_back(station);
        plan.Numbers.push_back(number);
    }
    // The source structure and every structure written; the reader takes
    // kstr structures from the file, so the two must agree.
    plan.Kstr = modelStation.empty() ? 2 : 1 + static_cast<int>(plan.Written.size());
    return plan;
}

int StructureOfStation(const StructurePlan &plan, const std::string &station)
{
    // A station listed twice gets the number of its first entry. Numbers start at 1, which leaves
    // 0 free for "not found".
    for (size_t i = 0; i < plan.Stations.size(); ++i)
        if (plan.Stations[i] == station)
            return plan.Numbers[i];
    return 0;
}

int CheckStructureModels(const CSet_Models *models, const char *routine,
                         const std::string &sourceFile, const StructurePlan &plan, char *message)
{
    std::vector<std::pair<std::string, std::string>> needed; // model file, station
    needed.emplace_back(sourceFile, "Source region");
    for (const std::string &m : plan.Written) {
        // Each written model came from some entry, so the search ends inside the list; the first
        // station using the model is named in the message.
        size_t i = 0;
        while (i < plan.Models.size() && plan.Models[i] != m)
            ++i;
        needed.emplace_back(m + ".mod", plan.Stations[i]);
    }
    for (const auto &n : needed) {
        if (!HasStructureModel(models, n.first.c_str())) {
            std::string model = n.first;
            if (model.size() > 4 && model.compare(model.size() - 4, 4, ".mod") == 0)
                model.erase(model.size() - 4);
            std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(%s) Model '%s' of station '%s' is not in MODELS",
                         routine, model.c_str(), n.second.c_str());
            std::fprintf(stderr, "%s\n", message);
            return 5;
        }
    }
    return 0;
}

void WriteStationStructures(std::FILE *file, const CSet_Models *models, const StructurePlan &plan)
{
    for (const std::string &m : plan.Written) {
        std::fprintf(file, "\nStation %s\n", m.c_str());
        Write_structure(models, (m + ".mod").c_str(), file);
    }
}

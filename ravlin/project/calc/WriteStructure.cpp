// The structure block of one model in the inversion input.
#include <ravlin/CalcInput.h>
#include <ravlin/Models.h>
#include <ravlin/ProjectState.h>

#include <strings.h>

namespace {

// The model of the set named fileName (ignoring case) that holds a
// structure, or null.
const Model *findModel(const CSet_Models *models, const char *fileName)
{
    if (!models || !fileName)
        return nullptr;
    // Count and the length of the vector may differ, and the smaller one ends the search.
    for (int i = 0; i < models->Count && i < static_cast<int>(models->Models.size()); ++i) {
        const Model &m = models->Models[i];
        // The first entry with a matching name decides: if it has no layers, or too few P
        // velocities or thicknesses for its Count, the result is null even when a later entry has
        // the same name. A model that is returned therefore has at least one layer.
        if (strcasecmp(m.Name.c_str(), fileName) == 0)
            return m.Count >= 1 && static_cast<int>(m.P_Velocity.size()) >= m.Count &&
                           static_cast<int>(m.Thickness.size()) >= m.Count
                       ? &m
                       : nullptr;
    }
    return nullptr;
}

} // namespace

bool HasStructureModel(const CSet_Models *models, const char *fileName)
{
    return findModel(models, fileName) != nullptr;
}

int Write_structure(const CSet_Models *models, const char *fileName, std::FILE *file)
{
    // The lookup comes before any output, so a return of 1 leaves the file as it was.
    const Model *model = findModel(models, fileName);
    if (!model)
        return 1;

    const int n = model->Count;
    std::fprintf(file, "mmax =%3d  ndiv =  2\n", n);
    std::fprintf(file, "        d         a         b        rho    \n");
    // The last layer is kept for the half-space line below; a model with one layer skips this
    // loop.
    for (int i = 0; i < n - 1; ++i)
        std::fprintf(file, "%10.4f%10.4f%10.4f%10.4f\n", static_cast<double>(model->Thickness[i]),
                     static_cast<double>(model->P_Velocity[i]),
                     static_cast<double>(model->S_Velocity[i]),
                     static_cast<double>(model->Density[i]));
    // Ten blanks fill the thickness column, which keeps the velocities and the density under their
    // headings.
    std::fprintf(file, "          %10.4f%10.4f%10.4f\n",
                 static_cast<double>(model->P_Velocity[n - 1]),
                 static_cast<double>(model->S_Velocity[n - 1]),
                 static_cast<double>(model->Density[n - 1]));
    std::fprintf(file, "fact=  4\n");
    const double s = model->S_Velocity[0];
    // A first S velocity of 3.0 gives 0.81 x 3.0 = 2.43. A first layer with S velocity 0 and P
    // velocity 1.5 gives 1.50, since the product would make c1 zero.
    const double c1 = s > 1e-6 ? 0.81 * s : static_cast<double>(model->P_Velocity[0]);
    std::fprintf(file, "c1  =%6.2f  dc  =  0.01\n", c1);
    return 0;
}

int Write_structure(RavlinProjectState &state, const char *fileName, std::FILE *file)
{
    return Write_structure(state.Model_Set.get(), fileName, file);
}

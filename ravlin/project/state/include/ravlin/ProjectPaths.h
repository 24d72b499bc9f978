// The longest paths a project can keep, derived from the fixed-size fields
// that keep them: the project state's paths, the project file's names and
// the result tree that the spectra preparation records below NAME.RVL.
// New checks every path against these before anything is written, so that
// no field is ever filled with a cut name.
#pragma once

#include <ravlin/ProjectState.h>
#include <ravlin/RvlSave.h>

#include <cstddef>

// The directories below the result directory NAME.RVL whose paths the
// spectra preparation keeps (Make_Result_Tree), each in one of the state's
// path fields.
constexpr const char *const RESULT_TREE_SUBDIRECTORIES[] = {
    "/KEL_VO",           "/RESULTS",          "/OBS_CALC",           "/RESULTS/ANG_DC.PS",
    "/RESULTS/MAPS.PS",  "/RESULTS/MECHA.PS", "/RESULTS/DEPTH.PS",   "/RESULTS/OBS_CALC.PS",
    "/RESULTS/POLARITY.PS",
};

namespace project_paths_detail {

constexpr std::size_t length(const char *text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

constexpr std::size_t smaller(std::size_t a, std::size_t b) { return a < b ? a : b; }

// The index of the longest entry of RESULT_TREE_SUBDIRECTORIES.
constexpr std::size_t longestSubdirectory()
{
    std::size_t longest = 0;
    for (std::size_t i = 1; i < sizeof RESULT_TREE_SUBDIRECTORIES / sizeof *RESULT_TREE_SUBDIRECTORIES; ++i)
        if (length(RESULT_TREE_SUBDIRECTORIES[i]) > length(RESULT_TREE_SUBDIRECTORIES[longest]))
            longest = i;
    return longest;
}

// The smallest of the state's fields that keep a result tree path.
constexpr std::size_t resultTreeFieldSize()
{
    using S = RavlinProjectState;
    std::size_t n = sizeof(S::Kel_Vo_Directory);
    for (std::size_t size : {sizeof(S::Results_Directory), sizeof(S::Obs_Calc_Directory),
                             sizeof(S::Ang_Dc_Directory), sizeof(S::Maps_Directory), sizeof(S::Mecha_Directory),
                             sizeof(S::Depth_Directory), sizeof(S::Obs_Calc_Ps_Directory),
                             sizeof(S::Polarity_Directory)})
        n = smaller(n, size);
    return n;
}

} // namespace project_paths_detail

// The deepest path the result tree keeps, below NAME.RVL ("/RESULTS/OBS_CALC.PS").
constexpr const char *RESULT_TREE_DEEPEST = RESULT_TREE_SUBDIRECTORIES[project_paths_detail::longestSubdirectory()];

// Characters (without the terminator) of a path in the result tree's fields.
constexpr std::size_t RESULT_TREE_PATH_MAX = project_paths_detail::resultTreeFieldSize() - 1;

// Characters of the result directory DIR/NAME.RVL: its deepest subdirectory
// must fit a result tree field, and it must fit Result_Directory itself.
constexpr std::size_t PROJECT_RESULT_DIRECTORY_MAX =
    project_paths_detail::smaller(RESULT_TREE_PATH_MAX - project_paths_detail::length(RESULT_TREE_DEEPEST),
                                  sizeof(RavlinProjectState::Result_Directory) - 1);

// Characters of the project file path DIR/NAME.rvl the state keeps.
constexpr std::size_t PROJECT_FILE_PATH_MAX = sizeof(RavlinProjectState::Project_File_Path) - 1;

// Characters of the working directory, kept by the state and the project file.
constexpr std::size_t PROJECT_WORKING_DIRECTORY_MAX = project_paths_detail::smaller(
    sizeof(RavlinProjectState::Working_directory), sizeof(CRvlSave::Working_directory)) - 1;

// Characters of each database table path the project file keeps.
constexpr std::size_t PROJECT_TABLE_PATH_MAX =
    project_paths_detail::smaller(project_paths_detail::smaller(sizeof(CRvlSave::Db_Datascope_Wfdisc_Name),
                                                                sizeof(CRvlSave::Db_Datascope_Root_Name_for_Response)),
                                  sizeof(CRvlSave::Db_Datascope_Origin_Name_for_Event)) - 1;

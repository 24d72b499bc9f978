// The copies between the project state and the project object that Save
// and Open make, independent of any window.
#pragma once

class CRvlSave;
class RavlinProjectState;

// What the project object takes from the state before it is written (New
// and Save): the comment, the working directory, the three database names
// of the open database (left alone without one), the state's lists (the
// object points at them, it does not copy them), every numerical parameter
// (ProjectParameters.h), the six per-record arrays and the state's source
// model buffer.
void CopyStateToProject(RavlinProjectState &state, CRvlSave &project);

// What the state takes from a project object read from a file (Open): the
// comment, the working directory, every numerical parameter, the six
// per-record arrays and copies of the station, model-station, period,
// discretization and FFT-length lists (entries cut to the state's widths).
// The record lists, the model list and the database are Open's own steps.
void CopyProjectToState(const CRvlSave &project, RavlinProjectState &state);

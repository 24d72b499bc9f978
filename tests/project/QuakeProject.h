// New without its dialog on the quake fixture database, for the list tests.
#pragma once

#include <ravlin/NewProject.h>

#include "RecordingState.h"
#include "TestSupport.h"

#include <string>

// The names of the new project kiev.rvl in dir on the quake database of
// tests/data/css.
inline NewProjectNames QuakeProjectNames(const ravtest::TempDir &dir)
{
    const std::string css = ravtest::dataPath("css");
    NewProjectNames names;
    names.projectFile = dir.file("kiev.rvl");
    names.wfdisc = css + "/quake.wfdisc";
    names.root = css + "/root.site";
    names.origin = css + "/cat.origin";
    return names;
}

// New on those names, the fixture models copied into dir first and every
// station paired with the model "ARU"; the program's messages on stderr
// are kept out of the test's output.  The step's code, with the reason in
// message.
inline int NewOnTheQuakeDatabase(RecordingState &s, const ravtest::TempDir &dir, std::string &message)
{
    ravtest::copyTree(ravtest::dataPath("models/MODELS"), dir.file("MODELS"));
    ravtest::StderrCapture quiet;
    return New_Project_Without_Dialog(s, QuakeProjectNames(dir), "ARU", message);
}

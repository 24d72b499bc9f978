// The earlier results of a project, kept while a command that removes or
// rewrites them runs, so that a command failing after it began leaves the
// project as it found it.
//
// Before its first removal the command keeps a copy of every entry of the
// result directory NAME.RVL (KEL_VO, RESULTS and whatever else lies there),
// of the project file and of any other file it names, in NAME.RVL/KEPT.
// The copy lives on the file system of the results, so that putting it
// back is a rename.  When the command fails, Put_Back removes what the
// command made and renames every kept entry back: the project file and the
// NAME.RVL tree then hold the bytes they held before.  When it goes
// through, Drop removes the copy.
//
// A command killed while it ran leaves NAME.RVL/KEPT behind; the next
// program that takes the project's lock calls Restore_Left, which puts it
// back before anything else.  The list of what is kept is written last, so
// a copy interrupted while it was made (the earlier results then still in
// place) is only removed, and putting back may be begun again where it was
// interrupted.
#pragma once

#include <string>
#include <vector>

class KeptResults {
public:
    KeptResults() = default;
    // A command that leaves without Drop has failed: what is kept is put
    // back (the reason of a failure to do so on the standard error stream).
    ~KeptResults();
    KeptResults(const KeptResults &) = delete;
    KeptResults &operator=(const KeptResults &) = delete;

    // Keeps the entries of resultDirectory (created when missing, and then
    // removed again by Put_Back), the project file (the file a link leads
    // to) and each of others, in resultDirectory/KEPT.  0; or 1 when the
    // copy cannot be made, with "Error: The earlier results cannot be kept
    // in '<KEPT>': <reason>. The run is refused; nothing was removed." in
    // message, and nothing of the copy left behind.
    int Keep(const std::string &projectFile, const std::string &resultDirectory, std::string &message,
             const std::vector<std::string> &others = {});
    // Puts back what Keep kept and removes what was made since.  0; or 1
    // with the reason in message, the rest of the copy then left in KEPT
    // for the next program that takes the project's lock.
    int Put_Back(std::string &message);
    // The command went through: the kept copy is removed.
    void Drop();
    // Whether a copy is held (Keep went through, neither Put_Back nor Drop
    // has ended it).
    bool Active() const { return !folder_.empty(); }

    // Puts back a copy that a killed command left in resultDirectory/KEPT.
    // 0 when there was none; 1 when it was put back, with the line "Info:
    // The earlier results were put back from '<KEPT>' (a run on the project
    // was stopped before it ended)." in line; 2 when that failed, with the
    // reason.  A copy whose list was never written (the command was killed
    // while it made it) is removed and 0 returned: the results it was made
    // from were never touched.
    static int Restore_Left(const std::string &resultDirectory, std::string &line);
    // Whether resultDirectory holds a kept copy (of a command running or
    // killed).
    static bool Left(const std::string &resultDirectory);
    // The folder of the kept copy: resultDirectory/KEPT.
    static std::string Folder(const std::string &resultDirectory);
    // A failure message followed by the line saying that the earlier
    // results were kept.
    static std::string With_Kept_Note(const std::string &message);
    // After a failure whose message is failed (empty when it was shown on
    // its own already): puts back what is kept and returns the text to
    // show, failed with the line saying that the earlier results were kept
    // (that line alone for an empty failed), or, when putting back failed
    // too, failed and the reason.
    std::string Put_Back_After(const std::string &failed);

private:
    std::string folder_;
};

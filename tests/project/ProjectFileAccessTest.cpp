// The project file only where it is a regular file, and only when the user
// may write it: Save keeps a file its user made read-only, and neither Open
// nor Save waits on a FIFO, reads a device or replaces what a link names.
#include <ravlin/RvlSave.h>
#include <ravlin/SaveProject.h>

#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace ravtest;

namespace {

enum class Writer { SaveAs, SaveProject };

// Writes the project of state to path as Save does (Save_Project) or
// through the project object alone; the return code, the message in
// message.
int save(RecordingState &state, Writer writer, const std::string &path, std::string &message)
{
    StderrCapture quiet;
    if (writer == Writer::SaveProject)
        return Save_Project(state, path.c_str(), message);
    char text[PROJECT_MESSAGE_SIZE] = "";
    const int rc = state.Project->SaveAs(path.c_str(), text);
    message = text;
    return rc;
}

std::string writingRefusal(const std::string &path, const std::string &reason)
{
    return "Fatal Error: OutPut file " + path + " is not available for writing.\n   (" + reason + ")\n";
}

std::set<std::string> namesIn(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

mode_t modeOf(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A project state with a project object, and a directory handed to the
// ordinary user for its files.
struct SavedProject {
    TempDir dir;
    RecordingState state;

    SavedProject()
    {
        state.Project = std::make_unique<CRvlSave>();
        handToOrdinaryUser(dir.path());
    }
};

} // namespace

// An ordinary user's project file made read-only (directly or through a
// link) is refused by Save and by the project object, and stays as it was;
// the same user's writable file is replaced.  Root may write any file, so
// root's Save of the read-only file goes through.
TEST(ProjectFileAccess, SaveKeepsAReadOnlyProjectFile)
{
    SavedProject p;
    std::string reference;
    {
        TempDir elsewhere;
        std::string message;
        ASSERT_EQ(save(p.state, Writer::SaveProject, elsewhere.file("reference.rvl"), message), 0) << message;
        reference = readFile(elsewhere.file("reference.rvl"));
    }
    const std::string readOnly = p.dir.file("kept.rvl"), writable = p.dir.file("open.rvl");
    const std::string old = "an older project\n";
    for (const std::string &f : {readOnly, writable}) {
        writeFile(f, old);
        handToOrdinaryUser(f);
    }
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(symlink("kept.rvl", p.dir.file("link.rvl").c_str()), 0);
    const std::set<std::string> names = namesIn(p.dir.path());

    const struct {
        std::string path;
        Writer writer;
        int rc;
    } cases[] = {
        {readOnly, Writer::SaveProject, 1},
        {readOnly, Writer::SaveAs, 1},
        {p.dir.file("link.rvl"), Writer::SaveProject, 1},
        {writable, Writer::SaveProject, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        writeFile(writable, old);
        const ChildRun run = runInChild(
            [&](std::string &message) { return save(p.state, c.writer, c.path, message); }, 10, true);
        EXPECT_EQ(run.status, c.rc) << run.report;
        EXPECT_TRUE(readFile(readOnly) == old) << "the read-only file was replaced";
        EXPECT_EQ(modeOf(readOnly), 0444u);
        if (c.rc == 1)
            EXPECT_EQ(run.report, writingRefusal(c.path, "Permission denied"));
        else
            EXPECT_EQ(readFile(writable), reference);
        EXPECT_EQ(namesIn(p.dir.path()), names) << "no temporary file is left";
    }

    if (geteuid() == 0) {
        std::string message;
        ASSERT_EQ(save(p.state, Writer::SaveProject, readOnly, message), 0) << message;
        EXPECT_NE(readFile(readOnly), old);
        EXPECT_EQ(modeOf(readOnly), 0444u);
    }
}

// A FIFO, a link to /dev/zero and a link to a FIFO: Open refuses each at
// once with the reason, and Save (through Save_Project and the project
// object) refuses to replace it; the FIFO stays a FIFO, the links stay
// links to what they named.  The children run as the ordinary user, so
// that a Save that went wrong could not replace a device, and are ended
// after a few seconds, so that a reader that blocks fails the test.
TEST(ProjectFileAccess, OpenAndSaveRefuseWhatIsNoRegularFile)
{
    SavedProject p;
    const std::string fifo = p.dir.file("fifo.rvl"), zero = p.dir.file("zero.rvl"), linked = p.dir.file("linked.rvl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    handToOrdinaryUser(fifo);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink("fifo.rvl", linked.c_str()), 0);
    const std::set<std::string> names = namesIn(p.dir.path());

    auto unchanged = [&] {
        struct stat st;
        EXPECT_TRUE(lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_TRUE(stat("/dev/zero", &st) == 0 && S_ISCHR(st.st_mode));
        char target[64] = "";
        EXPECT_EQ(readlink(zero.c_str(), target, sizeof target - 1), 9);
        EXPECT_STREQ(target, "/dev/zero");
        std::fill(target, target + sizeof target, '\0');
        EXPECT_EQ(readlink(linked.c_str(), target, sizeof target - 1), 8);
        EXPECT_STREQ(target, "fifo.rvl");
        EXPECT_EQ(namesIn(p.dir.path()), names);
    };

    for (const std::string &path : {fifo, zero, linked}) {
        SCOPED_TRACE(path);
        const ChildRun open = runInChild(
            [&](std::string &message) {
                char text[PROJECT_MESSAGE_SIZE] = "";
                char sourceModels[RVL_SOURCE_MODELS_SIZE] = "";
                StderrCapture quiet;
                CRvlSave read(path.c_str(), text, sourceModels, 0, 0.0f);
                message = text;
                return 0;
            },
            5, true);
        EXPECT_EQ(open.status, 0) << "the reader did not return";
        EXPECT_LT(open.seconds, 1.0);
        EXPECT_EQ(open.report, "Fatal Error: Input file " + path + " is not available for riding.\n   (not a regular file)\n");

        for (Writer writer : {Writer::SaveProject, Writer::SaveAs}) {
            const ChildRun run = runInChild(
                [&](std::string &message) { return save(p.state, writer, path, message); }, 5, true);
            EXPECT_EQ(run.status, 1) << run.report;
            EXPECT_LT(run.seconds, 1.0);
            EXPECT_EQ(run.report, writingRefusal(path, "not a regular file"));
            unchanged();
        }
    }
}

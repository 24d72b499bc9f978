// ravlin-batch and the project file it is told to write: it keeps a
// project file its user made read-only, writes nothing through a FIFO, a
// device or a link to either, and refuses names the project file could not
// keep on one line; each refusal exits 2 before any file is written.
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

// Runs ravlin-batch with the arguments in a child (as the ordinary user
// when asked) that is ended after a minute at the latest; its standard
// output is dropped, its standard error goes to errFile (which that user
// may write).
ChildRun runBatch(const std::vector<std::string> &args, const std::string &errFile, bool asOrdinaryUser)
{
    return runInChild(
        [&](std::string &) {
            const int err = open(errFile.c_str(), O_WRONLY | O_TRUNC);
            const int null = open("/dev/null", O_WRONLY);
            if (err < 0 || null < 0 || dup2(err, 2) < 0 || dup2(null, 1) < 0)
                return 127;
            setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
            std::vector<char *> argv{const_cast<char *>(RAVLIN_BATCH_EXE)};
            for (const std::string &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(RAVLIN_BATCH_EXE, argv.data());
            return 127;
        },
        60, asOrdinaryUser);
}

std::string lastLine(const std::string &path)
{
    const std::vector<std::string> lines = readLines(path);
    return lines.empty() ? std::string() : lines.back();
}

// The synthetic database in tmp/q, every directory on the way handed to
// the ordinary user, and the file its runs write their errors to.
struct Database {
    TempDir tmp;
    std::string dir = tmp.file("q");
    std::string err = tmp.file("batch.err");

    Database()
    {
        inputs::generateEvent(dir);
        writeFile(err, "");
        for (const std::string &f : {tmp.path(), dir, err})
            handToOrdinaryUser(f);
    }
    std::vector<std::string> args(const std::string &project) const
    {
        return {"--project", project, "--database", dir + "/synth", "--depths", "20,10,3"};
    }
};

} // namespace

// A project file an ordinary user made read-only is refused with the
// writer's message and stays as it was; nothing else is written.
TEST(BatchProjectFile, ReadOnlyProjectFileIsKept)
{
    Database db;
    const std::string project = db.dir + "/quake.rvl";
    copyTree(dataPath("project/full.rvl"), project);
    handToOrdinaryUser(project);
    ASSERT_EQ(chmod(project.c_str(), 0444), 0);
    const auto before = inputs::resultFiles(db.dir);

    const ChildRun run = runBatch(db.args(project), db.err, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lastLine(db.err), "ravlin-batch: computation: Fatal Error: OutPut file " + project +
                                    " is not available for writing. (Permission denied) (code 1)");
    EXPECT_TRUE(inputs::resultFiles(db.dir) == before);
    EXPECT_FALSE(fileExists(db.dir + "/quake.RVL"));
}

// --project naming a FIFO, a link to /dev/zero or a link to a FIFO is
// refused as no project file, at once, and what they name stays as it
// was.  The runs are the ordinary user's, so that a regression could not
// replace a device.
TEST(BatchProjectFile, NoRegularFileIsReplaced)
{
    Database db;
    const std::string fifo = db.dir + "/fifo.rvl", zero = db.dir + "/zero.rvl", linked = db.dir + "/linked.rvl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    handToOrdinaryUser(fifo);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink("fifo.rvl", linked.c_str()), 0);
    const auto before = inputs::resultFiles(db.dir);

    for (const std::string &path : {fifo, zero, linked}) {
        SCOPED_TRACE(path);
        const ChildRun run = runBatch(db.args(path), db.err, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_EQ(lastLine(db.err),
                  "ravlin-batch: --project " + path + " is there and is not a project file; it is left as it is");
        struct stat st;
        EXPECT_TRUE(lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        std::error_code ec;
        EXPECT_EQ(std::filesystem::read_symlink(zero, ec).string(), "/dev/zero");
        EXPECT_EQ(std::filesystem::read_symlink(linked, ec).string(), "fifo.rvl");
        EXPECT_TRUE(inputs::resultFiles(db.dir) == before);
    }
}

// Every model of MODELS is read, used or not: a FIFO, a link to /dev/zero
// or a link to a FIFO named zzz.mod there stops the run at once as a model
// file that cannot be opened, with what it is, before the project file or a
// result is written.  The runs are the ordinary user's and are ended after
// a minute, so that a run that blocks fails the test.
TEST(BatchProjectFile, ModelFileThatIsNoRegularFileStopsTheRun)
{
    for (NotRegular kind : kNotRegularFiles) {
        SCOPED_TRACE(notRegularName(kind));
        Database db;
        handToOrdinaryUser(db.dir + "/MODELS");
        const std::string model = db.dir + "/MODELS/zzz.mod";
        makeNotRegular(kind, model);
        const auto before = inputs::resultFiles(db.dir);
        const ChildRun run = runBatch(db.args(db.dir + "/quake.rvl"), db.err, true);
        EXPECT_EQ(run.status, 2) << readFile(db.err);
        EXPECT_LT(run.seconds, 5.0);
        EXPECT_EQ(lastLine(db.err), "ravlin-batch: project: Error: Read_Model: Cannot open file '" + model +
                                        "' (not a regular file) (code 5)");
        EXPECT_TRUE(inputs::resultFiles(db.dir) == before);
        EXPECT_FALSE(fileExists(db.dir + "/quake.rvl"));
        EXPECT_FALSE(fileExists(db.dir + "/quake.RVL"));
    }
}

// A line break in the project path or a database name would be stored as a
// blank, naming a directory that does not exist: such a run is refused
// before anything is written.  The names reach the database through links
// whose names hold the breaks.
TEST(BatchProjectFile, NamesWithLineBreaksAreRefused)
{
    Database db;
    for (const char *link : {"work\ndir", "data\rbase"})
        ASSERT_EQ(symlink("q", db.tmp.file(link).c_str()), 0);
    const auto before = inputs::resultFiles(db.dir);

    const struct {
        std::string project, database, refusal;
    } cases[] = {
        {db.tmp.file("work\ndir/quake.rvl"), db.dir + "/synth",
         "Project file path '" + db.tmp.file("work\\ndir/quake.rvl") + "'"},
        {db.dir + "/quake.rvl", db.tmp.file("data\rbase/synth"),
         "Wfdisc table '" + db.tmp.file("data\\rbase/synth.wfdisc") + "'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        const ChildRun run =
            runBatch({"--project", c.project, "--database", c.database, "--depths", "20,10,3"}, db.err, false);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(lastLine(db.err), "ravlin-batch: project: Error: " + c.refusal +
                                        " holds a line break. The project file keeps each name on one line, so "
                                        "the project could never be opened again. (code 1)");
        EXPECT_TRUE(inputs::resultFiles(db.dir) == before);
        EXPECT_FALSE(fileExists(db.dir + "/quake.rvl"));
    }
}

// ravlin-batch and the project file it is told to write: it keeps a
// project file its user made read-only, writes nothing through a FIFO, a
// device or a link to either, and refuses names the project file could not
// keep on one line or whole; each refusal exits 2 before any file is
// written.
#include "RoadFixture.h"
#include "TestSupport.h"
#include "TreeDigest.h"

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
    return runProgramToFiles(RAVLIN_BATCH_EXE, args, "", errFile, 60, asOrdinaryUser);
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
// writer's message, after the run began (the save is its first write), and
// stays as it was; nothing else is left.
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
                                    " is not available for writing. (Permission denied) (code 1)"
                                    " Info: The earlier results were kept.");
    auto after = inputs::resultFiles(db.dir);
    after.erase(".quake.rvl.lock");   // the project's lock file, made by the run and kept
    EXPECT_TRUE(after == before);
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
                                        "' (not a regular file) It is a file of MODELS, which every run reads, "
                                        "whether its model is used or not: mend it or move it out of MODELS (code 5)");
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

// --project naming a link that ends at nothing (relative or absolute, the
// directory it points into there) is refused at once: nothing is made where
// it points, no NAME.RVL beside it, and every other file keeps its bytes.
// A link to a project file is written through as before: the link stays,
// its target gets the project, and the results lie beside the target,
// named after it; the working directory stays the link's.
TEST(BatchProjectFile, ALinkToNothingIsRefused)
{
    Database db;
    const std::string elsewhere = db.tmp.file("elsewhere");
    makeDirs(elsewhere);
    const std::string dang = db.dir + "/dang.rvl", absolute = db.dir + "/absolute.rvl";
    ASSERT_EQ(symlink("../elsewhere/victim", dang.c_str()), 0);
    ASSERT_EQ(symlink((elsewhere + "/victim").c_str(), absolute.c_str()), 0);
    const auto before = inputs::resultFiles(db.dir);

    const struct {
        std::string link, missing;
    } cases[] = {
        {dang, db.dir + "/../elsewhere/victim"},
        {absolute, elsewhere + "/victim"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const ChildRun run = runBatch(db.args(c.link), db.err, false);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(lastLine(db.err), "ravlin-batch: --project " + c.link + ": symbolic link to " + c.missing +
                                        ", which does not exist; nothing is written");
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        EXPECT_FALSE(fileExists(db.dir + "/dang.RVL"));
        EXPECT_FALSE(fileExists(db.dir + "/absolute.RVL"));
        EXPECT_TRUE(inputs::resultFiles(db.dir) == before);
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_symlink(c.link, ec));
    }

    copyTree(dataPath("project/full.rvl"), elsewhere + "/victim");
    const ChildRun run = runBatch(db.args(dang), db.err, false);
    EXPECT_EQ(run.status, 0) << lastLine(db.err);
    std::error_code ec;
    EXPECT_EQ(std::filesystem::read_symlink(dang, ec).string(), "../elsewhere/victim");
    const std::vector<std::string> project = readLines(elsewhere + "/victim");
    ASSERT_GE(project.size(), 2u);
    EXPECT_EQ(project[1], db.dir + "  Working_directory");
    EXPECT_TRUE(fileExists(elsewhere + "/victim.RVL/KEL_VO/protocol.txt"));
    EXPECT_FALSE(fileExists(db.dir + "/dang.RVL"));
}

// quake.rvl in directories of these lengths (the whole absolute path of the
// directory that holds it).  The result tree keeps its paths in fields of
// 200 bytes, the deepest being DIR/quake.RVL/RESULTS/OBS_CALC.PS, so
// DIR/quake.RVL may have at most 200 - 1 - 20 = 179 characters and DIR 169.
// A project that fits runs to its results and keeps every name whole in
// its file; a deeper one is refused with the path and the limit before
// anything is written.
TEST(BatchProjectFile, DeepWorkingDirectories)
{
    const size_t field = 200;
    const std::string deepest = "/RESULTS/OBS_CALC.PS";
    const size_t limit = field - 1 - deepest.size();
    TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const std::string err = base + "/batch.err";
    for (size_t length : {169, 170, 179, 186, 187, 189, 190, 245}) {
        SCOPED_TRACE(length);
        const std::string dir = makeDirectoryOfLength(base + "/" + std::to_string(length), length);
        ASSERT_EQ(dir.size(), length);
        inputs::generateEvent(dir);
        writeFile(err, "");
        const std::string project = dir + "/quake.rvl", result = dir + "/quake.RVL";
        const auto before = treeDigest(dir);

        const ChildRun run =
            runBatch({"--project", project, "--database", dir + "/synth", "--depths", "20,10,3"}, err, false);
        if (result.size() <= limit) {
            EXPECT_EQ(run.status, 0) << lastLine(err);
            const std::vector<std::string> lines = readLines(project);
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ(lines[1], dir + "  Working_directory");
            EXPECT_EQ(lines[2], dir + "/synth.wfdisc  Db_Datascope_Wfdisc_Name");
            EXPECT_EQ(lines[3], dir + "/synth.sensor  Db_Datascope_Root_Name_for_Response");
            EXPECT_EQ(lines[4], dir + "/synth.origin  Db_Datascope_Origin_Name_for_Event");
            EXPECT_TRUE(fileExists(result + "/KEL_VO/epsamdpt"));
            EXPECT_TRUE(std::filesystem::is_directory(result + deepest));
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(lastLine(err), "ravlin-batch: project: Error: Result directory '" + result + "' is " +
                                         std::to_string(result.size()) + " bytes long, more than " +
                                         std::to_string(limit) + ". The computation keeps its deepest directory '" +
                                         result + deepest + "' in at most " + std::to_string(field - 1) +
                                         " bytes. (code 1)");
            EXPECT_TRUE(treeDigest(dir) == before);
        }
    }
}

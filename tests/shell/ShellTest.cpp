// The shell seam: quoting for sh and csh, the recording hook, and real runs
// of /bin/sh and Debian's csh on quoted values through a recording stub.
#include <gtest/gtest.h>

#include <f2cio/f2cio.h>
#include <shell/shell.h>

#include <string>
#include <vector>

#include "TestSupport.h"

using ravtest::readFile;
using ravtest::ScopedEnv;
using ravtest::TempDir;

namespace {

// The line the record-args stub writes for a call with these arguments.
std::string stubLine(const std::string &name, const std::vector<std::string> &args)
{
    std::string line = name;
    for (const std::string &a : args)
        line += " [" + a + "]";
    return line + "\n";
}

struct ShellRecorder {
    std::vector<std::string> lines;
    ShellRecorder()
    {
        shell::setShellHook([this](const std::string &line) {
            lines.push_back(line);
            return 0;
        });
    }
    ~ShellRecorder() { shell::setShellHook(nullptr); }
};

const char *const kAwkward[] = {"/plain/path.wfdisc", "/my dir/x y", "it's", "a!b", "$HOME", "`id`;*", ""};

} // namespace

TEST(ShellSeam, CshQuoteTable)
{
    const struct {
        const char *value, *quoted;
    } cases[] = {
        {"/d/root.site", "'/d/root.site'"},
        {"/my dir/x", "'/my dir/x'"},
        {"it's", "'it'\\''s'"},
        {"a!b", "'a'\\!'b'"},
        {"$HOME", "'$HOME'"},
        {"", "''"},
    };
    for (const auto &c : cases) {
        std::string q;
        EXPECT_TRUE(shell::cshQuote(c.value, q)) << c.value;
        EXPECT_EQ(q, c.quoted);
    }
    for (const char *bad : {"a\nb", "a\rb"}) {
        std::string q = "x";
        EXPECT_FALSE(shell::cshQuote(bad, q));
        EXPECT_EQ(q, "");
    }
}

TEST(ShellSeam, ShQuoteTable)
{
    EXPECT_EQ(shell::shQuote("/d/root.site"), "'/d/root.site'");
    EXPECT_EQ(shell::shQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(shell::shQuote("a!b $HOME"), "'a!b $HOME'");
    EXPECT_EQ(shell::shQuote(""), "''");
}

// Every awkward value arrives as one unchanged argument when sh runs it.
TEST(ShellSeam, ShQuotedValuesReachTheProgramUnchanged)
{
    TempDir dir;
    ScopedEnv log("STUB_LOG", dir.file("log"));
    std::vector<std::string> args(std::begin(kAwkward), std::end(kAwkward));
    args.push_back("two\nlines");
    std::string line = "ZelMapScript";
    for (const std::string &a : args)
        line += " " + shell::shQuote(a);
    EXPECT_EQ(shell::runShell(line), 0);
    EXPECT_EQ(readFile(dir.file("log")), stubLine("ZelMapScript", args));
}

// Debian's csh -fc reads the quoted words back into the original bytes.
TEST(ShellSeam, CshQuotedValuesReachTheProgramUnchanged)
{
    TempDir dir;
    ScopedEnv log("STUB_LOG", dir.file("log"));
    const std::vector<std::string> args(std::begin(kAwkward), std::end(kAwkward));
    std::string cshLine = "ZelMapScript";
    for (const std::string &a : args) {
        std::string q;
        ASSERT_TRUE(shell::cshQuote(a, q));
        cshLine += " " + q;
    }
    EXPECT_EQ(shell::runProgram({"csh", "-fc", cshLine}), 0);
    EXPECT_EQ(readFile(dir.file("log")), stubLine("ZelMapScript", args));
}

TEST(ShellSeam, RunShellStatusAndHook)
{
    EXPECT_EQ(shell::runShell("true"), 0);
    EXPECT_EQ(shell::runShell("exit 3"), 3 * 256);
    {
        ShellRecorder rec;
        EXPECT_EQ(shell::runShell("exit 3"), 0);
        EXPECT_EQ(f2cio::system_("clear     ", 10), 0);
        char fixed[12] = {'f', 'p', 'o', 'l', '.', 'c', 'o', 'm', '\0', 'x', 'y', 'z'};
        f2cio::system_(fixed, sizeof fixed);
        EXPECT_EQ(rec.lines, (std::vector<std::string>{"exit 3", "clear     ", "fpol.com"}));
    }
    EXPECT_EQ(shell::runShell("exit 2"), 2 * 256);
}

TEST(ShellSeam, CaptureShellKeepsTheStandardOutputAndStatus)
{
    std::string out = "old";
    // Bytes of every value, a NUL and an escape included, arrive unchanged.
    EXPECT_EQ(shell::captureShell("printf 'a\\033[H\\000b\\n'; exit 3", out), 3 * 256);
    EXPECT_EQ(out, std::string("a\033[H\0b\n", 7));
    EXPECT_EQ(shell::captureShell("true", out), 0);
    EXPECT_EQ(out, "");
    {
        ShellRecorder rec;
        out = "old";
        EXPECT_EQ(shell::captureShell("clear", out), 0);
        EXPECT_EQ(out, "");
        EXPECT_EQ(rec.lines, (std::vector<std::string>{"clear"}));
    }
}

// Start-up and end of a window program, run as a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "TestSupport.h"

namespace {

struct ProbeRun {
    // Stays -1 when the command could not be started or did not exit normally, so it matches no
    // status expected below.
    int status = -1;
    std::string out;
    std::string err;
};

ProbeRun runProbe(const std::string &args)
{
    ravtest::TempDir tmp;
    const std::string errFile = tmp.file("stderr.txt");
    // The program and the error file are quoted for the shell, but args is not: the shell splits
    // it into separate arguments.
    const std::string cmd = std::string("'") + VKIT_PROBE + "' " + args + " 2>'" + errFile + "'";
    ProbeRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[512];
    // Output is read to its end before pclose waits for the child, which could otherwise block on
    // a full pipe. Lines over 511 characters arrive in pieces and are joined again.
    while (fgets(buf, sizeof buf, p))
        r.out += buf;
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Read while tmp is still in scope, since the file lies in its directory.
    r.err = ravtest::readFile(errFile);
    return r;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    // The search resumes one character further on, so overlapping matches count too.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

} // namespace

TEST(VkitLifecycle, NonZeroAppMainEndsWithItsStatus)
{
    const ProbeRun r = runProbe("return3");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(count(r.out, "destructor first"), 1) << r.out;
    EXPECT_NE(r.out.find("application destructor: window null"), std::string::npos) << r.out;
}

TEST(VkitLifecycle, ClosingTheLastWindowEndsTheLoopWithZero)
{
    const ProbeRun r = runProbe("closelast");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "destructor first"), 1) << r.out;
    EXPECT_EQ(count(r.out, "destructor second"), 1) << r.out;
    EXPECT_NE(r.out.find("application destructor: window null"), std::string::npos) << r.out;
}

TEST(VkitLifecycle, ExitDeletesEveryWindowNewestFirst)
{
    const ProbeRun r = runProbe("exit");
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t second = r.out.find("destructor second");
    const size_t first = r.out.find("destructor first");
    ASSERT_NE(second, std::string::npos) << r.out;
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_LT(second, first);
    // The blank after "destructor" matters: the line "application destructor: window null" has a
    // colon there and is not counted.
    EXPECT_EQ(count(r.out, "destructor "), 2) << r.out;
}

TEST(VkitLifecycle, DebugOptionIsTakenFromTheArguments)
{
    // The option and its value are removed from what the program sees, leaving "trace extra".
    const ProbeRun r = runProbe("trace -vDebug 0x410 extra");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("args: trace extra\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("trace 0x402"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("trace 0x410"), std::string::npos) << r.err;

    // 1026 is 1024 + 2, so the bit 0x10 is missing and the 0x410 trace stays silent, the reverse
    // of the first run.
    const ProbeRun d = runProbe("trace -vDebug 1026");   // 0x402 in decimal
    EXPECT_NE(d.err.find("trace 0x402"), std::string::npos) << d.err;
    EXPECT_EQ(d.err.find("trace 0x410"), std::string::npos) << d.err;
}

#include <ravlin/WriteChecks.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// A text far larger than a pipe holds arrives whole and in order: the pipe
// takes it in pieces while the other end reads.
TEST(WriteAll, WritesTheWholeTextThroughShortWrites)
{
    std::string text;
    for (int i = 0; text.size() < 1000000; ++i)
        text += std::to_string(i) + '\n';
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            got.append(buf, static_cast<std::size_t>(n));
    });
    const int error = Write_All(fds[1], text);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(got, text);
}

TEST(WriteAll, ReturnsTheErrnoOfAFailedWrite)
{
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(Write_All(full, "text"), ENOSPC);
    close(full);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    EXPECT_EQ(Write_All(fds[1], "text"), EBADF);
    close(fds[0]);
}

// Helpers of the travel-time table tests.
#pragma once

#include <ravlin/polarity/TauTables.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace tablestest {

// Captures what is written to standard output (file descriptor 1).
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(1);
        dup2(fileno(file_), 1);
    }
    ~StdoutCapture() { stop(); }
    std::string stop()
    {
        if (saved_ < 0)
            return text_;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
        std::rewind(file_);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            text_.append(buf, n);
        std::fclose(file_);
        return text_;
    }

private:
    std::FILE *file_ = nullptr;
    int saved_ = -1;
    std::string text_;
};

// Reads the ak135 table set of a directory on unit 7; returns the status.
inline integer readTables(const std::string &dir)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return -1;
    if (chdir(dir.c_str()) != 0)
        return -1;
    integer unit = 7, ierr = 0;
    char name[20];
    f2cio::toFixed("ak135", name, 20);
    tabin_(unit, name, ierr, 20);
    if (chdir(cwd) != 0)
        return -1;
    return ierr;
}

} // namespace tablestest

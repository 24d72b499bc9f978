// ravlin-batch runs on the README's "quake" example for the tests of the
// project lock: the database, runs started together, and what they print.
#pragma once

#include "SyntheticEvent.h"
#include "LockHolder.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace batchlock {

// The README's example: the thrust at 12 N 140 E, 30 km deep, and its
// eight stations, as synthetic-event writes it, into dir (database
// dir/synth, models dir/MODELS).
inline bool writeQuake(const std::string &dir, std::string &error)
{
    ravtest::StderrCapture quiet;
    return synthetic::generate(dir, synthetic::referenceThrust(), synthetic::readmeStations(),
                               synthetic::premStructure(), synthetic::Options(), error);
}

// The refusal of a project another program holds, as ravlin-batch prints it.
inline std::string inUse(const std::string &project)
{
    return "ravlin-batch: Error: Project '" + project + "' is in use by another program; try again when it ends.";
}

// Runs let go together: each run waits until letGo().
class Gate {
public:
    Gate()
    {
        if (pipe2(fds_, O_CLOEXEC) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~Gate() { letGo(); }
    int reader() const { return fds_[0]; }
    int writer() const { return fds_[1]; }
    // Lets every run waiting on the gate go.
    void letGo()
    {
        for (int &fd : fds_) {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }
    }

private:
    int fds_[2];
};

// One ravlin-batch run in a child of its own: started waiting on a gate,
// so that runs can be let go at the same moment; standard output and
// error into files of their own.
class BatchRun {
public:
    BatchRun(const std::vector<std::string> &args, const std::string &outFile, const std::string &errFile,
        const Gate &gate)
        : out_(outFile), err_(errFile)
    {
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ != 0)
            return;
        close(gate.writer());
        char c;
        while (read(gate.reader(), &c, 1) < 0) {
        }
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
        ravtest::execProgram(RAVLIN_BATCH_EXE, args);
        _exit(127);
    }
    BatchRun(const BatchRun &) = delete;
    BatchRun &operator=(const BatchRun &) = delete;

    // Waits for the end of the run: its exit status (128 + the signal that
    // ended it, -1 without a child).
    int finish()
    {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string out() const { return ravtest::readFile(out_); }
    std::string lastError() const
    {
        const std::vector<std::string> lines = ravtest::readLines(err_);
        return lines.empty() ? std::string() : lines.back();
    }
    // The depth of "Best solution: depth D km, ..."; false without it.
    bool bestDepth(double &depth) const
    {
        const std::string text = out();
        const size_t at = text.find("Best solution: depth ");
        return at != std::string::npos && std::sscanf(text.c_str() + at, "Best solution: depth %lf km", &depth) == 1;
    }

private:
    pid_t pid_ = -1;
    std::string out_, err_;
};

} // namespace batchlock

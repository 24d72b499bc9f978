// Helpers of the project dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// A string list in the layout the project lists use (count entries of new[]
// buffers); the entries are freed with the list.
class TestList {
public:
    explicit TestList(const std::vector<std::string> &entries)
    {
        for (const std::string &e : entries) {
            char *p = new char[e.size() + 1];
            e.copy(p, e.size());
            p[e.size()] = '\0';
            ptrs_.push_back(p);
        }
    }
    ~TestList()
    {
        for (char *p : ptrs_)
            delete[] p;
    }
    TestList(const TestList &) = delete;
    TestList &operator=(const TestList &) = delete;
    char **data() { return ptrs_.data(); }
    int size() const { return static_cast<int>(ptrs_.size()); }

private:
    std::vector<char *> ptrs_;
};

inline std::string screenshotPath(const std::string &name)
{
    return std::string(RAVLIN_SCREENSHOT_DIR) + "/" + name;
}

// A fresh directory tree (its real path, links resolved) that is the current
// directory during each test; the previous working directory is restored and
// the tree removed afterwards.
class TempTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        saved_ = cwd;
        char tmpl[] = "/tmp/ravlin-dialogXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(tmpl, real), nullptr);
        root_ = real;
        ASSERT_EQ(chdir(root_.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(saved_.c_str()), 0);
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    // A small file of that name in the tree.
    void touch(const std::string &name) { std::ofstream(root_ + "/" + name) << "x\n"; }
    std::string saved_, root_;
};

// Helpers of the project dialog tests.
#pragma once

#include <string>
#include <vector>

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

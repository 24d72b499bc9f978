// A text list as the window's list controls take it: an array of
// separately allocated buffers of one width, ended by a null entry, with its
// count beside it.  The owner releases it with Delete2DCharArray.
#pragma once

#include <string>
#include <vector>

namespace zel {

constexpr int ZEL_LINE_WIDTH = 64;   // station, selected and group lines
constexpr int ZEL_EVENT_WIDTH = 254; // event lines

class TextList {
public:
    explicit TextList(int width = ZEL_LINE_WIDTH) : width_(width) {}
    ~TextList() { clear(); }
    TextList(const TextList &) = delete;
    TextList &operator=(const TextList &) = delete;
    TextList(TextList &&other) noexcept;
    TextList &operator=(TextList &&other) noexcept;

    int count() const { return count_; }
    int width() const { return width_; }
    // The null-terminated array (null while the list is empty).
    char **lines() const { return lines_; }
    char *line(int i) const { return lines_[i]; }

    // Adds a copy of text (cut to width - 1 characters).
    void append(const char *text);
    // Replaces entry i by a copy of text (cut like append).
    void set(int i, const char *text);
    // Releases every entry and the array.
    void clear();
    // Ascending byte order.
    void sort();
    // Index of the first entry that begins with prefix over its whole
    // length, -1 when none.
    int findPrefix(const char *prefix) const;
    std::vector<std::string> texts() const;

private:
    int width_;
    int count_ = 0;
    char **lines_ = nullptr;
};

} // namespace zel

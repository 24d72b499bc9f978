// An owning string list: count entries, each a separately allocated buffer
// of the list's width (characters including the terminating null).  The
// layout is the plain one of <ravlin/util.h> (count plus pointer array, no
// terminator), so entries() can be passed to sort() and to code that takes
// a count and an array; the storage is released with Delete2DCharArray.
#pragma once

#include <memory>

class StringList {
public:
    // An empty list whose entries will be width characters wide (at least 1).
    explicit StringList(int width);
    // count entries holding the empty text.
    StringList(int count, int width);
    ~StringList();

    StringList(const StringList &other);
    StringList &operator=(const StringList &other);
    StringList(StringList &&other) noexcept;
    StringList &operator=(StringList &&other) noexcept;

    int count() const { return count_; }
    int width() const { return width_; }
    // The pointer array (null while the list owns none); not null-terminated.
    char **entries() { return entries_; }
    const char *entry(int i) const { return entries_[i]; }

    // Copies at most width - 1 characters of text into entry i.  False (and
    // nothing changed) when i is outside the list.
    bool set(int i, const char *text);
    // Adds an entry at the end, cut like set().  The pointer array grows by
    // half its size when full, so appending n entries takes time linear in
    // n; entries() may move on an append.
    void append(const char *text);
    // Frees all entries and the pointer array.
    void clear();
    // Sorts the entries into ascending byte order.
    void sort();

    // A copy of the pointer array ended by one null pointer, as list
    // controls take it.  The entries stay owned by the list; the copy is
    // valid until the list changes.
    std::unique_ptr<char *[]> nullTerminatedCopy() const;

private:
    char *newEntry(const char *text) const;

    int count_ = 0;
    int width_ = 1;
    char **entries_ = nullptr;
    int capacity_ = 0; // length of the pointer array entries_
};

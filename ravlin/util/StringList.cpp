// Owning string list over the plain count-plus-array layout.
#include <ravlin/StringList.h>
#include <ravlin/util.h>

#include <cstring>
#include <utility>

// The width counts the terminator, so at least 1 is needed to hold an empty text.
StringList::StringList(int width)
    : width_(width < 1 ? 1 : width)
{
}

StringList::StringList(int count, int width)
    : StringList(width)
{
    if (count <= 0)
        return;
    entries_ = new char *[count];
    capacity_ = count;
    // count_ is the loop counter, so it covers finished entries only. Since the delegated
    // constructor has completed, an allocation that throws here runs the destructor, which frees
    // just those.
    for (count_ = 0; count_ < count; ++count_)
        entries_[count_] = newEntry("");
}

StringList::~StringList()
{
    clear();
}

StringList::StringList(const StringList &other)
    : width_(other.width_)
{
    if (!other.entries_)
        return;
    // The copy is sized to the entries in use, without the spare capacity of other.
    capacity_ = other.count_ > 0 ? other.count_ : 0;
    entries_ = new char *[capacity_];
    for (count_ = 0; count_ < other.count_; ++count_)
        entries_[count_] = newEntry(other.entries_[count_]);
}

StringList &StringList::operator=(const StringList &other)
{
    if (this != &other) {
        // The copy is made before anything of this list is freed, so a failed allocation leaves
        // the list as it was.
        StringList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

StringList::StringList(StringList &&other) noexcept
    : count_(other.count_), width_(other.width_), entries_(other.entries_), capacity_(other.capacity_)
{
    // other must give up the array, or both destructors would free it; it stays usable as an empty
    // list of the same width.
    other.count_ = 0;
    other.entries_ = nullptr;
    other.capacity_ = 0;
}

StringList &StringList::operator=(StringList &&other) noexcept
{
    if (this != &other) {
        clear();
        count_ = other.count_;
        width_ = other.width_;
        entries_ = other.entries_;
        capacity_ = other.capacity_;
        other.count_ = 0;
        other.entries_ = nullptr;
        other.capacity_ = 0;
    }
    return *this;
}

char *StringList::newEntry(const char *text) const
{
    // Every entry has the full width, which lets set overwrite it without allocating. strncat cuts
    // and terminates: width 5 stores "abcdef" as "abcd".
    char *e = new char[width_];
    e[0] = '\0';
    if (text)
        std::strncat(e, text, static_cast<size_t>(width_ - 1));
    return e;
}

bool StringList::set(int i, const char *text)
{
    if (i < 0 || i >= count_)
        return false;
    // memmove: text may lie inside the entry itself.
    size_t n = text ? strnlen(text, static_cast<size_t>(width_ - 1)) : 0;
    if (n)
        std::memmove(entries_[i], text, n);
    // Terminated after the move, since text may overlap the entry; a null text leaves it empty.
    entries_[i][n] = '\0';
    return true;
}

void StringList::append(const char *text)
{
    char *e = newEntry(text);
    if (count_ >= capacity_) {
        // Grows by half plus 8, so that an empty list gets room too: 0 gives 8, and 8 gives 20.
        const int capacity = count_ + count_ / 2 + 8;
        char **grown = new char *[capacity];
        for (int i = 0; i < count_; ++i)
            grown[i] = entries_[i];
        delete[] entries_;
        entries_ = grown;
        capacity_ = capacity;
    }
    entries_[count_++] = e;
}

void StringList::clear()
{
    // Needs the old count_ to free the entries, so the counters are reset afterwards.
    Delete2DCharArray(count_, entries_);
    count_ = 0;
    capacity_ = 0;
}

void StringList::sort()
{
    ::sort(count_, entries_);
}

// The caller owns the array alone; the texts still belong to the list and must not be used after
// it is cleared or destroyed.
std::unique_ptr<char *[]> StringList::nullTerminatedCopy() const
{
    std::unique_ptr<char *[]> copy(new char *[count_ + 1]);
    for (int i = 0; i < count_; ++i)
        copy[i] = entries_[i];
    copy[count_] = nullptr;
    return copy;
}

/*
 * Keeps lines in equal-width heap buffers behind a null-ended pointer array, which append rebuilds
 * on each call while set and sort work within it.
 */
#include <zelorigin/TextList.h>

#include <ravlin/util.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace zel {

TextList::TextList(TextList &&other) noexcept
    : width_(other.width_), count_(other.count_), lines_(other.lines_)
{
    // Emptying the source leaves one owner for the buffers; it keeps its width and can be filled
    // again.
    other.count_ = 0;
    other.lines_ = nullptr;
}

TextList &TextList::operator=(TextList &&other) noexcept
{
    if (this != &other) {
        clear();
        width_ = other.width_;
        std::swap(count_, other.count_);
        std::swap(lines_, other.lines_);
    }
    return *this;
}

void TextList::append(const char *text)
{
    // One slot for the new line and one for the null: with count_ 2, four slots are made. Only
    // pointers move, so earlier line() results stay valid but lines() results do not.
    char **grown = new char *[count_ + 2];
    for (int i = 0; i < count_; ++i)
        grown[i] = lines_[i];
    grown[count_] = new char[width_];
    std::snprintf(grown[count_], static_cast<std::size_t>(width_), "%s", text ? text : "");
    grown[count_ + 1] = nullptr;
    delete[] lines_;
    lines_ = grown;
    ++count_;
}

void TextList::set(int i, const char *text)
{
    if (i < 0 || i >= count_)
        return;
    std::snprintf(lines_[i], static_cast<std::size_t>(width_), "%s", text ? text : "");
}

void TextList::clear()
{
    Delete2DCharArray(count_, lines_);
    count_ = 0;
}

void TextList::sort()
{
    ::sort(count_, lines_);
}

int TextList::findPrefix(const char *prefix) const
{
    // An empty prefix matches entry 0 of a non-empty list.
    const std::size_t n = std::strlen(prefix);
    for (int i = 0; i < count_; ++i)
        if (std::strncmp(lines_[i], prefix, n) == 0)
            return i;
    return -1;
}

std::vector<std::string> TextList::texts() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count_; ++i)
        out.emplace_back(lines_[i]);
    return out;
}

} // namespace zel

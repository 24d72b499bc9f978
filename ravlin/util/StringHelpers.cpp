// String lists, case conversion, blank removal and numeric-text checks.
#include <ravlin/util.h>

#include <cstring>

// Frees count entries, then the array, each of which must come from new[]. The pointer is taken by
// reference and nulled, so a second call does nothing.
void Delete2DCharArray(int count, char **&list)
{
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        delete[] list[i];
    delete[] list;
    list = nullptr;
}

namespace {

// Sift-down in a max-heap of the entries 1..n; entry k (one-based) is e[k - 1].
void siftDown(char **e, int k, int n)
{
    // The moving entry is held aside while larger children move up into the gap, and is written
    // once where it comes to rest.
    char *moving = e[k - 1];
    while (2 * k <= n) {
        int child = 2 * k;
        // The larger child must rise, or it would end up below its smaller sibling; child < n
        // guards a last parent with one child.
        if (child < n && std::strcmp(e[child - 1], e[child]) < 0)
            ++child;
        if (!(std::strcmp(moving, e[child - 1]) < 0))
            break;
        e[k - 1] = e[child - 1];
        k = child;
    }
    e[k - 1] = moving;
}

} // namespace

// Heapsort over the entry pointers.
void sort(int count, char **list)
{
    // Only pointers move, so the texts stay where they are. The order is strcmp's byte order, and
    // equal texts may change places.
    if (count <= 1 || !list)
        return;
    // Entries past count / 2 have no children and are heaps already; for 5 entries the loop sifts
    // 2, then 1.
    for (int k = count / 2; k >= 1; --k)
        siftDown(list, k, count);
    // The largest entry goes to the end of the heap, which then shrinks by one: c a b becomes b a
    // c, then a b c.
    for (int n = count; n > 1;) {
        char *top = list[0];
        list[0] = list[n - 1];
        list[n - 1] = top;
        siftDown(list, 1, --n);
    }
}

// Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters pass through.
void StrToLower(char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

std::string StrToLowerCopy(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string PathLastComponent(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only a dot in the last component counts: "d.x/tab.P" gives descriptor "d.x/tab" and name "tab".
// Without one, both outputs stay untouched.
bool SplitTablePath(const std::string &path, std::string *descriptor, std::string *name)
{
    std::string file = PathLastComponent(path);
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return false;
    *name = file.substr(0, dot);
    *descriptor = path.substr(0, path.size() - (file.size() - dot));
    return true;
}

void StrToUpper(char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

void StrRemoveBlank(char *text)
{
    if (!text)
        return;
    // Compacts in place: out never passes in, so no character is overwritten before it is read.
    char *out = text;
    for (const char *in = text; *in; ++in)
        if (*in != ' ')
            *out++ = *in;
    *out = '\0';
}

void StrRemoveTailBlank(char *text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text[n] = '\0';
}

void StrRemoveLeadingBlank(char *text)
{
    if (!text)
        return;
    size_t skip = std::strspn(text, " ");
    // The ranges overlap, hence memmove; the extra byte carries the terminator.
    if (skip)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

namespace {

// Returns 0 when the text after the last blank holds accepted characters only, and 1 otherwise.
// Their arrangement is not checked, so "1.2.3" passes; a null text or an empty last word also
// gives 0.
int checkLastWord(const char *text, const char *accepted)
{
    if (!text)
        return 0;
    const char *blank = std::strrchr(text, ' ');
    const char *word = blank ? blank + 1 : text;
    return word[std::strspn(word, accepted)] == '\0' ? 0 : 1;
}

} // namespace

int Is_Digit(const char *text)
{
    return checkLastWord(text, "0123456789.");
}

int Is_ZDigit(const char *text)
{
    return checkLastWord(text, "0123456789.+-");
}

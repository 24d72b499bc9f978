// Record keys, shared by both builds.
#include <ravlin/record.h>

#include <cctype>
#include <string>

// Gives "sta:chan", or "sta:orbit:chan" with the orbit. Letter case is kept.
std::string Record_Key(const SeiRecord &rec, bool withOrbit)
{
    std::string key = rec.sta;
    key += ':';
    if (withOrbit) {
        key += rec.orbit;
        key += ':';
    }
    key += rec.chan;
    return key;
}

// Equal lengths are required first, so b[k] stays in range.
bool Record_Keys_Equal(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Works on its own copy, so the caller's text is unchanged: "ABC:BHZ" gives "abc:bhz".
std::string Record_Key_Folded(std::string key)
{
    for (char &c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

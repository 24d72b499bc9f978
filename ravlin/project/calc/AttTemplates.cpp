// Built-in template lines of the attenuation and inversion inputs.  The
// sample lines (grid, band, recorder count, recorder) are placeholders that
// the writers replace by computed lines; they are never written.
#include <ravlin/CalcInput.h>

#include <cstring>

// Supplies the fixed text of the attenuation input as tables of C strings and counts the entries
// of such a table. The tables carry no length, so every reader depends on the closing "#".
// AssembleAttLines copies them by index range and puts computed lines where the samples stand, so
// moving, adding or removing an entry means changing those ranges too.
const char *const Att_String_List1[] = {
    "                 Input data for program QJW ",
    " ",
    "            Input data for surface waves parameters calculations",
    "kstr= 1  kmax= 10  wmax=.12566  dw  =.01105  maxLmodes= 1  maxRmodes= 1",
    " ",
    "Max and min 'w' with respect to all recorders for each Love mode",
    " .1312 .0207",
    " ",
    "Max and min 'w' with respect to all recorders for each Rayleigh mode",
    " .1312 .0207",
    " ",
    "#",
};

const char *const Att_String_List2[] = {
    " Recorder's location, number of modes, component's number and number of",
    "  corresponding structure (If nstr(i)=...=nstr(k), then lines i,...,k",
    "   should follow each other; if Lmod(j)+Rmod(j) < Lmode(k)+Rmode(k) ",
    "                          then j > k)",
    "  1 - krec - number of recorders            ",
    "#",
};

// Each recorder takes four lines: entry 0, its computed line in place of entry 1, then entries 2
// and 3. The index arithmetic of the recorder blocks counts on this four.
const char *const Att_String_List3[] = {
    "      ds     fi   Lmod Lcmp Rmod Rcmp nstr ",
    "  5000.0  1.0000    1    3    1    1    1",
    "      dr    jstr                      ",
    "      0.     1                        ",
    "#",
};

const char *const Att_String_List4[] = {
    " ",
    "   wmax and wmin for all Love and Rayleigh modes for each recorder",
    "                 Love                               Rayleigh",
    "       1           2           3           1           2           3",
    " .1312 .0207                         .1312 .0207",
    "#",
};

const char *const Att_String_List5[] = {
    "if qk - 1, if qa - ne.1 parameter>1              ",
    "Attention !!  If krec>7 devide records in two portions.",
    "#",
};

int TemplateLineCount(const char *const *table)
{
    int n = 0;
    // The whole entry must equal "#"; text that merely starts with that character does not end the
    // table. Att_String_List5 gives 2, and a table without the mark would be read past its end.
    while (std::strcmp(table[n], "#") != 0)
        ++n;
    return n;
}

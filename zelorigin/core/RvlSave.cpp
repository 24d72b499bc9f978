// Writing and reading the ".est" project file.
#include <zelorigin/RvlSave.h>

#include "Message.h"
#include "ReplaceFile.h"

#include <zelorigin/DbeSeis.h>

#include <ravlin/NumberText.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/TextLines.h>
#include <ravlin/util.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zel {

namespace {

constexpr int LINE_WIDTH = 64; // buffer of one station line

// The caller owns the new buffer, which has LINE_WIDTH characters whatever the length of the text.
// A null text gives an empty line.
char *newLine(const char *text)
{
    char *line = new char[LINE_WIDTH];
    std::snprintf(line, LINE_WIDTH, "%.*s", RVL_STATION_LINE_MAX, text ? text : "");
    return line;
}

// Reads one blank-separated word of at most RVL_NAME_SIZE - 1 characters
// into word (empty at end of file).  False when the word is longer.
bool readWord(std::FILE *f, char *word)
{
    word[0] = '\0';
    // The width 199 is RVL_NAME_SIZE - 1 written out, since scanf formats take no constant; the
    // two must change together.
    if (std::fscanf(f, "%199s", word) != 1) {
        word[0] = '\0';
        return true;
    }
    // The next character shows whether the word was cut: white space or the end of the file means
    // it was complete, anything else means it went on past 199 characters.
    int c = std::fgetc(f);
    if (c == EOF)
        return true;
    std::ungetc(c, f);
    return std::isspace(c) != 0;
}

// The rest of the current text line without its line end ("\n" or
// "\r\n"); at most RVL_STATION_LINE_MAX characters are kept.
std::string readLineRest(std::FILE *f)
{
    std::string line;
    ReadTextLine(f, line);
    // The full line has already been consumed, so the part cut off here cannot turn up as the next
    // station line.
    if (line.size() > static_cast<std::size_t>(RVL_STATION_LINE_MAX))
        line.resize(RVL_STATION_LINE_MAX);
    return line;
}

// The next blank-separated word of f, of at most 255 characters (the rest
// of a longer word stays in f); empty at the end of the file.
std::string takeWord(std::FILE *f)
{
    int c;
    while ((c = std::fgetc(f)) != EOF && std::isspace(c))
        ;
    std::string word;
    while (c != EOF && !std::isspace(c) && word.size() < 255) {
        word.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    if (c != EOF)
        std::ungetc(c, f);
    return word;
}

} // namespace

// Names are stored as blank-separated words, so an empty name or one with a blank would shift
// every value after it when read back. White space is tested before length, so a long name with a
// blank is reported for its blank. Null means the name can be stored.
const char *UnstorableReason(const char *name)
{
    const std::size_t n = std::strlen(name);
    if (n == 0)
        return "is empty";
    for (std::size_t k = 0; k < n; ++k)
        if (std::isspace(static_cast<unsigned char>(name[k])))
            return "holds white space";
    if (n >= static_cast<std::size_t>(RVL_NAME_SIZE))
        return "is longer than 199 characters";
    return nullptr;
}

CRvlSave::CRvlSave()
{
    WorkDir[0] = WfdiscName[0] = RootName[0] = OriginName[0] = '\0';
    MainShock = 0;
    Angle = 10.0f;
}

// Reads the whole file into locals and assigns the members only after the last check, so a failed
// read leaves the defaults set by the other constructor. Success or failure is told through
// message alone, which is emptied on success.
CRvlSave::CRvlSave(const char *path, char *message) : CRvlSave()
{
    std::string kind;
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f) {
        if (kind.empty())
            SetMessage(message, "Fatal Error: Input file %s is not available for riding.\n", path);
        else
            SetMessage(message, "Fatal Error: Input file %s is not available for riding.\n   (%s)\n", path,
                       kind.c_str());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    char names[4][RVL_NAME_SIZE];
    char word[RVL_NAME_SIZE];
    bool ok = true;
    // Each of the first four lines is a value followed by a one-word label. The label is read to
    // move past it and is not compared, so the order of the lines decides which name is which.
    for (int k = 0; k < 4 && ok; ++k)
        ok = readWord(f, names[k]) && readWord(f, word);
    // The two whole numbers; one too large for an int is refused as
    // written below (a count too large for an int is a huge list).
    int mainShock = 0, count = 0;
    std::string mainShockText, countText;
    NumberRead mainShockRead = NumberRead::None, countRead = NumberRead::None;
    if (ok) {
        mainShockText = Take_Whole_Number_Text(f);
        mainShockRead = Read_Number(mainShockText.c_str(), mainShock);
        if (mainShockRead == NumberRead::None)
            mainShock = 0;
        ok = readWord(f, word);
    }
    if (ok) {
        countText = Take_Whole_Number_Text(f);
        countRead = Read_Number(countText.c_str(), count);
        // A missing or negative count means an empty list.
        if (countRead == NumberRead::None || count < 0)
            count = 0;
        ok = readWord(f, word);
    }
    if (!ok) {
        std::fclose(f);
        SetMessage(message, "Fatal Error: Input file %s holds a word longer than %d characters.\n", path,
                   RVL_NAME_SIZE - 1);
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    if (mainShockRead == NumberRead::OutOfRange) {
        std::fclose(f);
        SetMessage(message, "Fatal Error: Input file %s: Main_Shock_Num_in_Db_Origin_Table %s is out of range.\n",
                   path, mainShockText.c_str());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    // Checked before a line is read or allocated, so a damaged count cannot drive the loop and the
    // allocation below.
    if (count > RVL_STATION_LINES_MAX) {
        std::fclose(f);
        SetMessage(message, "Fatal Error: Input file %s names %s station lines (at most %d).\n", path,
                   countRead == NumberRead::OutOfRange ? countText.c_str() : std::to_string(count).c_str(),
                   RVL_STATION_LINES_MAX);
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    // White space up to the first station line (blank lines and the line's
    // leading blanks too).
    int c;
    // The line end after the count's label is still unread; left there, it would make the first
    // station line empty and shift the others by one.
    while ((c = std::fgetc(f)) != EOF && std::isspace(c))
        ;
    if (c != EOF)
        std::ungetc(c, f);
    std::fprintf(stderr, "%d records in Selected Station List\n", count);

    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k)
        lines.push_back(readLineRest(f));
    float angle = 10.0f;
    const std::string angleText = takeWord(f);
    const char *angleEnd = nullptr;
    const NumberRead angleRead = Read_Number(angleText.c_str(), angle, &angleEnd);
    // Nothing more is read from here on, so the later returns need not close the file.
    std::fclose(f);
    if (angleRead == NumberRead::OutOfRange) {
        SetMessage(message, "Fatal Error: Input file %s: Angle_Definition_for_Group_List %s is out of range.\n", path,
                   Number_As_Written(angleText.c_str(), angleEnd).c_str());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }

    std::snprintf(WorkDir, sizeof WorkDir, "%s", names[0]);
    std::snprintf(WfdiscName, sizeof WfdiscName, "%s", names[1]);
    std::snprintf(RootName, sizeof RootName, "%s", names[2]);
    std::snprintf(OriginName, sizeof OriginName, "%s", names[3]);
    MainShock = mainShock;
    Angle = angle;
    if (count > 0) {
        selSta_ = new char *[count];
        for (int k = 0; k < count; ++k)
            selSta_[k] = newLine(lines[k].c_str());
        nSelSta_ = count;
    }
    if (message)
        message[0] = '\0';
}

CRvlSave::~CRvlSave()
{
    clear();
}

void CRvlSave::clear()
{
    // The row count is needed to free the rows, so it is set to 0 only afterwards.
    Delete2DCharArray(nSelSta_, selSta_);
    nSelSta_ = 0;
}

// Stores copies of the lines. An empty count or null list is ignored and the earlier list stays.
void CRvlSave::Set_SelStaList(int count, char **lines)
{
    if (count <= 0 || !lines)
        return;
    // The copy is complete before the old list is freed, so the lines passed in may be this
    // object's own.
    char **copy = new char *[count];
    for (int k = 0; k < count; ++k)
        copy[k] = newLine(lines[k]);
    clear();
    selSta_ = copy;
    nSelSta_ = count;
}

// Returns 0 on success and 1 on failure. The names are tested first and the text is put together
// in memory, so a refused name leaves the file on disk untouched.
int CRvlSave::SaveAs(const char *path, char *message)
{
    std::fprintf(stderr, "Info: Save Project As %s \n", path);
    for (const char *name : {WorkDir, WfdiscName, RootName, OriginName}) {
        if (UnstorableReason(name)) {
            SetMessage(message,
                       "Fatal Error: OutPut file %s cannot store the name '%s': names must be single words of 1 to "
                       "%d characters.\n",
                       path, name, RVL_NAME_SIZE - 1);
            std::fprintf(stderr, "\tFatal Error (RvlSave):  %s", message);
            return 1;
        }
    }

    std::string text;
    // The layout must match the reading constructor: value first, then a label without blanks. A
    // label of two words would leave its second word to be read as the next value.
    AppendFormat(text, "%s  Working_directory\n", WorkDir);
    AppendFormat(text, "%s  Db_Datascope_Wfdisc_Name\n", WfdiscName);
    AppendFormat(text, "%s  Db_Datascope_Root_Name_for_Response\n", RootName);
    AppendFormat(text, "%s  Db_Datascope_Origin_Name_for_Event\n", OriginName);
    AppendFormat(text, "%d  Main_Shock_Num_in_Db_Origin_Table\n", MainShock);
    // The constructor reads exactly this number of lines before it looks for the angle, so the
    // count and the loop below must agree.
    AppendFormat(text, "%d Records_in_Selected_Station_List:\n", nSelSta_);
    for (int k = 0; k < nSelSta_; ++k)
        AppendFormat(text, "%s\n", selSta_[k]);
    // One decimal is kept: 12.34 is stored as 12.3. An angle of 5 is written as " 5.0", and
    // takeWord skips the leading blank.
    AppendFormat(text, "%4.1f Angle_Definition_for_Group_List\n", Angle);
    if (!ReplaceKeepingBackup(path, text).empty()) {
        SetMessage(message, "Fatal Error: OutPut file %s is not available for writing.\n", path);
        std::fprintf(stderr, "\tFatal Error (RvlSave):  %s", message);
        return 1;
    }
    return 0;
}

} // namespace zel

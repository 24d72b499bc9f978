// Project file: writing and the reading constructor.
#include <ravlin/NumberText.h>
#include <ravlin/TextLines.h>
#include <ravlin/BuildSwitches.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/RvlSave.h>
#include <ravlin/SaveTarget.h>
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies text into a buffer of size characters, cut to size - 1.
void copyCut(char *dest, size_t size, const char *text)
{
    size_t n = strnlen(text, size - 1);
    std::memcpy(dest, text, n);
    dest[n] = '\0';
}

void appendf(std::string &out, const char *format, ...)
{
    char small[512];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    std::vsnprintf(&big[0], big.size(), format, ap);
    va_end(ap);
    out.append(big.data(), static_cast<size_t>(n));
}

// A text value as one line of the file: line breaks become blanks.
std::string oneLine(const char *text)
{
    std::string s = text ? text : "";
    for (char &c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

void appendList(std::string &out, const char *countKey, const StringList *list)
{
    int count = list ? list->count() : 0;
    appendf(out, "%d %s\n", count, countKey);
    for (int i = 0; i < count; ++i)
        appendf(out, "%s\n", oneLine(list->entry(i)).c_str());
}

template <typename T>
T at(const std::vector<T> &v, int i)
{
    return i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T(0);
}

// Writes text to a temporary file beside path and renames it over path; a
// symbolic link is written through to its target (temporary file and
// rename in the target's directory).  A link to nothing, an existing target
// that is no regular file, or one the user may not write, is left as it
// is.  An empty text, or the reason of the failure.
std::string replaceFile(const char *linkPath, const std::string &text)
{
    std::string target;
    if (!Save_Target(linkPath, target))
        return Save_Target_Refusal(errno, target);
    std::string refusal;
    if (!May_Replace_File(target.c_str(), refusal))
        return refusal;
    const char *path = target.c_str();
    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(&tmp[0]);
    if (fd < 0)
        return std::strerror(errno);

    // The new file gets the old file's permissions, or those a newly
    // created file would get.
    struct stat st;
    mode_t mode;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int error = fchmod(fd, mode) == 0 ? 0 : errno;

    if (error == 0)
        error = Write_All(fd, text);
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(tmp.c_str(), path) != 0)
        error = errno;
    if (error == 0)
        return std::string();
    unlink(tmp.c_str());
    return std::strerror(error);
}

// The lines of a project file, taken one by one.  The first item that is
// missing or does not scan marks the file as damaged at its line; every
// later read then does nothing.
class Reader {
public:
    explicit Reader(std::FILE *f) { ReadTextLines(f, lines_); }

    bool ok() const { return damagedAt_ == 0; }
    int damagedAt() const { return damagedAt_; }
    void damage(int line)
    {
        if (ok())
            damagedAt_ = line;
    }
    // Number (from 1) of the next line.
    int number() const { return static_cast<int>(next_) + 1; }

    // The next line; null (and the file damaged) when there is none.
    const std::string *line()
    {
        if (!ok())
            return nullptr;
        if (next_ >= lines_.size()) {
            damage(number());
            return nullptr;
        }
        return &lines_[next_++];
    }
    // The next line without taking it; null at the end.
    const std::string *peek() const
    {
        return ok() && next_ < lines_.size() ? &lines_[next_] : nullptr;
    }

    // The count at the start of the next line; a line without one, a
    // negative count and one beyond the range of an int mark the file as
    // damaged there (0 is returned).
    int count()
    {
        int v = 0;
        const int n = number();
        const std::string *l = line();
        if (l && (Read_Number(l->c_str(), v) != NumberRead::Read || v < 0))
            damage(n);
        return ok() ? v : 0;
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    int damagedAt_ = 0;
};

// The value of lines 2 to 5: the line without its key word and the two
// blanks in front of the key word.  Values may hold blanks.
std::string valueBeforeKey(Reader &in)
{
    int n = in.number();
    const std::string *l = in.line();
    if (!l)
        return std::string();
    size_t blank = l->rfind(' ');
    if (blank == std::string::npos || blank + 1 == l->size()) {
        in.damage(n);
        return std::string();
    }
    size_t end = blank;
    if (end > 0 && (*l)[end - 1] == ' ')
        --end;
    return l->substr(0, end);
}

enum class Entry { Line, Word };

void readList(Reader &in, StringList &list, Entry kind)
{
    const int count = in.count();
    list.clear();
    for (int i = 0; in.ok() && i < count; ++i) {
        const std::string *l = in.line();
        if (!l)
            break;
        if (kind == Entry::Line) {
            list.append(l->c_str());
        } else {
            size_t b = l->find_first_not_of(" \t");
            if (b == std::string::npos) {
                list.append("");
            } else {
                size_t e = l->find_first_of(" \t", b);
                list.append(l->substr(b, e == std::string::npos ? e : e - b).c_str());
            }
        }
    }
}

// One parameter line of the file (ProjectParameters.h).
struct Field {
    RvlFileSection section;
    const char *line;   // printf format of the line
    float CRvlSave::*f = nullptr;
    int CRvlSave::*i = nullptr;
    long CRvlSave::*l = nullptr;
};

Field field(RvlFileSection s, const char *line, float CRvlSave::*m) { return {s, line, m, nullptr, nullptr}; }
Field field(RvlFileSection s, const char *line, int CRvlSave::*m) { return {s, line, nullptr, m, nullptr}; }
Field field(RvlFileSection s, const char *line, long CRvlSave::*m) { return {s, line, nullptr, nullptr, m}; }

#define RVL_FIELD(name, stateType, fileType, value, section, line) \
    field(RvlFileSection::section, line, &CRvlSave::name),
const Field kFields[] = {RAVLIN_PROJECT_PARAMETERS(RVL_FIELD)};
#undef RVL_FIELD

constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];

// The key word of a parameter line: the text after the value of a
// "%x  Key" line, before the ':' of a "Key:%x" line.
std::string keyWord(const Field &f)
{
    const std::string line = f.line;
    return line[0] == '%' ? line.substr(line.rfind(' ') + 1) : line.substr(0, line.find(':'));
}

// The numbers of the lines the values were read from (0: not in the file),
// and the values that did not fit their type, as written.
struct ValueLines {
    int field[kFieldCount] = {};
    std::vector<int> records;   // the lines of the per-record block
    std::vector<ProjectValueText> written;

    void set(const Field &f, int line) { field[&f - kFields] = line; }
    int of(const ProjectValueRefusal &r) const
    {
        if (r.Entry >= 0)
            return r.Entry < static_cast<int>(records.size()) ? records[static_cast<size_t>(r.Entry)] : 0;
        for (size_t k = 0; k < kFieldCount; ++k)
            if (keyWord(kFields[k]) == r.Key)
                return field[k];
        return 0;
    }
};

void writeField(std::string &out, const CRvlSave &p, const Field &f)
{
    if (f.f)
        appendf(out, f.line, static_cast<double>(p.*f.f));
    else if (f.i)
        appendf(out, f.line, p.*f.i);
    else
        appendf(out, f.line, p.*f.l);
    out += '\n';
}

void writeSection(std::string &out, const CRvlSave &p, RvlFileSection section)
{
    for (const Field &f : kFields)
        if (f.section == section)
            writeField(out, p, f);
}

// The line of a section's only parameter.
const char *lineOf(RvlFileSection section)
{
    for (const Field &f : kFields)
        if (f.section == section)
            return f.line;
    return "";
}

// A "Key:value" line: the value follows the key.
bool keyFirst(const Field &f) { return f.line[0] != '%'; }

// Reads a number of the member's type; one too large for the type is kept
// as written (ProjectValueText), the type's largest number in its place.
template <typename T>
bool readNumber(const char *text, T &member, const std::string &key, int entry, ValueLines &lines,
                const char **end = nullptr)
{
    const char *stop = text;
    const NumberRead r = Read_Number(text, member, &stop);
    if (end)
        *end = stop;
    if (r == NumberRead::OutOfRange)
        lines.written.push_back({key, entry, Number_As_Written(text, stop)});
    return r != NumberRead::None;
}

// The value of a parameter line: the number at its start, or after the ':'
// of a "Key:value" line.  False, the member untouched, when there is none.
bool scanField(const char *text, CRvlSave &p, const Field &f, ValueLines &lines)
{
    if (keyFirst(f)) {
        const char *colon = std::strchr(text, ':');
        if (!colon)
            return false;
        text = colon + 1;
    }
    const std::string key = keyWord(f);
    if (f.f)
        return readNumber(text, p.*f.f, key, -1, lines);
    if (f.i)
        return readNumber(text, p.*f.i, key, -1, lines);
    return readNumber(text, p.*f.l, key, -1, lines);
}

// Whether the text starts with a number of the field's type (one too large
// for the type counts too).
bool holdsNumber(const char *text, const Field &f)
{
    float x;
    int i;
    long l;
    return (f.f ? Read_Number(text, x) : f.i ? Read_Number(text, i) : Read_Number(text, l)) != NumberRead::None;
}

// Reads the lines of a section, one parameter each.  A line without its
// number marks the file as damaged there; a number line then leaves the
// value 0, as does every number line after the damage.
void readSection(Reader &in, CRvlSave &p, RvlFileSection section, ValueLines &lines)
{
    for (const Field &f : kFields) {
        if (f.section != section)
            continue;
        const int n = in.number();
        const std::string *l = in.line();
        const bool read = l && scanField(l->c_str(), p, f, lines);
        if (read)
            lines.set(f, n);
        if (l && !read)
            in.damage(n);
        if (!read && !keyFirst(f)) {
            if (f.f)
                p.*f.f = 0;
            else if (f.i)
                p.*f.i = 0;
            else
                p.*f.l = 0;
        }
    }
}

// An optional group: read when the file is sound and the group's first
// line holds a number; false, with nothing taken, otherwise.
bool readOptionalSection(Reader &in, CRvlSave &p, RvlFileSection section, ValueLines &lines)
{
    const std::string *l = in.peek();
    if (!in.ok() || !l)
        return false;
    for (const Field &f : kFields)
        if (f.section == section) {
            if (!holdsNumber(l->c_str(), f))
                return false;
            break;
        }
    readSection(in, p, section, lines);
    return true;
}

} // namespace

CRvlSave::CRvlSave()
{
    initialise();
}

CRvlSave::CRvlSave(const char *path, char *message, char *sourceModels, int polaritySource,
                   float pVelocity)
{
    initialise();
    Source_Models = sourceModels;
    read(path, message, polaritySource, pVelocity);
}

CRvlSave::~CRvlSave() = default;

void CRvlSave::initialise()
{
    Comment[0] = '\0';
    Working_directory[0] = '\0';
    Db_Datascope_Wfdisc_Name[0] = '\0';
    Db_Datascope_Root_Name_for_Response[0] = '\0';
    Db_Datascope_Origin_Name_for_Event[0] = '\0';
    Model_Equivalence_Station_List = &Own_Model_Equivalence_Station_List;
    Station_List = &Own_Station_List;
    Model_List = &Own_Model_List;
    Record_List = &Own_Record_List;
    RecordInList = &Own_RecordInList;
    Min_Max_Period_List = &Own_Min_Max_Period_List;
    Min_Max_Discretization_List = &Own_Min_Max_Discretization_List;
    N2N_FFT_List = &Own_N2N_FFT_List;
}

int CRvlSave::SaveAs(const char *path, char *message)
{
    std::string out;
    std::string comment = oneLine(Comment);
    appendf(out, "%s\n", comment.c_str());
    appendf(out, "%s  Working_directory\n", oneLine(Working_directory).c_str());
    appendf(out, "%s  Db_Datascope_Wfdisc_Name\n", oneLine(Db_Datascope_Wfdisc_Name).c_str());
    appendf(out, "%s  Db_Datascope_Root_Name_for_Response\n",
            oneLine(Db_Datascope_Root_Name_for_Response).c_str());
    appendf(out, "%s  Db_Datascope_Origin_Name_for_Event\n",
            oneLine(Db_Datascope_Origin_Name_for_Event).c_str());
    appendList(out, "Records_in_Record_List(Wfdisc):", Record_List);
    appendList(out, "Records_in_RecordInList(Project):", RecordInList);
    appendList(out, "Records_in_Station_List:", Station_List);
    appendList(out, "Records_in_Model_List:", Model_List);
    appendList(out, "Records_in_Model_Equivalence_Station_List:", Model_Equivalence_Station_List);
    appendf(out, "Source_Models:%s\n", oneLine(Source_Models).c_str());
    writeSection(out, *this, RvlFileSection::Values);
    appendList(out, "Records_in_Min-Max_Period_List:", Min_Max_Period_List);
    appendList(out, "Records_in_Min-Max_Discretization_List:", Min_Max_Discretization_List);
    appendList(out, "Records_in_N2N_FFT_List:", N2N_FFT_List);
    writeSection(out, *this, RvlFileSection::Sampling);
    int n = Number_Records_for_Spectra_Preparation > 0 ? Number_Records_for_Spectra_Preparation : 0;
    appendf(out, lineOf(RvlFileSection::RecordBlock), n);
    out += '\n';
    for (int i = 0; i < n; ++i)
        appendf(out, "%f %f %f %f %f %d\n", at(Record_Lower_Frequency, i),
                at(Record_Upper_Frequency, i), at(Record_Minimum_Period, i),
                at(Record_Maximum_Period, i), at(Record_Frequency_Step, i),
                at(Record_Number_Points, i));
    writeSection(out, *this, RvlFileSection::PolaritySource);
    writeSection(out, *this, RvlFileSection::Flags);
#if VERSIONKELVO == 1
    writeSection(out, *this, RvlFileSection::AngleTail);
    writeSection(out, *this, RvlFileSection::AxesTail);
    writeSection(out, *this, RvlFileSection::PolarityTail);
#endif

    const std::string failure = replaceFile(path, out);
    if (!failure.empty()) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE,
                      "Fatal Error: OutPut file %s is not available for writing.\n   (%s)\n", path,
                      failure.c_str());
        std::fprintf(stderr, "\tFatal Error (RvlSave):  %s", message);
        return 1;
    }
    return 0;
}

void CRvlSave::read(const char *path, char *message, int polaritySource, float pVelocity)
{
    message[0] = '\0';
    std::string kind;
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Fatal Error: Input file %s is not available for riding.\n   (%s)\n",
                      path, kind.empty() ? std::strerror(errno) : kind.c_str());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    Reader in(f);
    std::fclose(f);

    Polarity_Data_Sources = polaritySource;
    P_Wave_Velocity_Value = pVelocity;

    const std::string *l = in.line();
    if (l)
        copyCut(Comment, sizeof Comment, l->c_str());
    copyCut(Working_directory, sizeof Working_directory, valueBeforeKey(in).c_str());
    copyCut(Db_Datascope_Wfdisc_Name, sizeof Db_Datascope_Wfdisc_Name,
            valueBeforeKey(in).c_str());
    copyCut(Db_Datascope_Root_Name_for_Response, sizeof Db_Datascope_Root_Name_for_Response,
            valueBeforeKey(in).c_str());
    copyCut(Db_Datascope_Origin_Name_for_Event, sizeof Db_Datascope_Origin_Name_for_Event,
            valueBeforeKey(in).c_str());
    readList(in, Own_Record_List, Entry::Line);
    readList(in, Own_RecordInList, Entry::Line);
    readList(in, Own_Station_List, Entry::Word);
    readList(in, Own_Model_List, Entry::Word);
    readList(in, Own_Model_Equivalence_Station_List, Entry::Line);

    // Older files have no source model line.
    l = in.peek();
    if (l && std::strchr(l->c_str(), ':')) {
        if (Source_Models)
            copyCut(Source_Models, RVL_SOURCE_MODELS_SIZE, std::strchr(l->c_str(), ':') + 1);
        in.line();
    }
    ValueLines lines;
    readSection(in, *this, RvlFileSection::Values, lines);
    readList(in, Own_Min_Max_Period_List, Entry::Line);
    readList(in, Own_Min_Max_Discretization_List, Entry::Line);
    readList(in, Own_N2N_FFT_List, Entry::Word);
    readSection(in, *this, RvlFileSection::Sampling, lines);
    const int n = in.count();
    for (int i = 0; in.ok() && i < n; ++i) {
        int number = in.number();
        l = in.line();
        float lo = 0, up = 0, tmin = 0, tmax = 0, step = 0;
        int points = 0;
        if (l) {
            // "%f %f %f %f %f %d", each number checked against its type.
            float *reals[] = {&lo, &up, &tmin, &tmax, &step};
            const char *at = l->c_str();
            bool read = true;
            for (size_t k = 0; read && k < 5; ++k)
                read = readNumber(at, *reals[k], PROJECT_RECORD_VALUES[k], i, lines, &at);
            if (!read || !readNumber(at, points, PROJECT_RECORD_VALUES[5], i, lines))
                in.damage(number);
        }
        if (!in.ok())
            break;
        Record_Lower_Frequency.push_back(lo);
        Record_Upper_Frequency.push_back(up);
        Record_Minimum_Period.push_back(tmin);
        Record_Maximum_Period.push_back(tmax);
        Record_Frequency_Step.push_back(step);
        Record_Number_Points.push_back(points);
        lines.records.push_back(number);
    }
    if (in.ok())
        Number_Records_for_Spectra_Preparation = n;

    // Older files have no polarity source and P velocity lines.
    l = in.peek();
    if (l && std::strchr(l->c_str(), ':'))
        readSection(in, *this, RvlFileSection::PolaritySource, lines);
    readSection(in, *this, RvlFileSection::Flags, lines);

    // The optional tail.
    if (readOptionalSection(in, *this, RvlFileSection::AngleTail, lines) &&
        readOptionalSection(in, *this, RvlFileSection::AxesTail, lines))
        readOptionalSection(in, *this, RvlFileSection::PolarityTail, lines);
    if (PT_axes == 0) {
        PT_azimuth = -1.0f;
        PT_deviation = 20.0f;
        PT_minimum_Tension_Compression = 1.0f;
    }

    if (!in.ok()) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Fatal Error: Project file %s is damaged at line %d.\n", path,
                     in.damagedAt());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
        return;
    }
    // Values that no dialog would have accepted stop the file here, before
    // any command works with them.
    ProjectValueRefusal refusal;
    if (!Check_Project_Values(*this, refusal, lines.written)) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Error: Project file '%s' line %d: %s\n", path,
                      lines.of(refusal), refusal.Text.c_str());
        std::fprintf(stderr, "\tError (Rvlcss):  %s", message);
    }
}

// Project file: writing and the reading constructor.
#include <ravlin/TextLines.h>
#include <ravlin/BuildSwitches.h>
#include <ravlin/RvlSave.h>
#include <ravlin/SaveTarget.h>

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
// rename in the target's directory).  0, or the errno of the failure.
int replaceFile(const char *linkPath, const std::string &text)
{
    std::string target;
    if (!Save_Target(linkPath, target))
        return errno != 0 ? errno : EIO;
    const char *path = target.c_str();
    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(&tmp[0]);
    if (fd < 0)
        return errno;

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

    const char *p = text.data();
    size_t left = text.size();
    while (error == 0 && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(tmp.c_str(), path) != 0)
        error = errno;
    if (error != 0)
        unlink(tmp.c_str());
    return error;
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

    // A value at the start of the next line.
    template <typename T>
    T value(const char *format)
    {
        T v{};
        int n = number();
        const std::string *l = line();
        if (l && std::sscanf(l->c_str(), format, &v) != 1)
            damage(n);
        return v;
    }

    // An optional value: false, nothing taken, when the next line holds none.
    template <typename T>
    bool optional(const char *format, T &v)
    {
        const std::string *l = peek();
        T read{};
        if (!l || std::sscanf(l->c_str(), format, &read) != 1)
            return false;
        ++next_;
        v = read;
        return true;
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
    int countLine = in.number();
    int count = in.value<int>("%d");
    if (count < 0)
        in.damage(countLine);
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
    Initial_Angle = 0;
    Angle_Step = VERSIONKELVO == 1 ? 10.0f : 0.0f;
    Amount_of_Angle_Step = VERSIONKELVO == 1 ? 10 : 1;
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
    appendf(out, "%f Phase_Velocity_Minimum_Period\n", Phase_Velocity_Minimum_Period);
    appendf(out, "%d Enable_Phase_Velocity_Model_correction\n",
            Enable_Phase_Velocity_Model_correction);
    appendf(out, "%f Common_Minimum_Period\n", Common_Minimum_Period);
    appendf(out, "%f Correction_Common_Minimum_Period\n", Correction_Common_Minimum_Period);
    appendf(out, "%f Common_Maximum_Period\n", Common_Maximum_Period);
    appendf(out, "%f Correction_Common_Maximum_Period\n", Correction_Common_Maximum_Period);
    appendf(out, "%d  Number_Points_for_every_Record\n", Number_Points_for_every_Record);
    appendf(out, "%d  Total_Number_Points_for_all_of_Records\n",
            Total_Number_Points_for_all_of_Records);
    appendf(out, "%ld N2N_FFT\n", N2N_FFT);
    appendf(out, "%f  Initial_Depth\n", Initial_Depth);
    appendf(out, "%f  Depth_Step\n", Depth_Step);
    appendf(out, "%d  Amount_of_Depth_Step\n", Amount_of_Depth_Step);
    appendf(out, "%f  Initial_Dip\n", Initial_Dip);
    appendf(out, "%f  Dip_Step\n", Dip_Step);
    appendf(out, "%d  Amount_of_Dip_Step\n", Amount_of_Dip_Step);
    appendf(out, "%f  Initial_Strik\n", Initial_Strik);
    appendf(out, "%f  Strik_Step\n", Strik_Step);
    appendf(out, "%d  Amount_of_Strik_Step\n", Amount_of_Strik_Step);
    appendf(out, "%f  Initial_Slip\n", Initial_Slip);
    appendf(out, "%f  Slip_Step\n", Slip_Step);
    appendf(out, "%d  Amount_of_Slip_Step\n", Amount_of_Slip_Step);
    appendList(out, "Records_in_Min-Max_Period_List:", Min_Max_Period_List);
    appendList(out, "Records_in_Min-Max_Discretization_List:", Min_Max_Discretization_List);
    appendList(out, "Records_in_N2N_FFT_List:", N2N_FFT_List);
    appendf(out, "%f Delta_t_in_records\n", Delta_t_in_records);
    appendf(out, "%f Delta_w_for_spectra\n", Delta_w_for_spectra);
    int n = Number_Records_for_Spectra_Preparation > 0 ? Number_Records_for_Spectra_Preparation : 0;
    appendf(out, "%d Number_Records_for_Spectra_Preparation\n", n);
    for (int i = 0; i < n; ++i)
        appendf(out, "%f %f %f %f %f %d\n", at(Record_Lower_Frequency, i),
                at(Record_Upper_Frequency, i), at(Record_Minimum_Period, i),
                at(Record_Maximum_Period, i), at(Record_Frequency_Step, i),
                at(Record_Number_Points, i));
    appendf(out, "Polarity_Data_Sources:%d\n", Polarity_Data_Sources);
    appendf(out, "P_Wave_Velocity_Value:%f\n", P_Wave_Velocity_Value);
    appendf(out, "%d Enable_Polary\n", Enable_Polary);
    appendf(out, "%d Enable_Kelvo\n", Enable_Kelvo);
#if VERSIONKELVO == 1
    appendf(out, "%f Initial_Angle\n", Initial_Angle);
    appendf(out, "%f Angle_Step\n", Angle_Step);
    appendf(out, "%d Amount_of_Angle_Step\n", Amount_of_Angle_Step);
    appendf(out, "%d PT_axes\n", PT_axes);
    appendf(out, "%f PT_azimuth\n", PT_azimuth);
    appendf(out, "%f PT_deviation\n", PT_deviation);
    appendf(out, "%f PT_minimum_Tension:Compression\n", PT_minimum_Tension_Compression);
    appendf(out, "%d Definition_Polary_Variant\n", Definition_Polary_Variant);
    appendf(out, "%f Value_Polary_Minimum\n", Value_Polary_Minimum);
#endif

    if (const int error = replaceFile(path, out)) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE,
                      "Fatal Error: OutPut file %s is not available for writing.\n   (%s)\n", path,
                      std::strerror(error));
        std::fprintf(stderr, "\tFatal Error (RvlSave):  %s", message);
        return 1;
    }
    return 0;
}

void CRvlSave::read(const char *path, char *message, int polaritySource, float pVelocity)
{
    message[0] = '\0';
    std::FILE *f = std::fopen(path, "r");
    if (!f) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Fatal Error: Input file %s is not available for riding.\n   (%s)\n",
                      path, std::strerror(errno));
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
    Phase_Velocity_Minimum_Period = in.value<float>("%f");
    Enable_Phase_Velocity_Model_correction = in.value<int>("%d");
    Common_Minimum_Period = in.value<float>("%f");
    Correction_Common_Minimum_Period = in.value<float>("%f");
    Common_Maximum_Period = in.value<float>("%f");
    Correction_Common_Maximum_Period = in.value<float>("%f");
    Number_Points_for_every_Record = in.value<int>("%d");
    Total_Number_Points_for_all_of_Records = in.value<int>("%d");
    N2N_FFT = in.value<long>("%ld");
    Initial_Depth = in.value<float>("%f");
    Depth_Step = in.value<float>("%f");
    Amount_of_Depth_Step = in.value<int>("%d");
    Initial_Dip = in.value<float>("%f");
    Dip_Step = in.value<float>("%f");
    Amount_of_Dip_Step = in.value<int>("%d");
    Initial_Strik = in.value<float>("%f");
    Strik_Step = in.value<float>("%f");
    Amount_of_Strik_Step = in.value<int>("%d");
    Initial_Slip = in.value<float>("%f");
    Slip_Step = in.value<float>("%f");
    Amount_of_Slip_Step = in.value<int>("%d");
    readList(in, Own_Min_Max_Period_List, Entry::Line);
    readList(in, Own_Min_Max_Discretization_List, Entry::Line);
    readList(in, Own_N2N_FFT_List, Entry::Word);
    Delta_t_in_records = in.value<float>("%f");
    Delta_w_for_spectra = in.value<float>("%f");
    int countLine = in.number();
    int n = in.value<int>("%d");
    if (n < 0)
        in.damage(countLine);
    for (int i = 0; in.ok() && i < n; ++i) {
        int number = in.number();
        l = in.line();
        float lo, up, tmin, tmax, step;
        int points;
        if (l && std::sscanf(l->c_str(), "%f %f %f %f %f %d", &lo, &up, &tmin, &tmax, &step,
                             &points) != 6)
            in.damage(number);
        if (!in.ok())
            break;
        Record_Lower_Frequency.push_back(lo);
        Record_Upper_Frequency.push_back(up);
        Record_Minimum_Period.push_back(tmin);
        Record_Maximum_Period.push_back(tmax);
        Record_Frequency_Step.push_back(step);
        Record_Number_Points.push_back(points);
    }
    if (in.ok())
        Number_Records_for_Spectra_Preparation = n;

    // Older files have no polarity source and P velocity lines.
    l = in.peek();
    if (l && std::strchr(l->c_str(), ':')) {
        int number = in.number();
        if (std::sscanf(std::strchr(l->c_str(), ':') + 1, "%d", &Polarity_Data_Sources) != 1)
            in.damage(number);
        in.line();
        number = in.number();
        l = in.line();
        const char *colon = l ? std::strchr(l->c_str(), ':') : nullptr;
        if (l && (!colon || std::sscanf(colon + 1, "%f", &P_Wave_Velocity_Value) != 1))
            in.damage(number);
    }
    Enable_Polary = in.value<int>("%d");
    Enable_Kelvo = in.value<int>("%d");

    // The optional tail.
    if (in.ok() && in.optional("%f", Initial_Angle)) {
        Angle_Step = in.value<float>("%f");
        Amount_of_Angle_Step = in.value<int>("%d");
        if (in.ok() && in.optional("%d", PT_axes)) {
            PT_azimuth = in.value<float>("%f");
            PT_deviation = in.value<float>("%f");
            PT_minimum_Tension_Compression = in.value<float>("%f");
            if (in.ok() && in.optional("%d", Definition_Polary_Variant))
                Value_Polary_Minimum = in.value<float>("%f");
        }
    }
    if (PT_axes == 0) {
        PT_azimuth = -1.0f;
        PT_deviation = 20.0f;
        PT_minimum_Tension_Compression = 1.0f;
    }

    if (!in.ok()) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "Fatal Error: Project file %s is damaged at line %d.\n", path,
                     in.damagedAt());
        std::fprintf(stderr, "\tFatal Error (Rvlcss):  %s", message);
    }
}

// Pieces of the spectra preparation shared by every build: description
// entries and station-and-orbit pairs, the component table, the result
// directory tree, the run protocol and the att1 and mod1 spectra files.
#include <ravlin/WriteChecks.h>
#include <ravlin/NumberText.h>
#include <ravlin/TextLines.h>
#include <ravlin/BuildSwitches.h>
#include <ravlin/Drivers.h>
#include <ravlin/Models.h>
#include <ravlin/ProjectPaths.h>
#include <ravlin/ProjectState.h>
#include <ravlin/util.h>

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// Turns description entries into record names, period ranges and point counts, derives from a name
// its station-and-orbit key, wave letter and component code, and keeps the directories and text
// files of the spectra in order. Fallible steps return false or a nonzero code and put the reason
// into the caller's message buffer, taken to hold DRIVER_MESSAGE_SIZE characters. Make_Result_Tree
// stores the directory paths in the project state before it creates the directories. The att1 and
// mod1 functions read a whole file into memory, check its line count and then rewrite it under the
// same name; the cut they take is a number of lines such as Att1_Cut_Count computes.
char s1[PLOT_LINE_LENGTH], s2[PLOT_LINE_LENGTH], s3[PLOT_LINE_LENGTH], s4[PLOT_LINE_LENGTH];
StringList List_Mod_Phvel{MOD_PHVEL_WIDTH};
int Number_List_Mod_Phvel = 0;

namespace {

const float TWO_PI = 6.283185f;


// Writes the lines, each followed by a line end; false on any failure,
// with the reason in error: the system's reason alone and opened false
// when the file could not be opened (the callers' texts name the file),
// else "cannot write <file>: <reason>".
bool writeLines(const char *name, const std::vector<std::string> &lines, bool &opened, std::string &error)
{
    error.clear();
    // Mode "w" empties an existing file at once, so a caller that rewrites a file in place must
    // already hold all its lines in memory.
    std::FILE *f = std::fopen(name, "w");
    opened = f != nullptr;
    if (!f) {
        error = Open_Reason(errno);
        return false;
    }
    for (const std::string &line : lines) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
    }
    return Close_Written(f, name, error);
}

// Reads the lines of a file; false with the system's reason in error when
// it cannot be read (the callers' texts name the file).
bool readLines(const char *name, std::vector<std::string> &lines, std::string &error)
{
    // Cleared so that a reason taken from errno below cannot stem from an earlier call; a text in
    // kind takes precedence over it.
    errno = 0;
    std::string kind;
    if (ReadTextLines(name, lines, kind))
        return true;
    error = kind.empty() ? Open_Reason(errno) : kind;
    return false;
}

} // namespace

// ---- description list and pairs --------------------------------------------

namespace {

// Scans "%s%e%ld%e" with every number checked against its type (the point
// count against an int, which it becomes); a number too large for it is
// kept as written in tooLarge and the entry is not taken.
bool scanDescriptionEntry(const char *entry, DescriptionEntry &out, std::string &tooLarge)
{
    tooLarge.clear();
    if (!entry || std::strstr(entry, "??"))
        return false;
    const char *at = entry + std::strspn(entry, " \t\n\v\f\r");
    const size_t length = std::strcspn(at, " \t\n\v\f\r");
    if (length == 0)
        return false;
    std::string name(at, length);
    at += length;
    float tmin = 0.0f, tmax = 0.0f;
    int points = 0;
    // Reads one number and moves `at` behind it, so the calls must follow the order of the fields.
    // An out-of-range number leaves its text in tooLarge, which lets the caller tell it from a
    // missing or malformed one.
    auto take = [&at, &tooLarge](auto &v) {
        const char *end = at;
        const NumberRead r = Read_Number(at, v, &end);
        if (r == NumberRead::OutOfRange)
            tooLarge = Number_As_Written(at, end);
        at = end;
        return r == NumberRead::Read;
    };
    // The order is shortest period, point count, longest period: "AAA:1:BHZ 10 50 200" gives 10,
    // 50 and 200. The first failure ends the scan, so tooLarge names the first bad number.
    if (!take(tmin) || !take(points) || !take(tmax))
        return false;
    // Assigned only after every field has been read, so a refused entry leaves the caller's `out`
    // unchanged.
    out.Name = name;
    out.Minimum_Period = tmin;
    out.Points = points;
    out.Maximum_Period = tmax;
    return true;
}

} // namespace

bool Scan_Description_Entry(const char *entry, DescriptionEntry &out)
{
    std::string tooLarge;
    return scanDescriptionEntry(entry, out, tooLarge);
}

bool Scan_Description_Entry(const StringList &description, int i, DescriptionEntry &out, char *message)
{
    std::string tooLarge;
    if (scanDescriptionEntry(description.entry(i), out, tooLarge))
        return true;
    const char *text = description.entry(i);
    const std::string name(text ? text : "", text ? std::strcspn(text, " \t") : 0);
    if (!tooLarge.empty())
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Spectral range of record '%s': %s is out of range",
                      name.c_str(), tooLarge.c_str());
    else
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Spectral range of record '%s' is not defined",
                      name.c_str());
    return false;
}

// Stops at the first bad entry and returns 7 with that entry's message; the entries scanned before
// it stay in the vector, so its content is complete only when the result is 0.
int Scan_Description_List(const StringList &description, std::vector<DescriptionEntry> &entries, char *message)
{
    entries.clear();
    for (int i = 0; i < description.count(); ++i) {
        DescriptionEntry entry;
        if (!Scan_Description_Entry(description, i, entry, message))
            return 7;
        entries.push_back(entry);
    }
    return 0;
}

std::string Station_Orbit_Key(const std::string &recordName)
{
    // Only the part behind the last colon is dropped: "AAA:1:BHZ" gives "AAA:1". A name without a
    // colon is its own key.
    const size_t colon = recordName.rfind(':');
    return colon == std::string::npos ? recordName : recordName.substr(0, colon);
}

std::vector<std::string> Station_Orbit_Keys(const StringList &description)
{
    std::vector<std::string> keys;
    for (int i = 0; i < description.count(); ++i) {
        const char *entry = description.entry(i);
        std::string name(entry, std::strcspn(entry, " \t"));
        const std::string key = Station_Orbit_Key(name);
        // The linear search keeps the keys in order of first appearance, which a sorted set would
        // lose.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

std::string Station_Model(const StringList &modelStation, const std::string &station)
{
    for (int i = 0; i < modelStation.count(); ++i) {
        std::istringstream words(modelStation.entry(i));
        std::string model, word, last;
        words >> model;
        while (words >> word)
            last = word;
        if (last != station)
            continue;
        if (model.empty() || model.find("??") != std::string::npos)
            return std::string();
        return model == "3Smac" ? station + "@" : model;
    }
    return std::string();
}

std::string Model_File_Path(const RavlinProjectState &state, const std::string &model)
{
    const std::string file = model + ".mod";
    // The comparison ignores case but the path uses the name as the model set spells it, which
    // matters on a case-sensitive file system. Without a match the path points into MODELS under
    // the working directory, and nothing here checks that such a file exists.
    if (state.Model_Set)
        for (const Model &m : state.Model_Set->Models)
            if (strcasecmp(m.Name.c_str(), file.c_str()) == 0)
                return state.Model_Set->Directory + "/" + m.Name;
    return std::string(state.Working_directory) + "/MODELS/" + file;
}

// ---- component table ---------------------------------------------------------

bool Component_Code(char component, float azimuth, char &wave, int &code)
{
    // One turn is added at most, so azimuths from -180 to 360 are handled: -30 becomes 330 and
    // counts as north-south. The comparisons are strict, so exactly 45, 135, 225 and 315 count as
    // east-west.
    const float az = azimuth < 0.0f ? azimuth + 360.0f : azimuth;
    const bool northSouth = az < 45.0f || az > 315.0f || (az > 135.0f && az < 225.0f);
    // The vertical component is code 1 at any azimuth. The two horizontal ones swap codes with
    // direction and never share one: at azimuth 10 'r' gives 2 and 't' gives 3, at 90 'r' gives 3
    // and 't' gives 2. For another letter wave and code stay untouched.
    switch (component) {
    case 'z':
        wave = 'r';
        code = 1;
        return true;
    case 'r':
        wave = 'r';
        code = northSouth ? 2 : 3;
        return true;
    case 't':
        wave = 'l';
        code = northSouth ? 3 : 2;
        return true;
    default:
        return false;
    }
}

void No_Component_Refusal(const std::string &record, char *message)
{
    const char letter = record.empty() ? ' ' : record.back();
    std::snprintf(message, DRIVER_MESSAGE_SIZE,
                  "Error: 11 Not found Sei Record  for  All of Stations! Record '%s' has no component: the "
                  "component is taken from the last letter of the channel, Z, N or E, and '%c' is none of them; "
                  "rename the channel, or leave the record out in the record selection",
                  record.c_str(), letter);
}

bool Record_Component(const std::string &name, float azimuth, char &wave, int &code, char *message)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold. An empty name becomes a blank, which Component_Code refuses.
    const char letter = name.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(name.back())));
    if (Component_Code(letter, azimuth, wave, code))
        return true;
    No_Component_Refusal(name, message);
    return false;
}

// ---- result directory tree ---------------------------------------------------

int Remove_Spectra_Files(const std::string &dir, const char *suffix)
{
    DIR *d = opendir(dir.c_str());
    if (!d)
        return 0;
    // Matches names of exactly three characters plus the suffix: with "mod1", "001mod1" is removed
    // while "0001mod1" and "01mod1" stay. The fixed length also makes the compare from position 3
    // valid.
    const size_t length = 3 + std::strlen(suffix);
    std::vector<std::string> names;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() == length && name[0] != '.' && name.compare(3, std::string::npos, suffix) == 0)
            names.push_back(name);
    }
    // The names are gathered first and deleted after the directory is closed, so that the
    // deletions cannot disturb the listing.
    closedir(d);
    int removed = 0;
    for (const std::string &name : names)
        if (unlink((dir + "/" + name).c_str()) == 0)
            ++removed;
    // Counts the files really deleted; one that cannot be unlinked is passed over without a
    // message, and a directory that cannot be opened counts as 0.
    return removed;
}

int Make_Result_Tree(RavlinProjectState &state, char *message)
{
    const std::string root = state.Result_Directory;
    // Every path of the tree must fit its field whole (New refuses deeper
    // projects before they are written).
    if (root.empty() || root.size() > PROJECT_RESULT_DIRECTORY_MAX) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "System Error: Cannot create directory\n   %s\n(path empty or longer than %d characters)",
                      root.c_str(), static_cast<int>(PROJECT_RESULT_DIRECTORY_MAX));
        return 1;
    }
    const std::string kelvo = root + "/KEL_VO", results = root + "/RESULTS";
    std::snprintf(state.Kel_Vo_Directory, sizeof state.Kel_Vo_Directory, "%s", kelvo.c_str());
    std::snprintf(state.Results_Directory, sizeof state.Results_Directory, "%s", results.c_str());
    std::snprintf(state.Obs_Calc_Directory, sizeof state.Obs_Calc_Directory, "%s/OBS_CALC", root.c_str());
    // This path is set in every build, whereas Walk_Result_Tree creates the directory only when
    // versionKelvo is 1.
    std::snprintf(state.Ang_Dc_Directory, sizeof state.Ang_Dc_Directory, "%s/ANG_DC.PS", results.c_str());
    std::snprintf(state.Maps_Directory, sizeof state.Maps_Directory, "%s/MAPS.PS", results.c_str());
    std::snprintf(state.Mecha_Directory, sizeof state.Mecha_Directory, "%s/MECHA.PS", results.c_str());
    std::snprintf(state.Depth_Directory, sizeof state.Depth_Directory, "%s/DEPTH.PS", results.c_str());
    std::snprintf(state.Obs_Calc_Ps_Directory, sizeof state.Obs_Calc_Ps_Directory, "%s/OBS_CALC.PS",
                  results.c_str());
    std::snprintf(state.Polarity_Directory, sizeof state.Polarity_Directory, "%s/POLARITY.PS",
                  results.c_str());

    // The callback deletes spectra left by an earlier run once KEL_VO has been entered and before
    // RESULTS is handled. A failure later in the walk therefore does not bring them back.
    return Walk_Result_Tree(root, VERSIONKELVO, message, [](const std::string &kelvoDir) {
        for (const char *suffix : {"mod1", "_cal", "_obs"})
            Remove_Spectra_Files(kelvoDir, suffix);
    });
}

int Walk_Result_Tree(const std::string &root, int versionKelvo, char *message,
                     const std::function<void(const std::string &)> &afterKelVo)
{
    const std::string kelvo = root + "/KEL_VO", results = root + "/RESULTS";
    // Parents come before their children here and in the list below, since a directory cannot be
    // created inside one that does not exist. The first failure ends the walk and leaves what was
    // made so far.
    if (CheckDirAndEnter(root.c_str(), message) != 0 || CheckDirAndEnter(kelvo.c_str(), message) != 0)
        return 1;
    if (afterKelVo)
        afterKelVo(kelvo);
    std::vector<std::string> tree = {results};
    if (versionKelvo == 1)
        tree.push_back(results + "/ANG_DC.PS");
    for (const char *name : {"/MAPS.PS", "/MECHA.PS", "/DEPTH.PS", "/OBS_CALC.PS", "/POLARITY.PS"})
        tree.push_back(results + name);
    for (const std::string &path : tree)
        if (CheckDirAndEnter(path.c_str(), message) != 0)
            return 1;
    return 0;
}

// ---- run protocol ------------------------------------------------------------

void Write_Protocol_Header(std::FILE *protocol)
{
    // No line end is written here, because each protocol block starts with its own.
    std::fputs("File: RveCalw, Implementation 'OnCalcSpe'  , Program: 'Ravlin'", protocol);
    std::fflush(protocol);
}

void Write_Protocol_Block(std::FILE *protocol, const ProtocolBlock &b)
{
    // A negative azimuth is shown as its equivalent from 0 to 360, the same folding as in
    // Component_Code.
    const float azimuth = b.Azimuth < 0.0f ? b.Azimuth + 360.0f : b.Azimuth;
    std::fprintf(protocol, "\n%d Name: %s  Model_Name = %s Station_Name = %s Seis_Name = %s\n", b.Number,
                 b.Name.c_str(), b.Model.c_str(), b.Station.c_str(), b.Record.c_str());
    std::fprintf(protocol, "St:> %s n2n = %ld n_i_point = %ld Aztost = %e\n", b.Station.c_str(), b.N2n,
                 b.Points, static_cast<double>(azimuth));
    std::fprintf(protocol, "lr = %c m_points = %ld T_MIN = %e T_MAX = %e \n", b.Wave, b.Kmax,
                 static_cast<double>(b.Tmin), static_cast<double>(b.Tmax));
    std::fprintf(protocol, "mnsample = %ld mt0 = %e mdt = %e micomp = %ld norb = %ld\n", b.Samples,
                 static_cast<double>(b.Start), static_cast<double>(b.Interval), b.Component, b.Orbit);
    // Flushed after each block so that the protocol keeps what was written if the process dies in
    // a later calculation.
    std::fflush(protocol);
}

// ---- spectra files -----------------------------------------------------------

long Att1_Cut_Count(float tmin, float tmax, long kmax, float tminRecord)
{
    // A grid of fewer than two points has no step, and kmax - 1 would make the division below one
    // by zero.
    if (kmax < 2)
        return 0;
    // The grid is even in angular frequency, not in period. With tmin 10, tmax 100 and kmax 10, dw
    // is (0.6283 - 0.0628) / 9 = 0.0628. For tminRecord 20 the distance from the tmin end is
    // 0.3142, or 5 steps, so 5 points are cut and the sixth, at 20 s, is the first one kept.
    // Adding 0.5 before the floor rounds to the nearest step.
    const float dw = (TWO_PI / tmin - TWO_PI / tmax) / static_cast<float>(kmax - 1);
    const float steps = (TWO_PI / tmin - TWO_PI / tminRecord) / dw + 0.5f;
    // Equal tmin and tmax make dw zero and the quotient infinite or NaN; a tminRecord clearly
    // below tmin makes it negative. Neither cuts anything.
    if (!std::isfinite(steps) || steps < 0.0f)
        return 0;
    // Limited while still a float, since converting a value too large for long is undefined.
    if (steps >= static_cast<float>(kmax))
        return kmax;
    return static_cast<long>(std::floor(steps));
}

int Cut_Att1_File(const char *name, long kmax, long cut, char *message)
{
    std::vector<std::string> lines;
    std::string error;
    if (!readLines(name, lines, error)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: RveCalw: Cannot open file. \n%s: %s", name,
                      error.c_str());
        return 12;
    }
    if (lines.empty()) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Fatal Error: RveCalw: Unexpected end of file found '%s' at : 1 rec", name);
        return 14;
    }
    // The file needs its heading line plus kmax points. The message names the first absent record:
    // with kmax 50 and 40 lines present it says 41.
    if (static_cast<long>(lines.size()) < kmax + 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Fatal Error: RveCalw: Unexpected end of file found '%s' at: %d rec", name,
                      static_cast<int>(lines.size()) + 1);
        return 15;
    }
    // Keeps the range below in order: a cut above kmax would put its start behind its end. A cut
    // equal to kmax leaves the heading alone.
    cut = std::max(0L, std::min(cut, kmax));
    std::vector<std::string> kept;
    kept.push_back(lines[0]);
    kept.insert(kept.end(), lines.begin() + 1 + cut, lines.begin() + 1 + kmax);
    bool opened = false;
    if (!writeLines(name, kept, opened, error)) {
        // When the file could not be opened, error holds only the system's reason, so the other
        // branch adds the name; after an opened file the name is already in the text.
        if (opened)
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Modul:> OnCalcSpe()\n%s", error.c_str());
        else
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Modul:> OnCalcSpe()\nCannot open file \n'%s': %s", name,
                          error.c_str());
        return 10;
    }
    return 0;
}

int Rescale_Mod1_File(const char *name, long n, char *message)
{
    std::vector<std::string> lines;
    std::string error;
    if (!readLines(name, lines, error)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Cannot open file \n'%s': %s", name, error.c_str());
        return 22;
    }
    if (lines.empty()) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Unexpected end of file found\n %s at: 1 rec",
                      name);
        return 23;
    }
    if (static_cast<long>(lines.size()) < n + 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Unexpected end of file found\n %s at %d rec",
                      name, static_cast<int>(lines.size()) + 1);
        return 24;
    }
    float largest = 0.0f;
    for (long i = 1; i <= n; ++i) {
        float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        const int got = std::sscanf(lines[static_cast<size_t>(i)].c_str(), "%e%e%e%e%e", &v[0], &v[1], &v[2],
                                    &v[3], &v[4]);
        // Only the first two columns take part in the maximum, by absolute value. An empty line
        // makes sscanf return EOF, which is negative, so the loop does not run and the line adds
        // nothing.
        for (int j = 0; j < std::min(got, 2); ++j)
            largest = std::max(largest, std::fabs(v[j]));
    }
    char head[64];
    // A tenth of the maximum goes into a field 16 characters wide: 0.25 becomes "2.500000e-02"
    // with four blanks before it.
    std::snprintf(head, sizeof head, "%16.6e", static_cast<double>(largest / 10.0f));
    std::string &first = lines[0];
    // Replaces exactly the first 16 columns and keeps the rest of the heading in its place; a
    // heading of 16 characters or fewer is replaced whole.
    first = std::string(head) + (first.size() > 16 ? first.substr(16) : std::string());
    bool opened = false;
    // All lines are written back, including those behind the n that were searched, unlike the cut
    // of an att1 file.
    if (!writeLines(name, lines, opened, error)) {
        if (opened)
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: %s", error.c_str());
        else
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Cannot open file \n'%s': %s", name,
                          error.c_str());
        return 26;
    }
    return 0;
}

// Original polarity file from the bulletin and/or the supplementary file.
#include <ravlin/polarity/PolarityPreparation.h>

#include <ravlin/RegularFiles.h>
#include <ravlin/WriteChecks.h>
#include <ravlin/util.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <unistd.h>

namespace polarity {

namespace {

// Builds the original polarity file from the source chosen in the context: the bulletin, a byte
// copy of the supplementary file, or the bulletin followed by the supplementary lines. A bulletin
// run passes from OnCreatePolarityData to GetPolaritiesFromBulletin, which owns the protocol file,
// and on to TransformFunction, which owns the bulletin and output streams. The relative paths
// depend on the current directory, which TransformFunction switches to the table directory for the
// take-off angles and then back to the working directory. A failure is returned as 1.
const char *const kBulletinPath = "../../POLAR/bulletin";
const char *const kOriginalPath = "../../POLAR/polarity.ori";
const char *const kProtocolPath = "../../POLAR/bulletin.protocol";
const char *const kSupplementaryRelative = "../../POLAR/polarity.sup";
// Bare names, because they are checked after the change into the table directory. The take-off
// routines open the tables in the current directory in the same way.
const char *const kTableFiles[] = {"ak135.hed", "ak135.tbl", "ak135.loc"};

// The string is a function-local static, so it is constructed on first use and can be set even
// during the start-up of another source file. Getter and setter share this one object through the
// reference.
std::string &tableDirectory()
{
    static std::string dir = kDefaultTableDirectory;
    return dir;
}

// The message buffer must hold kPolarityMessageSize bytes. A longer text is cut to fit and still
// terminated.
void setMessage(char *message, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(message, kPolarityMessageSize, format, ap);
    va_end(ap);
}

// Byte copy of the supplementary file into the original polarity file.
int copySupplementary(char *message)
{
    std::string kind;
    FILE *in = Open_Regular_File(kSupplementaryRelative, kind);
    if (!in) {
        const std::string reason = Kind_Line(kind);
        std::fprintf(stderr, "Fatal Error: The file '%s' was not opened%s\n", kSupplementaryRelative, reason.c_str());
        setMessage(message, "Fatal Error: The file '%s' was not opened%s", kSupplementaryRelative, reason.c_str());
        return 1;
    }
    // Opening for writing empties the old polarity file, so it comes after the input has been
    // opened: a missing supplementary file leaves the previous result untouched.
    FILE *out = std::fopen(kOriginalPath, "wb");
    if (!out) {
        std::fclose(in);
        std::fprintf(stderr, "Fatal Error: The file '%s' was not opened\n", kOriginalPath);
        setMessage(message, "Fatal Error: The file '%s' was not opened", kOriginalPath);
        return 1;
    }
    char buffer[8192];
    size_t n;
    bool ok = true;
    // A file of 20000 bytes is copied as blocks of 8192, 8192 and 3616. An empty file skips the
    // loop and gives an empty output without an error.
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        if (std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
    // fread gives 0 both at the end of the file and on an error; only ferror tells the two apart.
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    std::string writeError;
    // Buffered data may reach the disk only at the close, so a full disk can first show here. It
    // is called after a failed copy as well, since nothing else here releases the output stream.
    if (!Close_Written(out, kOriginalPath, writeError))
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "Fatal Error: The file '%s' was not written\n%s\n", kOriginalPath, writeError.c_str());
        setMessage(message, "Fatal Error: The file '%s' was not written\n%s", kOriginalPath, writeError.c_str());
        return 1;
    }
    return 0;
}

// Enters the table directory without creating it and checks that the
// table files can be read.
bool enterTableDirectory(FILE *protocol)
{
    const std::string &dir = tableDirectory();
    // This changes the directory of the whole process. If a table file then proves unreadable,
    // false is returned with the process already inside the table directory, so the caller has to
    // go back in both cases.
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(protocol, "Fatal Error: The travel-time table directory '%s' cannot be entered\n", dir.c_str());
        std::fprintf(stderr, "Fatal Error: The travel-time table directory '%s' cannot be entered\n", dir.c_str());
        return false;
    }
    for (const char *name : kTableFiles)
        if (access(name, R_OK) != 0) {
            std::fprintf(protocol, "Fatal Error: The travel-time table '%s/%s' is not readable\n", dir.c_str(), name);
            std::fprintf(stderr, "Fatal Error: The travel-time table '%s/%s' is not readable\n", dir.c_str(), name);
            return false;
        }
    return true;
}

} // namespace

const std::string &TableDirectory() { return tableDirectory(); }
void SetTableDirectory(const std::string &path) { tableDirectory() = path; }

int OnCreatePolarityData(const PolarityContext &context, char *message)
{
    switch (context.source) {
    case kSourceBulletin:
        std::fprintf(stderr, "Data polarity source is bulletin.\n");
        return GetPolaritiesFromBulletin(context, message) ? 1 : 0;
    case kSourceSupplementary:
        std::fprintf(stderr, "Supplementary data polarity source.\n");
        return copySupplementary(message);
    case kSourceBulletinAndSupplementary:
        std::fprintf(stderr, "Polarity source is bulletin plus supplementary data.\n");
        return GetPolaritiesFromBulletin(context, message) ? 1 : 0;
    // Any other source value leaves the existing polarity file as it is and counts as success.
    default:
        return 0;
    }
}

int GetPolaritiesFromBulletin(const PolarityContext &context, char *message)
{
    // Checked before the protocol is opened, so that a call without a depth does not empty the
    // protocol of an earlier run.
    if (!context.haveSourceDepth) {
        std::fprintf(stderr, "Fatal Error: No records, the source depth is not known.\n");
        setMessage(message, "Fatal Error: No records, the source depth is not known.");
        return 1;
    }
    FILE *protocol = std::fopen(kProtocolPath, "w");
    if (!protocol) {
        std::fprintf(stderr, "Fatal Error: The protocol file '%s' was not opened:\n", kProtocolPath);
        setMessage(message, "Fatal Error: The protocol file '%s' was not opened", kProtocolPath);
        return 1;
    }
    if (TransformFunction(context, protocol, kBulletinPath, kOriginalPath, context.sourceDepth, message) == 0) {
        std::fprintf(protocol, "Info: Bulletin transformation was completed.\n");
        std::fprintf(stderr, "Info: Bulletin transformation was completed.\n");
        std::fclose(protocol);
        return 0;
    }
    std::fprintf(protocol, "Fatal Error: Bulletin transformation was not completed.\n");
    std::fclose(protocol);
    setMessage(message, "Fatal Error: Bulletin transformation was not completed.");
    return 1;
}

// Bulletin and output are opened before the directory changes, because their paths may be
// relative; open streams are not affected by the change. The caller keeps ownership of the
// protocol stream and closes it.
int TransformFunction(const PolarityContext &context, FILE *protocol, const char *bulletinPath,
                      const char *outputPath, float depth, char *message)
{
    // The bulletin and the supplementary file are the analyst's: a FIFO or a
    // device in their place is refused, not waited on or read without end.
    std::string kind;
    FILE *bulletin = Open_Regular_File(bulletinPath, kind);
    if (!bulletin) {
        const std::string reason = Kind_Line(kind);
        std::fprintf(stderr, "Fatal Error: The file '%s' was not opened%s\n", bulletinPath, reason.c_str());
        std::fprintf(protocol, "Fatal Error: The file '%s' was not opened%s\n", bulletinPath, reason.c_str());
        return 1;
    }
    FILE *out = std::fopen(outputPath, "w");
    if (!out) {
        std::fprintf(stdout, "Fatal Error: The file '%s' was not opened\n", outputPath);
        std::fprintf(protocol, "Fatal Error: The file '%s' was not opened\n", outputPath);
        std::fclose(bulletin);
        return 1;
    }
    // Usable only between the opening of both streams and their closing at the end, since it
    // closes the two of them.
    auto fail = [&]() {
        std::fclose(bulletin);
        std::fclose(out);
        return 1;
    };

    std::fprintf(protocol, "Info: Job '%s' -> '%s' started.\n", bulletinPath, outputPath);
    std::fprintf(stderr, "\nInfo: Job '%s' -> '%s'  started.\n", bulletinPath, outputPath);

    bool epicentreRead = false;
    {
        // The reader carries the epicentre and station data from the read calls to
        // WriteFirstMotions, which is not given the bulletin again.
        Mchedr reader;
        reader.SetTakeoffRoutine(context.takeoff);
        const int epicentre = reader.ReadEpicentre(bulletin);
        switch (epicentre) {
        case kBulletinReadError: std::fprintf(protocol, "Fatal Error:  Error reading  Epicentre  \n"); break;
        case kBulletinIncomplete:
            std::fprintf(protocol, "Fatal Error: Information of Epicentre was not completed\n");
            break;
        case kBulletinEndOfFile: std::fprintf(protocol, "Fatal Error: EndOfFile found when Epicentre read.\n"); break;
        case kEpicentreRead:
            std::fprintf(protocol, "Info: Epicentre was read.\n");
            std::fprintf(stderr, "Info: Epicentre Information is read.\n");
            epicentreRead = true;
            break;
        default: break;
        }

        if (epicentreRead) {
            // Reads on from where ReadEpicentre left the stream, so the two calls cannot be
            // swapped.
            const int stations = reader.ReadStation(bulletin);
            switch (stations) {
            case kBulletinReadError: std::fprintf(protocol, "Fatal Error:  Error reading  Station  \n"); break;
            case kBulletinIncomplete:
                std::fprintf(protocol, "Fatal Error: Information of Station was not completed\n");
                break;
            case kBulletinEndOfFile:
                std::fprintf(protocol, "Error: EndOfFile found when Station read.\nNothing First Motion Information\n");
                break;
            case kStationsRead: std::fprintf(protocol, "Info: Stations Information was read.\n"); break;
            default: break;
            }

            // Entered even when the station read failed, so unusable tables fail the job in that
            // case too. First motions are written only when both the tables and the stations are
            // there.
            const bool inTables = enterTableDirectory(protocol);
            if (inTables && stations == kStationsRead) {
                std::fprintf(stderr, "Info: Stations Information is read.\n");
                reader.WriteFirstMotions(out, protocol, depth, context.velocity);
                reader.StatisticFMotion(protocol);
            }
            // The directory helper writes up to UTIL_MESSAGE_SIZE characters;
            // the caller's buffer is shorter.
            char back[UTIL_MESSAGE_SIZE];
            // The return to the working directory comes before the test of inTables; otherwise a
            // failed table check would leave the process in the table directory.
            if (CheckDirAndEnter(context.workingDirectory.c_str(), back) != 0) {
                setMessage(message, "%s", back);
                return fail();
            }
            if (!inTables)
                return fail();
        }

        std::fprintf(stderr, "Info: Job '%s' -> '%s' finished.\n", bulletinPath, outputPath);
        std::fprintf(protocol, "Info: Job '%s' -> '%s' finished.\n", bulletinPath, outputPath);
    }

    // Without an epicentre the bulletin alone gives nothing to work with.
    if (!epicentreRead && context.source == kSourceBulletin)
        return fail();

    // With this source a bulletin without an epicentre is not fatal: nothing has been written to
    // the output so far, and the file then holds the supplementary lines alone.
    if (context.source == kSourceBulletinAndSupplementary) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/POLAR/polarity.sup", context.workingDirectory.c_str());
        std::fprintf(stderr, "Supplementary polarity file: > \n'%s'\n", path);
        FILE *sup = Open_Regular_File(path, kind);
        // The supplementary file is required here, so the job fails even when the bulletin part
        // succeeded. A non-empty kind adds the reason to both logs.
        if (!sup) {
            if (!kind.empty()) {
                std::fprintf(stderr, "Fatal Error: The file '%s' was not opened%s\n", path, Kind_Line(kind).c_str());
                std::fprintf(protocol, "Fatal Error: The file '%s' was not opened%s\n", path,
                             Kind_Line(kind).c_str());
            }
            return fail();
        }
        // A line longer than the buffer arrives in pieces. fputs adds no line end, so the pieces
        // join up again unchanged.
        char buffer[kLineBufferSize];
        while (std::fgets(buffer, sizeof buffer, sup))
            std::fputs(buffer, out);
        std::fclose(sup);
    }

    std::fclose(bulletin);
    // The close flushes the last buffered lines, so its result decides about success. The fail
    // helper must not be used from here on, as it would close both streams a second time.
    if (std::fclose(out) != 0)
        return 1;
    return 0;
}

} // namespace polarity

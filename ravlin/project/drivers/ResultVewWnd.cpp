// The results driver: maps, mechanism files and plot command lines of one
// inversion variant, its best solution read back, and the observed and
// calculated spectra of that solution.
#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectState.h>

#include <f2cio/f2cio.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Names of the files one variant's solution is read back from. They carry no directory, so they
// are opened in the current one. Angle and Depth are tables that bestLine scans; Mechanism is the
// text holding the moment and the three angles.
struct VariantFiles {
    const char *Angle;
    const char *Depth;
    const char *Mechanism;
};
// Indexed by the zero-based variant, so variant 1 of the dialog values uses the first row.
const VariantFiles FILES[3] = {
    {"epsamang", "epsamdpt", "equimech"},
    {"epspang", "epspdpt", "1_p_mec"},
    {"epsphang", "epsphdpt", "1_ph_mec"},
};

// Hands code back so a caller can report and leave in one statement. The format must take exactly
// one string, the file name.
int fail(RavlinProjectState &state, int code, const char *format, const char *file)
{
    char text[512];
    std::snprintf(text, sizeof text, format, file);
    state.Beep();
    state.Show_Notice(text);
    return code;
}

// The first value of the line with the smallest second value (the first
// such line on ties).  0; 1 when the file cannot be opened; 5 when it holds
// no line of two numbers.
int bestLine(const char *name, float &value)
{
    std::ifstream in(name);
    if (!in)
        return 1;
    bool found = false;
    float best = 0.0f;
    std::string line;
    while (std::getline(in, line)) {
        float x, residual;
        // A line without two leading numbers, such as a heading, is passed over and does not end
        // the scan.
        if (std::sscanf(line.c_str(), "%f%f", &x, &residual) != 2)
            continue;
        // The strict comparison keeps the earlier line on ties: "10 0.4", "20 0.3", "30 0.3" give
        // 20.
        if (!found || residual < best) {
            found = true;
            best = residual;
            value = x;
        }
    }
    return found ? 0 : 5;
}

// The number scanned "%e" from text; false when there is none.
bool number(const std::string &text, float &value)
{
    return std::sscanf(text.c_str(), "%e", &value) == 1;
}

} // namespace

// Results are stored as they are found, so a failure can leave some of them already changed.
// Codes: 1 a file does not open, 2 no "Mo=", 3 a number or its end mark is missing, 4 no "P1:" or
// comma, 5 a table without usable lines. Each failure has already been shown to the user.
int Get_RvFitParametrs(RavlinProjectState &state, long k, float &depth, float &moment, float &strike,
                       float &dip, float &slip, float &angle)
{
    const VariantFiles &files = FILES[k >= 0 && k <= 2 ? k : 0];
    for (const auto &item : {std::make_pair(files.Angle, &angle), std::make_pair(files.Depth, &depth)}) {
        const int rc = bestLine(item.first, *item.second);
        if (rc == 1)
            return fail(state, 1, "Can't open file %s ", item.first);
        if (rc != 0)
            return fail(state, rc, "Format Error is in File %s", item.first);
    }

    std::ifstream in(files.Mechanism);
    if (!in)
        return fail(state, 1, "Can't open file %s ", files.Mechanism);
    std::string title, second, third;
    // A file shorter than three lines leaves the later strings empty, and the searches below then
    // report a format error.
    std::getline(in, title);
    std::getline(in, second);
    std::getline(in, third);
    const char *format = "Format Error is in File %s";

    const size_t mo = second.find("Mo=");
    if (mo == std::string::npos)
        return fail(state, 2, format, files.Mechanism);
    // The moment is the text between "Mo=" and the next 'N': "Mo= 1.5E+18 Nm" gives 1.5E+18.
    const size_t n = second.find('N', mo + 3);
    if (n == std::string::npos || !number(second.substr(mo + 3, n - mo - 3), moment))
        return fail(state, 3, format, files.Mechanism);

    const size_t p1 = third.find("P1:");
    if (p1 == std::string::npos)
        return fail(state, 4, format, files.Mechanism);
    float *angles[3] = {&strike, &dip, &slip};
    size_t from = p1 + 3;
    // Each angle ends at a backslash, and the next starts after the following comma: "P1: 10\x,
    // 20\x, 30\x" gives strike 10, dip 20, slip 30.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            const size_t comma = third.find(',', from);
            if (comma == std::string::npos)
                return fail(state, 4, format, files.Mechanism);
            from = comma + 1;
        }
        const size_t backslash = third.find('\\', from);
        if (backslash == std::string::npos || !number(third.substr(from, backslash - from), *angles[i]))
            return fail(state, 3, format, files.Mechanism);
        from = backslash;
    }
    return 0;
}

int ResultVewWnd(RavlinProjectState &state, const ResultViewValues &values)
{
    NumericRoutines &routines = Numeric_Routines();
    // Both routines are required before either runs, so a missing obscal cannot leave a run half
    // done.
    if (!routines.gmtgraph || !routines.obscal) {
        char text[DRIVER_MESSAGE_SIZE];
        Missing_Routine_Text(routines.gmtgraph ? "obscal_" : "gmtgraph_", text, sizeof text);
        state.Beep();
        state.Show_Notice(text);
        return 1;
    }

    f2cio::integer k = values.Variant - 1;
    // Saved before the call, which gets k by address; the read-back below uses this copy.
    state.Result_Variant = k;
    f2cio::real range = values.Residual_Range;
    f2cio::integer colour = values.Colour;
    // Clamped before narrowing: -5 becomes 0, and a count above INT_MAX becomes INT_MAX.
    f2cio::integer best = static_cast<f2cio::integer>(
        values.Best_Solutions > INT_MAX ? INT_MAX : values.Best_Solutions < 0 ? 0 : values.Best_Solutions);
    f2cio::integer err = 0;
    f2cio::integer ptAxes = state.PT_axes;
    char msg[f2cio::kMessageLength];
    // Fortran text has no terminating null, so the buffer starts as blanks.
    std::memset(msg, ' ', sizeof msg);
    Forget_File_Failure();
    // The trailing lengths follow the order of the character arguments: msg, then s1 to s4.
    routines.gmtgraph(&k, &range, &colour, &best, &err, msg, s1, s2, s3, s4, &ptAxes, f2cio::kMessageLength,
                      PLOT_LINE_LENGTH, PLOT_LINE_LENGTH, PLOT_LINE_LENGTH, PLOT_LINE_LENGTH);
    // A file the routine could not open or write: its path and the reason
    // follow the routine's own message.
    std::string fileFailure;
    std::string message = f2cio::messageText(msg, f2cio::kMessageLength);
    if (f2cio::takeWriteFailure(fileFailure)) {
        // A file failure alone must also take the error branch below.
        if (err == 0)
            err = 1;
        message = message.empty() ? fileFailure : message + ": " + fileFailure;
    }
    if (err != 0) {
        const std::string text = "Info : gmtgraph Program:\n" + message + "\n";
        state.Beep();
        state.Show_Notice(text.c_str());
        return 1;
    }

    float depth = 0.0f, moment = 0.0f, strike = 0.0f, dip = 0.0f, slip = 0.0f, angle = 0.0f;
    if (Get_RvFitParametrs(state, state.Result_Variant, depth, moment, strike, dip, slip, angle) != 0)
        return 2;
    Forget_File_Failure();
    // This routine returns no error code, so a recorded file failure is the sole sign of trouble
    // checked here.
    routines.obscal(&depth, &moment, &strike, &dip, &slip, &angle);
    if (f2cio::takeWriteFailure(fileFailure)) {
        const std::string text = "Info : obscal Program:\n" + fileFailure + "\n";
        state.Beep();
        state.Show_Notice(text.c_str());
        return 3;
    }
    return 0;
}

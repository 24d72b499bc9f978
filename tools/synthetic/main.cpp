// synthetic-event: writes the CSS 3.0 database of a synthetic earthquake.
#include "SyntheticEvent.h"

#include <seiskit/seiskit.h>

#include <css/css.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char *const kUsage =
    "Usage: synthetic-event --out DIR --event LAT,LON,DEPTH[,TIME] --mechanism STRIKE,DIP,SLIP,M0\n"
    "                       --station NAME,LAT,LON [--station ...] [options]\n"
    "\n"
    "Writes into DIR the CSS 3.0 database of the long-period surface waves of a\n"
    "double couple: the descriptor NAME with the tables NAME.wfdisc, .origin, .site,\n"
    ".sitechan, .sensor and .instrument, the response file response/lp20.paz, the\n"
    "waveforms wf/STA.LHZ.w, wf/STA.LHN.w and wf/STA.LHE.w (4-byte big-endian\n"
    "floats, start at the origin time) and the structure as MODELS/000.mod, so that\n"
    "DIR can serve as the working directory of a project.\n"
    "\n"
    "  --out DIR            output directory (created when missing; nothing outside\n"
    "                       it is written)\n"
    "  --event LAT,LON,DEPTH[,TIME]\n"
    "                       epicentre (degrees), depth (km), origin time as epoch\n"
    "                       seconds or \"yyyy/mm/dd hh:mm:ss\" (default 2010/01/01)\n"
    "  --mechanism STRIKE,DIP,SLIP,M0\n"
    "                       double couple (degrees) and scalar moment (N m)\n"
    "  --station NAME,LAT,LON\n"
    "                       a station (name of up to 6 characters), repeatable;\n"
    "                       1 to 170 degrees from the epicentre\n"
    "  --model FILE         layered structure in the MODELS layout (line count, then\n"
    "                       \"d a b rho [qmu qkappa]\" per layer and \"a b rho\n"
    "                       [qmu qkappa]\" for the half-space); default: the\n"
    "                       reference structure of the attenuation input (PREM)\n"
    "  --name NAME          database name (default synth)\n"
    "  --samples N          samples per channel, a power of two (default 8192)\n"
    "  --interval DT        sampling interval in s (default 1)\n"
    "  --band T1,T2,T3,T4   periods (s): full spectrum from T2 to T3, cosine tapers\n"
    "                       to zero at T1 and T4 (default 20,30,200,300)\n"
    "  --noise F            white noise of F times each trace's rms (default 0)\n"
    "  --seed S             seed of the noise (default 1)\n"
    "  --orbits N[,N...]    orbits written for every station, ascending, 1 to 9\n"
    "                       (default 1): 1 the minor arc, 2 the major arc, 3 the\n"
    "                       minor arc and one turn, ...; orbit n >= 2 goes to its\n"
    "                       own records wf/STA.n.x.LHZ, ... (orbit n in the record\n"
    "                       names STA:n:LHZ), starting when its wave train\n"
    "                       arrives\n"
    "  --origin LAT,LON,DEPTH,TIME\n"
    "                       a further origin row (orid 2, 3, ... in the order\n"
    "                       given): another event of the catalogue, without\n"
    "                       waveforms; TIME as for --event\n"
    "  --polarities         also writes DIR/POLAR/polarity.sup: the P first motion\n"
    "                       of the double couple at every station (not on a nodal\n"
    "                       plane), one line \"AZIMUTH TAKEOFF SIGN\" each: the\n"
    "                       azimuth at the epicentre, the take-off angle from the\n"
    "                       downward vertical (from the travel-time tables in\n"
    "                       /opt/zel/MaldreTables, with their P velocity at the\n"
    "                       source) in degrees, and 1.0 for a compression, -1.0\n"
    "                       for a dilatation; a station the tables give no P\n"
    "                       take-off angle stops the run before anything is written\n"
    "  --help               this text\n";

bool numbers(const std::string &text, std::vector<std::string> &words, size_t min, size_t max)
{
    words.clear();
    std::stringstream in(text);
    std::string w;
    while (std::getline(in, w, ','))
        words.push_back(w);
    return words.size() >= min && words.size() <= max;
}

// Accepts the text only when strtod consumes it to its end: "12.5" passes, "12km" and an empty
// text do not. v is overwritten even on refusal ("12km" leaves 12 in it), so a caller must not use
// it after false.
bool toDouble(const std::string &s, double &v)
{
    char *end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end != s.c_str() && *end == '\0';
}

// Returns the exit status 2 instead of ending the process, so main has to write "return fail(...)"
// for the run to stop.
int fail(const std::string &text)
{
    std::fprintf(stderr, "synthetic-event: %s\n", text.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the first strtod or printf of a number, since both take their decimal
    // point from the C locale.
    seiskit_pin_numeric_locale();
    std::string out, modelFile;
    synthetic::Event event;
    // 2010-01-01 00:00:00 UTC, which stands when --event is given without its fourth part.
    event.time = 1262304000.0;
    bool haveEvent = false, haveMechanism = false, polarities = false;
    std::vector<synthetic::Station> stations;
    synthetic::Options options;
    std::vector<std::string> w;
    // A repeated option replaces its earlier value, except --station and --origin, which add to
    // their lists.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option without a value must be handled above the next check, which would otherwise
        // demand a value or swallow the following option as one.
        if (arg == "--polarities") {
            polarities = true;
            continue;
        }
        if (i + 1 >= argc)
            return fail("option " + arg + " needs a value (see --help)");
        // The extra step of i skips the value in the next round. The value is taken whatever it
        // starts with, so a southern latitude as in "-12,140,30" is not mistaken for an option.
        const std::string value = argv[++i];
        double v[4] = {0, 0, 0, 0};
        if (arg == "--out") {
            out = value;
        } else if (arg == "--event") {
            if (!numbers(value, w, 3, 4) || !toDouble(w[0], v[0]) || !toDouble(w[1], v[1]) || !toDouble(w[2], v[2]))
                return fail("--event wants LAT,LON,DEPTH[,TIME]");
            event.lat = v[0];
            event.lon = v[1];
            event.depth = v[2];
            // The size is tested first because w[3] exists only when the time was given.
            if (w.size() == 4 && !css::convertTime(w[3], &event.time))
                return fail("--event: origin time '" + w[3] + "' is neither epoch seconds nor a date");
            haveEvent = true;
        } else if (arg == "--origin") {
            synthetic::Options::Origin o;
            if (!numbers(value, w, 4, 4) || !toDouble(w[0], o.lat) || !toDouble(w[1], o.lon) ||
                !toDouble(w[2], o.depth) || !css::convertTime(w[3], &o.time))
                return fail("--origin wants LAT,LON,DEPTH,TIME");
            options.moreOrigins.push_back(o);
        } else if (arg == "--mechanism") {
            if (!numbers(value, w, 4, 4) || !toDouble(w[0], event.strike) || !toDouble(w[1], event.dip) ||
                !toDouble(w[2], event.slip) || !toDouble(w[3], event.moment))
                return fail("--mechanism wants STRIKE,DIP,SLIP,M0");
            haveMechanism = true;
        } else if (arg == "--station") {
            synthetic::Station s;
            if (!numbers(value, w, 3, 3) || !toDouble(w[1], s.lat) || !toDouble(w[2], s.lon))
                return fail("--station wants NAME,LAT,LON");
            s.name = w[0];
            std::string why;
            if (!synthetic::checkStationName(s.name, why))
                return fail("--station: " + why);
            stations.push_back(s);
        } else if (arg == "--model") {
            modelFile = value;
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--samples") {
            // The cast drops the fraction, so 8192.5 becomes 8192, differs and is refused, while
            // 8.192e3 passes. This tests wholeness only, not the power of two.
            if (!toDouble(value, v[0]) || v[0] != static_cast<int>(v[0]))
                return fail("--samples wants a whole number");
            options.samples = static_cast<int>(v[0]);
        } else if (arg == "--interval") {
            if (!toDouble(value, options.interval))
                return fail("--interval wants a number");
        } else if (arg == "--band") {
            if (!numbers(value, w, 4, 4))
                return fail("--band wants T1,T2,T3,T4");
            // The periods keep the order given, T1 in band[0] to T4 in band[3]; their order is not
            // compared here.
            for (int k = 0; k < 4; ++k)
                if (!toDouble(w[k], options.band[k]))
                    return fail("--band wants T1,T2,T3,T4");
        } else if (arg == "--noise") {
            if (!toDouble(value, options.noise))
                return fail("--noise wants a number");
        } else if (arg == "--orbits") {
            if (!numbers(value, w, 1, 9))
                return fail("--orbits wants N[,N...]");
            // The list starts out holding orbit 1, so without this "2,3" would yield orbits 1, 2
            // and 3. At least one word is guaranteed above, which keeps the list non-empty for the
            // orbits[0] read near the end.
            options.orbits.clear();
            for (const std::string &o : w) {
                if (!toDouble(o, v[0]) || v[0] != static_cast<int>(v[0]))
                    return fail("--orbits wants whole numbers");
                options.orbits.push_back(static_cast<int>(v[0]));
            }
        } else if (arg == "--seed") {
            // The sign is tested before the cast, because converting a double of -1 or less to
            // unsigned is undefined.
            if (!toDouble(value, v[0]) || v[0] < 0 || v[0] != static_cast<unsigned>(v[0]))
                return fail("--seed wants a whole number");
            options.seed = static_cast<unsigned>(v[0]);
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
    }
    // Tested after the loop so that the options may come in any order.
    if (out.empty() || !haveEvent || !haveMechanism || stations.empty())
        return fail("--out, --event, --mechanism and at least one --station are needed (see --help)");

    synthetic::Structure structure = synthetic::premStructure();
    std::string error;
    // The reference structure stays in use when no model file is named.
    if (!modelFile.empty() && !synthetic::readModelFile(modelFile, structure, error))
        return fail(error);
    std::vector<synthetic::FirstMotion> motions;
    // Computed ahead of generate so that a station without a take-off angle ends the run while the
    // disk is untouched; the motions wait in memory until the directory exists.
    if (polarities && !synthetic::firstMotions(event, stations, motions, error))
        return fail(error);
    if (!synthetic::generate(out, event, stations, structure, options, error))
        return fail(error);
    // A failure here still exits with 2, although the database is already written by then.
    if (polarities && !synthetic::writePolarities(out, motions, error))
        return fail(error);
    std::string orbits;
    // The default of orbit 1 alone adds nothing to the report; {2} gives ", orbit 2" and {1,2}
    // gives ", orbits 1,2".
    if (options.orbits.size() > 1 || options.orbits[0] != 1) {
        orbits = options.orbits.size() > 1 ? ", orbits " : ", orbit ";
        for (size_t i = 0; i < options.orbits.size(); ++i)
            orbits += (i ? "," : "") + std::to_string(options.orbits[i]);
    }
    // Counts stations, not records: 8 stations with 2 orbits each are reported as 8.
    std::printf("Wrote %s/%s: %zu stations%s, %d samples of %g s\n", out.c_str(), options.name.c_str(),
                stations.size(), orbits.c_str(), options.samples, options.interval);
    // This count can be lower than the number of stations, since one on a nodal plane has no first
    // motion.
    if (polarities)
        std::printf("Wrote %s/POLAR/polarity.sup: %zu P first motions\n", out.c_str(), motions.size());
    return 0;
}

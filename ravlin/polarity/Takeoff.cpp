// Take-off angle of the earliest P ray from the ak135 tables, the P
// velocity at the source from "ak135.loc" and the emergence angle.
#include <ravlin/polarity/takeoff.h>

#include <ravlin/polarity/TauArrivals.h>
#include <ravlin/polarity/TravelTimes.h>

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kEarthRadius = 6371.0f;
// Fallback velocity of emerge_ when a source no deeper than kCrustDepth gives a cosine clearly
// above 1.
constexpr float kMantleVelocity = 8.04f;
constexpr float kCrustDepth = 70.0f;
constexpr float kVelocityLimit = 7.5f;
constexpr int kMaxLocLines = 10000;

// Storage of the take-off computation.
int givenVelocity;
// Filled by ttimes_ and overwritten by the next call; takeoff_ reads just element 0 of slowness
// and depthDerivative.
char codes[kMaxArrivals][8];
float times[kMaxArrivals], seconds[kMaxArrivals], slowness[kMaxArrivals], depthDerivative[kMaxArrivals];
int minutes[kMaxArrivals];

// Text of a Fortran formatted write of the items (the message then gets its
// '@' and the blank padding).
template <class... Items> std::string formatted(const char *fmt, Items... items)
{
    char line[200];
    f2cio::WriteInternal w(line, static_cast<ftnlen>(sizeof line), fmt);
    (w << ... << items);
    w.finish();
    std::string s(line, sizeof line);
    // For a line of blanks find_last_not_of gives npos, and adding 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string emergenceMessage(float v, float h, float c)
{
    return formatted("(a,f7.2,a,f7.2,a,f7.2)", f2cio::text("Vp ="), v, f2cio::text("    h ="), h,
                     f2cio::text("    cos(emergency angle) ="), c);
}

// Reads the next pair of numbers from the velocity file; false at its end
// or at a line that is not two numbers.
bool readPair(std::FILE *f, float &z, float &v)
{
    char line[256];
    if (!std::fgets(line, sizeof line, f))
        return false;
    char *end = nullptr;
    // The second strtod starts where the first stopped and later columns are ignored: "20.0 5.8
    // 3.46" gives z = 20, v = 5.8.
    const double a = std::strtod(line, &end);
    if (end == line)
        return false;
    char *end2 = nullptr;
    const double b = std::strtod(end, &end2);
    if (end2 == end)
        return false;
    z = static_cast<float>(a);
    v = static_cast<float>(b);
    return true;
}

} // namespace

// Walks down the table until a row is at least as deep as the source, then interpolates between it
// and the row before. On failure error stays 1 and velocity keeps its old value; a depth below the
// last row counts as failure.
void vploc_(float &depth, float &velocity, int &error)
{
    error = 1;
    std::FILE *f = std::fopen("ak135.loc", "r");
    if (!f)
        return;
    float za = 0.0f, va = 0.0f, zb = 0.0f, vb = 0.0f;
    bool reached = false;
    if (readPair(f, za, va)) {
        for (int i = 0; i < kMaxLocLines; ++i) {
            if (!readPair(f, zb, vb))
                break;
            if (depth > zb) {
                za = zb;
                va = vb;
                continue;
            }
            reached = true;
            break;
        }
    }
    std::fclose(f);
    if (!reached)
        return;
    // Rows (20, 5.8) and (35, 6.5) with depth 26 give 0.7 * 6 / 15 + 5.8 = 6.08. The depths can be
    // equal only when the first two rows repeat a depth, since za is replaced only by depths above
    // the source.
    velocity = zb != za ? (vb - va) * (depth - za) / (zb - za) + va : va;
    error = 0;
}

// Writes error on failure only, so the caller clears it first; velocity may come back changed.
void emerge_(float &velocity, float &depth, float &dtdd, float &dtdh, float &angle, int &error, char *message)
{
    // Cosine from the horizontal, with dtdd in seconds per degree: 13.7 s/deg, velocity 6 and
    // depth 10 give about 0.74, an angle near 42.2 degrees.
    float c = dtdd * velocity * 180.0f / kPi / (kEarthRadius - depth);
    if (std::fabs(c) > 1.0f) {
        // An excess of up to 0.001 is taken as a horizontal ray. Dropping the sign of c is
        // harmless because the arc cosine uses its magnitude.
        if (std::fabs(c) <= 1.001f) {
            c = 1.0f;
        } else if (depth > kCrustDepth) {
            error = 2;
            f2cio::setMessage(message, emergenceMessage(velocity, depth, c));
            angle = 999.0f;
            return;
        } else {
            // The cosine is proportional to velocity, so this retry lowers it only if the velocity
            // was above 8.04.
            velocity = kMantleVelocity;
            c = dtdd * velocity * 180.0f / kPi / (kEarthRadius - depth);
            if (std::fabs(c) > 1.0f) {
                if (std::fabs(c) <= 1.001f) {
                    c = 1.0f;
                } else {
                    error = 2;
                    f2cio::setMessage(message, emergenceMessage(velocity, depth, c));
                    angle = 999.0f;
                    return;
                }
            }
        }
    }
    angle = std::acos(std::fabs(c)) * 180.0f / kPi;
    // A time that does not fall with source depth means an upgoing ray, marked by a negative
    // angle; 90 - angle in takeoff_ then exceeds 90.
    angle = dtdh >= 0.0f ? -std::fabs(angle) : std::fabs(angle);
}

// Each exit after ttimes_on__ calls ttimes_off__, which a new return must do too. takeoff is left
// unset by the early failures and becomes 999 when emerge_ fails.
void takeoff_(float &depth, float &distance, float &velocity, float &takeoff, int &error, char *message)
{
    integer st = 0;
    ttimes_on__(st);
    if (st != 0) {
        ttimes_off__();
        error = 1;
        f2cio::setMessage(message, " Travel-time tables cannot be read");
        return;
    }

    givenVelocity = 1;
    int velocityError = 0;
    if (velocity < 1e-6f || depth > kCrustDepth) {
        // A failure here is reported only after ttimes_, so a travel-time error takes precedence.
        vploc_(depth, velocity, velocityError);
        givenVelocity = 0;
    }

    integer status = 0, n = 0;
    ttimes_(depth, distance, status, n, codes, times, minutes, seconds, slowness, depthDerivative);
    if (status != 0) {
        ttimes_off__();
        error = 1;
        if (status == kTtTooDeep)
            f2cio::setMessage(message, formatted("(a,f6.1,a)", f2cio::text(" Source depth ("), depth,
                                                 f2cio::text(") too deep.")));
        else if (status == kTtDamagedTables)
            f2cio::setMessage(message, " Travel-time tables are damaged");
        else if (status == kTtBeyondSamples)
            f2cio::setMessage(message, formatted("(a,f7.2)", f2cio::text(" Travel-time tables end above depth ="),
                                                 depth));
        else
            f2cio::setMessage(message, formatted("(a,f7.2,a,f7.2)", f2cio::text(" No P arrivals for depth ="), depth,
                                                 f2cio::text(",    delta ="), distance));
        return;
    }

    // For an upgoing first ray a given velocity above 7.5 is replaced by the table value, but
    // givenVelocity stays 1, so the sign test further down still applies.
    if (givenVelocity == 1 && depthDerivative[0] > 0.0f && velocity > kVelocityLimit)
        vploc_(depth, velocity, velocityError);
    if (velocityError != 0) {
        ttimes_off__();
        error = 1;
        f2cio::setMessage(message, " Velocity table ak135.loc cannot be read");
        return;
    }

    error = 0;
    float angle = 0.0f;
    emerge_(velocity, depth, slowness[0], depthDerivative[0], angle, error, message);
    if (error != 0) {
        takeoff = 999.0f;
        ttimes_off__();
        return;
    }
    // Tests the velocity as vploc_ or emerge_ may have left it. An angle of -42.2 becomes 42.2, so
    // the take-off angle is 47.8 instead of 132.2.
    if (givenVelocity == 1 && depthDerivative[0] > 0.0f && velocity < kVelocityLimit)
        angle = -angle;
    takeoff = 90.0f - angle;
    ttimes_off__();
    error = 0;
}

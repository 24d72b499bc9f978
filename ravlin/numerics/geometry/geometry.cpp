// Station-event geometry on the ellipsoid of radius 6378.2065 km (Clarke
// 1866) with a spherical cross-check.
#include <ravlin/geometry.h>

#include <cmath>

namespace {

// Azimuth from its east (n) and north (d) components, -pi .. pi.
float azimuthOf(float n, float d, float halfPi)
{
    // With both components 0 the result is pi/2, where atan2 could give 0 or pi.
    if (d == 0.0f)
        return n >= 0.0f ? halfPi : -halfPi;
    return std::atan2(n, d);
}

float clampUnit(float v)
{
    // Rounding can carry a cosine just past 1 or -1, where acos would return NaN. A NaN argument
    // fails both tests and is returned as it came.
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    return v;
}

float square(float v) { return v * v; }

} // namespace

void azidel_(float &slat, float &slon, float &elat, float &elon, float &dist,
             float &distkm, float &az, float &baz)
{
    static const float halfPi = 1.5707964f;
    static float ths, the, ea, eb, ec, sa, sb, sc, un, ud;
    static float pss, pse, ga, gb, gc, delta, cosd, sind, cotd, x1, x2, xx, yy;
    static float ca, cd, cb, ce, cc;

    // Geocentric colatitudes and direction cosines.
    ths = halfPi - std::atan(0.993277f * std::tan(slat));
    // Scaling the tangent turns geographic into geocentric latitude: 45 degrees becomes about
    // 44.81, a colatitude of 45.19.
    the = halfPi - std::atan(0.993277f * std::tan(elat));
    ea = std::sin(the) * std::cos(elon);
    eb = std::sin(the) * std::sin(elon);
    ec = std::cos(the);
    sa = std::sin(ths) * std::cos(slon);
    sb = std::sin(ths) * std::sin(slon);
    sc = std::cos(ths);

    // Azimuth at the station towards the epicentre.
    un = square(ea - std::sin(slon)) + square(eb + std::cos(slon)) + square(ec) - 2.0f;
    // The squared distance of two unit vectors is 2 minus twice their dot product. Taking 2 off
    // the distance to the station's south vector therefore leaves twice the northward component;
    // un gets the eastward one from the west vector. The common factor 2 cancels in atan2.
    ud = square(ea - std::cos(ths) * std::cos(slon)) + square(eb - std::cos(ths) * std::sin(slon)) +
         square(ec + std::sin(ths)) - 2.0f;
    az = azimuthOf(un, ud, halfPi);

    // Azimuth at the epicentre towards the station.
    un = square(sa - std::sin(elon)) + square(sb + std::cos(elon)) + square(sc) - 2.0f;
    ud = square(sa - std::cos(the) * std::cos(elon)) + square(sb - std::cos(the) * std::sin(elon)) +
         square(sc + std::sin(the)) - 2.0f;
    baz = azimuthOf(un, ud, halfPi);

    dist = std::acos(clampUnit((ea * std::cos(slon) + eb * std::sin(slon)) * std::sin(ths) + std::cos(ths) * ec));

    // Distance in km from the geographic colatitudes.
    pss = halfPi - slat;
    // The distance formula takes geographic latitudes unscaled, so dist and distkm come from
    // slightly different angles.
    pse = halfPi - elat;
    ga = std::sin(pse) * std::cos(elon);
    gb = std::sin(pse) * std::sin(elon);
    gc = std::cos(pse);
    cosd = clampUnit((ga * std::cos(slon) + gb * std::sin(slon)) * std::sin(pss) + std::cos(pss) * gc);
    delta = std::acos(cosd);
    // This must come before the divisions by sind and 1 - cosd. In single precision cosd rounds to
    // 1 for points up to roughly 1.5 km apart. Both distances become 0, which placeStation tests
    // for, while az and baz keep the values found above.
    if (delta == 0.0f || 1.0f - cosd == 0.0f) {
        // Coincident points (as far as floats tell them apart).
        dist = 0.0f;
        distkm = 0.0f;
        return;
    }
    sind = std::sin(delta);
    cotd = std::cos(delta) / sind;
    // The cosines of the colatitudes are the sines of the latitudes. For two points on the equator
    // x1 and x2 are 0, all corrections vanish and distkm is 6378.2065 delta, about 111.32 km for
    // one degree.
    x1 = square(std::cos(pss) + std::cos(pse)) / (1.0f + cosd);
    x2 = square(std::cos(pss) - std::cos(pse)) / (1.0f - cosd);
    xx = x1 + x2;
    yy = x1 - x2;
    ca = 64.0f * delta + 16.0f * delta * delta * cotd;
    // The division by cos(delta) is what makes the result run away near 90 degrees.
    cd = 48.0f * sind + 8.0f * delta * delta / std::cos(delta);
    cb = -2.0f * cd;
    ce = 30.0f * std::sin(2.0f * delta);
    cc = -30.0f * delta - 8.0f * delta * delta * cotd - ce / 2.0f;
    distkm = 6378.2065f * (delta - 0.00084751885f * (xx * delta - 3.0f * yy * sind) +
                           8.978602e-8f * ((cc * xx + ca + cd * yy) * xx + (ce * yy + cb) * yy));
}

void delaz_(float &lat1, float &lon1, float &lat2, float &lon2, float &delta, float &azimuth)
{
    static const float pi = 3.1415925f;
    static float sdlat, sdlon, cmid, h, sind, s, alpha;

    sdlat = std::sin((lat2 - lat1) / 2.0f);
    sdlon = std::sin((lon2 - lon1) / 2.0f);
    cmid = std::cos((lat1 + lat2) / 2.0f);
    // The bracket equals cos(lat1) cos(lat2): for latitudes 0 and 60 degrees it is 0.75 - 0.25 =
    // 0.5.
    h = sdlat * sdlat + (cmid * cmid - sdlat * sdlat) * sdlon * sdlon;
    if (h < 0.0f)
        h = 0.0f;
    delta = 2.0f * std::asin(std::fmin(std::sqrt(h), 1.0f));

    sind = std::sin(delta);
    // Coincident and antipodal points have no single direction, and the sine rule below would
    // divide by 0.
    if (sind <= 0.0f) {
        azimuth = 0.0f;
        return;
    }
    s = std::sin(lon2 - lon1);
    // Sine rule for the azimuth, capped at 1 because rounding may exceed it and asin would give
    // NaN.
    alpha = std::fmin(std::fabs(s * std::cos(lat2) / sind), 1.0f);
    alpha = std::asin(s < 0.0f ? -alpha : alpha);
    // asin covers only the northern half of the circle. This condition means that the azimuth has
    // a negative cosine, so the angle is mirrored: 30 degrees becomes 150, and -30 becomes 210.
    if (std::sin(lat1) * std::cos(delta) > std::sin(lat2))
        alpha = pi - alpha;
    // Only north-westerly directions are still negative here: -30 degrees becomes 330.
    if (alpha < 0.0f)
        alpha += 2.0f * pi;
    azimuth = alpha;
}

namespace {

// azidmod_ with the number of times it moved the station south.
void placeStation(float &slat, float &slon, float &elat, float &elon, float &dist, float &distkm, float &az,
                  float &baz, float &shift, int &moves)
{
    static const float pi = 3.1415925f;
    static const int maxMoves = 100;
    static float g, sla, slo, ela, elo, de, ae, ds, as, r1, r2;

    g = pi * 0.01f / 180.0f;
    // All moves act on these copies, which keeps the caller's coordinates unchanged although they
    // arrive by reference.
    sla = slat;
    slo = slon;
    ela = elat;
    elo = elon;
    shift = 0.0f;

    // Keep both points off the poles, the station first.
    if (std::fabs(sla) > pi / 2.0f - g) {
        if (sla > 0.0f) {
            sla -= g;
            shift = -0.01f;
        } else {
            sla += g;
            shift = 0.01f;
        }
        slo = elo;
    }
    if (std::fabs(ela) > pi / 2.0f - g) {
        ela += ela > 0.0f ? -g : g;
        // If the station was moved off a pole as well, slo already equals elo and this changes
        // nothing.
        elo = slo;
    }

    for (moves = 0;; ++moves) {
        azidel_(sla, slo, ela, elo, dist, distkm, az, baz);
        // Leaving here also keeps the ratios below from dividing by a zero dist.
        if (dist == 0.0f && distkm == 0.0f)
            return;
        delaz_(ela, elo, sla, slo, de, ae);
        delaz_(sla, slo, ela, elo, ds, as);
        // The ellipsoidal distance formula breaks down near 90 degrees
        // (it may even turn negative there): a distance that is not a
        // positive number never agrees.
        bool usable = std::isfinite(distkm) && distkm > 0.0f;
        r1 = std::fabs(ds - dist) / dist;
        // For ds = 0.5 the sphere gives 3185.5 km: a distkm of 3200 differs by 0.5 % and is
        // accepted, 3100 differs by 2.8 % and causes a move.
        r2 = std::fabs(6371.0f * ds - distkm) / std::fabs(distkm);
        // A NaN ratio would pass the negated comparisons, so usable has to reject a NaN distkm.
        // After 100 moves, one degree in all, the last results stand even without agreement.
        if ((usable && !(r1 > 0.02f) && !(r2 > 0.02f)) || moves == maxMoves)
            return;
        sla -= g;
        shift += 0.01f;
    }
}

} // namespace

void azidmod_(float &slat, float &slon, float &elat, float &elon, float &dist,
              float &distkm, float &az, float &baz, float &shift)
{
    int moves = 0;
    placeStation(slat, slon, elat, elon, dist, distkm, az, baz, shift, moves);
}

int azidmod_moves(float slat, float slon, float elat, float elon)
{
    float dist, distkm, az, baz, shift;
    int moves = 0;
    placeStation(slat, slon, elat, elon, dist, distkm, az, baz, shift, moves);
    return moves;
}

namespace {

// Great-circle angle in radians between two points given in radians, in
// the arctangent form, accurate from coincident to antipodal points.
double greatCircle(double lat1, double lon1, double lat2, double lon2)
{
    const double dl = lon2 - lon1;
    const double y = std::cos(lat2) * std::sin(dl);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dl);
    // The square root is the sine of the angle and the second argument its cosine, so no acos with
    // its loss of digits near 0 and 180 degrees is needed.
    return std::atan2(std::sqrt(x * x + y * y), std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dl));
}

} // namespace

bool azidmod_misplaces(float slat, float slon, float elat, float elon)
{
    float dist, distkm, az, baz, shift;
    int moves = 0;
    placeStation(slat, slon, elat, elon, dist, distkm, az, baz, shift, moves);
    if (moves == 0)
        return false;
    const double own = 6371.0 * greatCircle(slat, slon, elat, elon);
    // Written as a negation so that a NaN distance counts as misplaced. With own = 5 km the
    // tolerance is 0.1 km.
    return !(std::fabs(static_cast<double>(distkm) - own) <= 0.02 * own);
}

double greatCircleDegrees(double lat1, double lon1, double lat2, double lon2)
{
    const double rad = 3.14159265358979323846 / 180.0;
    return greatCircle(lat1 * rad, lon1 * rad, lat2 * rad, lon2 * rad) / rad;
}

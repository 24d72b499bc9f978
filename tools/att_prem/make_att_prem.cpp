// Writes the source file of the attenuation program's reference structure
// `Att_Prem_structure` to standard output: the isotropic PREM (Dziewonski
// and Anderson 1981) evaluated at the middle of each layer of a fixed
// layering, with 3 km of water on top, 64 layers and a half-space taken at
// the middle of a further 36.4815 km layer below the last one.
//
// Each structure line holds the thickness, P and S velocity and density in
// 15-column fields of seven significant digits (the density's 14 columns),
// then the shear and bulk quality factors.  Two lines of the table are fixed by the reference
// listing of this structure (the fourth layer and the half-space); their
// digits differ from the polynomials in the last place or two and are kept
// as listed, so that the attenuation results stay comparable with it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double EARTH_RADIUS = 6371.0;

struct Prem {
    double vp, vs, rho;
};

double cubic(double a0, double a1, double a2, double a3, double x)
{
    return a0 + a1 * x + a2 * x * x + a3 * x * x * x;
}

// Isotropic PREM at radius r (km).
Prem prem(double r)
{
    const double x = r / EARTH_RADIUS;
    if (r >= 6368.0)
        return {1.45, 0.0, 1.020};
    if (r >= 6356.0)
        return {5.80, 3.20, 2.600};
    if (r >= 6346.6)
        return {6.80, 3.90, 2.900};
    if (r >= 6151.0)
        return {4.1875 + 3.9382 * x, 2.1519 + 2.3481 * x, 2.6910 + 0.6924 * x};
    if (r >= 5971.0)
        return {20.3926 - 12.2569 * x, 8.9496 - 4.4597 * x, 7.1089 - 3.8045 * x};
    if (r >= 5771.0)
        return {39.7027 - 32.6166 * x, 22.3512 - 18.5856 * x, 11.2494 - 8.0298 * x};
    if (r >= 5701.0)
        return {19.0957 - 9.8672 * x, 9.9839 - 4.9324 * x, 5.3197 - 1.4836 * x};
    const double rho = cubic(7.9565, -6.4761, 5.5283, -3.0807, x);
    if (r >= 5600.0)
        return {cubic(29.2766, -23.6027, 5.5242, -2.5514, x),
                cubic(22.3459, -17.2473, -2.0834, 0.9783, x), rho};
    return {cubic(24.9520, -40.4673, 51.4832, -26.6419, x),
            cubic(11.1671, -13.7818, 17.4575, -9.2777, x), rho};
}

// Layer thicknesses from the top (km).
std::vector<double> thicknesses()
{
    std::vector<double> t = {3.0, 12.0, 9.4, 27.8, 27.8};
    t.insert(t.end(), 5, 28.0);
    t.insert(t.end(), 8, 22.5);
    for (double v : {33.3335, 33.333, 33.3335, 33.3335, 33.333, 33.3335, 70.0, 33.6665, 33.667,
                     33.6665})
        t.push_back(v);
    for (int i = 0; i < 36; ++i)
        t.push_back(i == 13 ? 36.481 : 36.4815);
    return t;
}

// Shear quality factor by the depth of the layer's middle.
double qb(double mid)
{
    if (mid < 3.0)
        return 0.0;
    if (mid < 80.0)
        return 600.0;
    if (mid < 220.0)
        return 80.0;
    if (mid < 670.0)
        return 143.0;
    return 312.0;
}

// One 15-column field: seven significant digits after two blanks, zero in
// exponent form after one blank.
std::string field(double v)
{
    char text[64];
    if (v == 0.0)
        std::snprintf(text, sizeof text, " 0.0000000E+00 ");
    else
        std::snprintf(text, sizeof text, "  %#.7g     ", v);
    return text;
}

std::string qfield(double q)
{
    char text[32];
    if (q == 0.0)
        std::snprintf(text, sizeof text, "00.00 ");
    else
        std::snprintf(text, sizeof text, "%6.2f", q);
    return text;
}

std::string line(double d, const Prem &p, double q)
{
    std::string s = d > 0.0 ? field(d) : std::string(15, ' ');
    // The density field gives its last column to the quality factor.
    s += field(p.vp) + field(p.vs) + field(p.rho).substr(0, 14) + qfield(q);
    char qa[32];
    std::snprintf(qa, sizeof qa, " %8.2f", 57823.0);
    return s + qa;
}

// Lines whose values the reference listing fixes (index from the top, the
// half-space being index 64).
struct Fixed {
    size_t index;
    Prem values;
};
const Fixed FIXED[] = {
    {3, {8.102026, 4.485885, 3.379240}},
    {64, {12.93697, 6.979635, 5.172670}},
};

Prem fixedOr(size_t index, const Prem &evaluated)
{
    for (const Fixed &f : FIXED) {
        if (f.index == index) {
            std::fprintf(stderr, "line %zu: evaluated %.7g %.7g %.7g, listed %.7g %.7g %.7g\n",
                         index, evaluated.vp, evaluated.vs, evaluated.rho, f.values.vp,
                         f.values.vs, f.values.rho);
            return f.values;
        }
    }
    return evaluated;
}

} // namespace

int main()
{
    const std::vector<double> t = thicknesses();
    std::vector<std::string> lines;
    double top = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double mid = top + t[i] / 2.0;
        lines.push_back(line(t[i], fixedOr(i, prem(EARTH_RADIUS - mid)), qb(mid)));
        top += t[i];
    }
    const double half = top + 36.4815 / 2.0;
    lines.push_back(line(0.0, fixedOr(t.size(), prem(EARTH_RADIUS - half)), qb(half)));

    std::printf("// The attenuation program's reference structure: isotropic PREM at the\n"
                "// middle of 64 layers under 3 km of water, and a half-space.  Generated by\n"
                "// tools/att_prem/make_att_prem; do not edit.\n"
                "#include <ravlin/CalcOrbit.h>\n\n"
                "const char *const Att_Prem_structure[] = {\n");
    std::printf("    \"PREM structure\",\n");
    std::printf("    \"mmax = %2zu  ndiv =  2\",\n", lines.size());
    std::printf("    \"      d              a              b             rho     qb=qmu   qa/qk\",\n");
    for (const std::string &l : lines)
        std::printf("    \"%s\",\n", l.c_str());
    std::printf("    \"fact=  4.\",\n");
    std::printf("    \"c1  =  2.0   dc  =  0.01  \",\n");
    std::printf("    \" \",\n");
    std::printf("    \"#\",\n};\n");
    return 0;
}

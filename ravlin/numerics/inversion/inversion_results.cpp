// What the grid search keeps over one run, and the result files it leaves:
// the residual tables over angle and depth and the map input record.
#include <ravlin/numerics/inversion.h>

#include "gridsearch.h"

#include <f2cio/f2cio.h>

#include <algorithm>
#include <cmath>

namespace inversion {

namespace {

constexpr float kPi2 = 6.283184f;
constexpr f2cio::integer kUnit = 1;

template <class T> void fill(T *p, int n, T v) { std::fill(p, p + n, v); }

// One table: per index i = 1..count the abscissa x0 + dx (i - 1) (an angle
// in radians written in degrees) and the residual.  Returns false when the
// file cannot be written.
bool writeTable(const char *name, const float *eps, int count, float x0, float dx, bool angle)
{
    if (f2cio::open(kUnit, name) != 0)
        return false;
    f2cio::integer ios = 0;
    for (int i = 1; i <= count && ios == 0; ++i) {
        f2cio::WriteList st(kUnit);
        float x = x0 + dx * (i - 1);
        if (angle)
            x = x * 360.0f / kPi2;
        st << f2cio::real(x) << f2cio::real(eps[i - 1]);
        ios = st.finish();
    }
    const f2cio::integer cl = f2cio::close(kUnit);
    return ios == 0 && cl == 0;
}

} // namespace

float smallestStep(const SearchGrid &grid)
{
    float step = std::fabs(grid.ddip);
    if (std::fabs(grid.dstrik) < step)
        step = std::fabs(grid.dstrik);
    if (std::fabs(grid.dslip) < step)
        step = std::fabs(grid.dslip);
    return step;
}

void beginSearch(SearchResults &res, const SearchGrid &grid, const SearchSettings &settings)
{
    MapInputRecord &map = res.map;
    const int signs = MapInputRecord::kNodes * MapInputRecord::kSigns;
    const int vars = MapInputRecord::kNodes * MapInputRecord::kVariants;
    const float unset = SearchResults::kUnset;
    fill(map.epsamp, signs, unset);
    fill(map.epsph, vars, unset);
    fill(map.epsp, vars, unset);
    // Moments and node vectors mean nothing where no residual was kept;
    // zero keeps the record the same from one run to the next.
    fill(map.am0, signs, 0.0f);
    fill(map.am0_p, vars, 0.0f);
    fill(map.am0_ph, vars, 0.0f);
    for (float *v : {map.au1z, map.au1x, map.au1y, map.au2z, map.au2x, map.au2y})
        fill(v, int(MapInputRecord::kNodes), 0.0f);
    map.angmin = smallestStep(grid);
    map.nph = 0;
    map.npsg = settings.polarities.npsg;
    map.ang_min = unset;

    for (float *t : {res.epsamang, res.epsphang, res.epspang})
        fill(t, SearchResults::kAngles, unset);
    for (float *t : {res.epsamdpt, res.epsphdpt, res.epspdpt})
        fill(t, SearchResults::kDepths, unset);
    res.eps0 = unset;
    res.nvar = 0;
    res.kvar = 1;
    res.line.forget();
    res.nvar_max = grid.nz * grid.ndip * grid.nstrik * grid.nslip * grid.n_ang_dc;
}

int writeInversionResults(const SearchResults &res, const SearchGrid &grid, char *msg)
{
    struct Table {
        const char *name;
        const float *eps;
        bool angle;
    };
    const Table tables[] = {
        {"epsamang", res.epsamang, true}, {"epsamdpt", res.epsamdpt, false},
        {"epsphang", res.epsphang, true}, {"epsphdpt", res.epsphdpt, false},
        {"epspang", res.epspang, true},   {"epspdpt", res.epspdpt, false},
    };
    for (const Table &t : tables) {
        const bool ok = t.angle ? writeTable(t.name, t.eps, grid.n_ang_dc, grid.ang_dc_0, grid.d_ang_dc, true)
                                : writeTable(t.name, t.eps, grid.nz, grid.z00, grid.dz, false);
        if (!ok) {
            f2cio::setMessage(msg, std::string("Cannot write file ") + t.name);
            return kInputError;
        }
    }
    if (writeMapInput(res.map, kUnit, "map_gmt.inp") != 0) {
        f2cio::close(kUnit);
        f2cio::setMessage(msg, "Cannot write file map_gmt.inp");
        return kInputError;
    }
    return 0;
}

} // namespace inversion

// Value checks of the tau-p tables.
#include <ravlin/polarity/TauTableChecks.h>

#include <cmath>

namespace {

bool fine(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kTauValueBound;
}

bool isFinite(double v)
{
    return std::isfinite(v);
}

template <class T, std::size_t N> bool allFine(const T (&a)[N])
{
    for (const T &v : a)
        if (!isFinite(static_cast<double>(v)))
            return false;
    return true;
}

template <class T, std::size_t N, std::size_t M> bool allFine(const T (&a)[N][M])
{
    for (const auto &row : a)
        if (!allFine(row))
            return false;
    return true;
}

} // namespace

bool Tau_Header_Values_Ok()
{
    for (real s : {tabc_.xn, tabc_.pn, tabc_.tn})
        if (!fine(s) || !(s > 0.0f))
            return false;
    if (!isFinite(tabc_.hn))
        return false;
    return allFine(tabc_.pt) && allFine(tabc_.tau) && allFine(tabc_.xlim) && allFine(tabc_.xbrn) &&
           allFine(umdc_.pm) && allFine(umdc_.zm) && allFine(brkc_.pu) && allFine(brkc_.pux) &&
           allFine(brkc_.px) && allFine(brkc_.xt) && allFine(brkc_.taut) && allFine(brkc_.coef) &&
           allFine(pdec_.ua) && allFine(pdec_.taua) && fine(pdec_.deplim);
}

bool Tau_Record_Values_Ok(const doublereal *values, integer n)
{
    for (integer i = 0; i < n; ++i)
        if (!fine(values[i]))
            return false;
    return true;
}

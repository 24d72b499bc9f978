// The sampling checks of a wfdisc row that both record loaders make.
#include <ravlin/WfdiscSampling.h>

#include <cmath>
#include <cstdio>

// Decides whether the sampling values of one wfdisc row agree with each other, and words the
// refusal when they do not. Wfdisc_Sampling_Problem tests samprate first, because the later steps
// divide by it, then measures endtime against the time of the last sample and allows the slack
// computed here. An empty string means the row is accepted. For nsamp 1000 at 20 Hz the slack is
// 0.05 + 0.00001 + 49.95 * 1.217e-7, about 0.050016 s.
double Wfdisc_Endtime_Slack(int nsamp, float samprate)
{
    const double rate = samprate;
    const double span = (nsamp - 1) / rate;
    // A samprate text rounded to 7 decimals (0.5e-7 Hz at most) and read
    // into a float (a relative 2^-24 at most), then divided by: 2^-23
    // covers the float's roundings.
    const double rateError = 0.5e-7 / rate + std::ldexp(1.0, -23);
    return 1.0 / rate + 2 * 0.5e-5 + std::fabs(span) * rateError;
}

std::string Wfdisc_Samprate_Text(const std::string &where, const char *sta, const char *chan, float samprate)
{
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Error: Samprate for '%s:%s' is wrong: %s holds samprate %g; it must be positive, the number "
                  "of samples per second \n",
                  sta, chan, where.c_str(), static_cast<double>(samprate));
    return text;
}

std::string Wfdisc_Sampling_Problem(Dbptr *db, int row, const char *sta, const char *chan, double time,
                                    double endtime, int nsamp, float samprate)
{
    const std::string where = DBL_row_place(db, "wfdisc", row);
    // Written as a negated comparison so that a NaN samprate is refused too; `samprate <= 0` would
    // let it through to the divisions below.
    if (!(samprate > 0.0f))
        return Wfdisc_Samprate_Text(where, sta, chan, samprate);
    if (std::fabs(endtime - WFDISC_ENDTIME_NONE) < 0.0005)
        return std::string();
    // The last sample lies nsamp - 1 intervals after the first: 1000 samples at 20 Hz end 49.95 s
    // after time, not 50 s.
    const double expected = time + (nsamp - 1) / static_cast<double>(samprate);
    const double off = endtime - expected;
    if (std::fabs(off) <= Wfdisc_Endtime_Slack(nsamp, samprate))
        return std::string();
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Error: %s (%s:%s): endtime %.5f lies %.5g s %s time + (nsamp - 1)/samprate = %.5f + %d/%.7g = "
                  "%.5f, more than one sampling interval (%.7g s); mend samprate, nsamp or endtime, or give "
                  "endtime CSS's empty value 9999999999.999 \n",
                  where.c_str(), sta, chan, endtime, std::fabs(off), off < 0 ? "before" : "after", time, nsamp - 1,
                  static_cast<double>(samprate), expected, 1.0 / samprate);
    return text;
}

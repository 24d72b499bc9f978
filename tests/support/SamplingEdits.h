// Edits of a wfdisc row's time, endtime, nsamp and samprate, and what the
// record loaders answer: an endtime that CSS 3.0's endtime = time +
// (nsamp - 1)/samprate contradicts by more than one sampling interval is
// refused, naming the row and its values; one sample off, or the empty
// endtime 9999999999.999, is accepted.  A row is the four fields' texts by
// name, as the tables store them.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ravtest {

using SamplingFields = std::map<std::string, std::string>;

struct SamplingEdit {
    const char *what;
    std::function<void(SamplingFields &)> edit;
    bool refused;
};

inline std::string samplingNumber(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The endtime of a row whose last sample lies `samples` sampling intervals
// after the one its time, nsamp and samprate give.
inline std::string shiftedEndtime(const SamplingFields &row, double samples)
{
    const double time = std::stod(row.at("time")), rate = std::stod(row.at("samprate"));
    const double nsamp = std::stod(row.at("nsamp"));
    return samplingNumber("%.5f", time + (nsamp - 1 + samples) / rate);
}

inline std::vector<SamplingEdit> samplingEdits()
{
    return {
        {"samprate doubled, endtime of the old rate",
         [](SamplingFields &r) { r["samprate"] = samplingNumber("%.7f", 2 * std::stod(r.at("samprate"))); }, true},
        {"endtime before time",
         [](SamplingFields &r) { r["endtime"] = samplingNumber("%.5f", std::stod(r.at("time")) - 1000.0); }, true},
        {"nsamp halved", [](SamplingFields &r) { r["nsamp"] = std::to_string(std::stol(r.at("nsamp")) / 2); },
         true},
        {"endtime two samples late", [](SamplingFields &r) { r["endtime"] = shiftedEndtime(r, 2.0); }, true},
        {"endtime one sample late", [](SamplingFields &r) { r["endtime"] = shiftedEndtime(r, 1.0); }, false},
        {"endtime one sample early", [](SamplingFields &r) { r["endtime"] = shiftedEndtime(r, -1.0); }, false},
        {"endtime empty", [](SamplingFields &r) { r["endtime"] = "9999999999.99900"; }, false},
    };
}

// Applies the edit to the sampling fields of a table row (its field texts
// by name); the four fields as edited.
inline SamplingFields editSampling(std::map<std::string, std::string> &row, const SamplingEdit &e)
{
    SamplingFields fields;
    for (const char *name : {"time", "endtime", "nsamp", "samprate"})
        fields[name] = row.at(name);
    e.edit(fields);
    for (const auto &f : fields)
        row[f.first] = f.second;
    return fields;
}

// The refusal of an edited row: place "<table file> line <n>", the record
// named "sta:chan"; built from the row's own texts.
inline std::string endtimeRefusal(const std::string &place, const std::string &name, const SamplingFields &row)
{
    const double time = std::stod(row.at("time")), endtime = std::stod(row.at("endtime"));
    const long nsamp = std::stol(row.at("nsamp"));
    const double rate = static_cast<float>(std::stod(row.at("samprate")));
    const double last = time + (nsamp - 1) / rate;
    const double off = endtime - last;
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%.7g", rate);
    return "Error: " + place + " (" + name + "): endtime " + samplingNumber("%.5f", endtime) + " lies " +
           samplingNumber("%.5g", std::fabs(off)) + " s " + (off < 0 ? "before" : "after") +
           " time + (nsamp - 1)/samprate = " + samplingNumber("%.5f", time) + " + " + std::to_string(nsamp - 1) +
           "/" + rateText + " = " + samplingNumber("%.5f", last) + ", more than one sampling interval (" +
           samplingNumber("%.7g", 1.0 / rate) +
           " s); mend samprate, nsamp or endtime, or give endtime CSS's empty value 9999999999.999 \n";
}

} // namespace ravtest

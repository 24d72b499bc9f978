/*
 * Builds artificial spectrum directories whose numbers a test can work out by hand.
 * writeSpectraDirectory loops over the Love stations, then the Rayleigh ones, writes an observed
 * and a calculated file for each, and collects one protocolBlock per station behind the header.
 * The collected text reaches the disk only at the end, and only when the options ask for it.
 */
#include "SpectraDirectory.h"

#include "TestSupport.h"

#include <cstdio>

std::string protocolHeader() { return "File: RveCalw, Implementation 'OnCalcSpe'  , Program: 'Ravlin'"; }

std::string protocolBlock(int number, const std::string &record, const std::string &station,
                          const std::string &aztost)
{
    // An empty record counts as Love. The letter also picks the component: 'l' gives LHT with
    // micomp 3, and everything else gives LHZ with micomp 1.
    const char wave = record.empty() ? 'l' : record[0];
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "\n%d Name: %s  Model_Name = ak135 Station_Name = %s Seis_Name = %s:LH%c\n"
                  "St:> %s n2n = 4096 n_i_point = 3600 Aztost = %s\n"
                  "lr = %c m_points = 18 T_MIN = 2.000000e+01 T_MAX = 1.000000e+02 \n"
                  "mnsample = 3600 mt0 = 0.000000e+00 mdt = 1.000000e+00 micomp = %d norb = 2\n",
                  number, record.c_str(), station.c_str(), station.c_str(), wave == 'l' ? 'T' : 'Z', station.c_str(),
                  aztost.c_str(), wave, wave == 'l' ? 3 : 1);
    return buf;
}

void writeSpectraDirectory(const std::string &dir, const SpectraDirectoryOptions &o)
{
    ravtest::makeDirs(dir);
    std::string protocol = protocolHeader();
    int block = 0;
    for (char wave : {'l', 'r'}) {
        const int n = wave == 'l' ? o.love : o.rayleigh;
        for (int i = 1; i <= n; ++i) {
            char name[16], station[32], az[32];
            std::snprintf(name, sizeof name, "%c%02d", wave, i);
            std::snprintf(station, sizeof station, "S%02d:%d", i, o.orbit);
            std::snprintf(az, sizeof az, "%e", o.azimuthStep * i);
            for (const char *kind : {"_obs", "_cal"}) {
                std::string text;
                for (int k = 0; k < o.points; ++k) {
                    char line[64];
                    // With the defaults, station 1 starts at w = 0.3, a period of 20.94395 s, with
                    // amplitude 2 observed and 2.2 calculated. w must stay above zero, so the
                    // default step allows at most 15 points.
                    const double w = o.firstW - o.stepW * k;
                    std::snprintf(line, sizeof line, "  %.7g  %.7g\n", 6.283185307179586 / w,
                                  (kind[1] == 'o' ? 1.0 : 1.1) * (i + k + 1));
                    text += line;
                }
                ravtest::writeFile(dir + "/" + name + kind, text);
            }
            // Block numbers start at 0 and run on from Love into Rayleigh, so with one station
            // each l01att1 is block 0 and r01att1 is block 1.
            protocol += protocolBlock(block++, std::string(name) + "att1", station, az);
        }
    }
    if (o.protocol)
        ravtest::writeFile(dir + "/protocol.txt", protocol);
}

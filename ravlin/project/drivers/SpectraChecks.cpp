// Checks of the spectra preparation's inputs before anything is deleted.
#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/record.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

std::string Wfdisc_Directory(const RavlinProjectState &state)
{
    std::string path = state.Database && state.Database->WfdiscPath() ? state.Database->WfdiscPath() : "";
    const size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (dir.empty())
        dir = "/";
    if (dir[0] != '/')
        dir = std::string(state.Working_directory) + "/" + dir;
    return dir;
}

int Check_Spectra_Records(RavlinProjectState &state, char *message)
{
    if (!state.Database || !state.Database->Sei()) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Not found Sei Record  for  All of Stations!");
        return 5;
    }
    // A record too long for the largest FFT is named before the FFT length
    // that it made.
    const long fft = std::min<long>(state.N2N_FFT, SPECTRA_MAX_FFT);
    std::vector<char> here(PATH_MAX + 1, '\0');
    if (!getcwd(here.data(), here.size())) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot get the current directory: %s",
                      std::strerror(errno));
        return 1;
    }
    const std::string dir = Wfdisc_Directory(state);
    if (chdir(dir.c_str()) != 0) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s\n(%s)",
                      dir.c_str(), std::strerror(errno));
        return 5;
    }
    SeismogramSource source;
    source.Table = state.Database->Sei();
    source.RecordList = state.RecordInList.entries();
    source.RecordCount = state.RecordInList.count();
    const StringList &description = state.Min_Max_Discretization_List;
    int rc = 0;
    for (int i = 0; rc == 0 && i < description.count(); ++i) {
        DescriptionEntry entry;
        if (!Scan_Description_Entry(description, i, entry, message)) {
            rc = 7;
            break;
        }
        if (Check_Seismogram(source, i, entry.Name.c_str(), fft, message) != 0) {
            rc = 5;
            break;
        }
        // The interval of the record whose samples become the trace: the
        // north record for a vertical or transverse name, the east record
        // for a radial one.
        int in = -1, ie = -1;
        if (Find_Seismogram_Records(source, i, entry.Name.c_str(), in, ie, message) != 0) {
            rc = 5;
            break;
        }
        const bool radial =
            !entry.Name.empty() && std::tolower(static_cast<unsigned char>(entry.Name.back())) == 'r';
        const int kept = radial && ie >= 0 ? ie : in;
        if (!Same_Sampling_Interval(*source.Table->sei[kept], state.Delta_t_in_records, entry.Name, message))
            rc = 5;
    }
    if (rc == 0 && state.N2N_FFT > SPECTRA_MAX_FFT) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: FFT length %d of the project is more than %ld",
                      state.N2N_FFT, SPECTRA_MAX_FFT);
        rc = 5;
    }
    if (chdir(here.data()) != 0 && rc == 0) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s\n(%s)",
                      here.data(), std::strerror(errno));
        rc = 1;
    }
    return rc;
}

// Steps of the spectra preparation that every build's driver takes alike.
#include <f2cio/f2cio.h>
#include <ravlin/Drivers.h>
#include <ravlin/ProjectState.h>
#include <ravlin/WriteChecks.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Largest text of the notice of a failed attenuation run.
const size_t ATTENUATION_NOTICE_SIZE = 1024;

// Notice of a failed attenuation run with the lines of "list.err"; false
// when that file cannot be opened.
bool attenuationNotice(RavlinProjectState &state)
{
    std::ifstream in("list.err");
    if (!in)
        return false;
    std::string text = "Info : Attenuation Program: \nFatal Error:\nModel PREM\n ";
    std::string line;
    while (text.size() < ATTENUATION_NOTICE_SIZE && std::getline(in, line))
        text += line + "\n";
    if (text.size() > ATTENUATION_NOTICE_SIZE)
        text.resize(ATTENUATION_NOTICE_SIZE);
    state.Show_Notice(text.c_str());
    return true;
}

} // namespace

bool Enter_Spectra_Directory(const std::string &dir, char *message)
{
    if (chdir(dir.c_str()) == 0)
        return true;
    std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s", dir.c_str());
    return false;
}

int Spectrum_Run_Status(int ierr, const std::string &record, char *message)
{
    std::string writeFailure;
    if (f2cio::takeWriteFailure(writeFailure)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Ravlin Fortran: %s", writeFailure.c_str());
        return 11;
    }
    if (ierr == 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Ravlin Fortran: Amplitude of respons for %s is 0!",
                      record.c_str());
        return 11;
    }
    if (ierr != 0) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Ravlin Fortran: Spectrum of %s not written (error %d)",
                      record.c_str(), ierr);
        return 11;
    }
    return 0;
}

int Attenuation_Run_Status(RavlinProjectState &state, int status, char *message)
{
    std::string writeFailure;
    if (f2cio::takeWriteFailure(writeFailure)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Attenuation Program: %s", writeFailure.c_str());
        return 26;
    }
    if (status == 0)
        return 0;
    // The run goes on; the spectra of this pair are not rescaled.
    if (!attenuationNotice(state)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Info : Attenuation Program: \nFatal Error:\nCannot open file 'list.err'\n");
        state.Show_Notice(message);
        return 10;
    }
    return -1;
}

int Finish_Spectra_Preparation(RavlinProjectState &state, const std::string &kelvo, std::FILE *protocol,
                               const std::string &protocolPath, const std::function<int(char *)> &prepareTorvix,
                               char *message)
{
    Remove_Spectra_Files(kelvo, "att1");
    char torvixMessage[DRIVER_MESSAGE_SIZE];
    if (prepareTorvix(torvixMessage) != 0) {
        std::fclose(protocol);
        std::fprintf(stderr, "%s\n", torvixMessage);
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Prepare_Torvix Modul Stop!.See console.  ");
        return 11;
    }

    if (state.Enable_Phase_Velocity_Model_correction == 1 || state.Phase_Velocity_Minimum_Period > 0.0f) {
        const int rc = Phase_Velocity_Correction(protocol, List_Mod_Phvel, state.Phase_Velocity_Minimum_Period,
                                                 std::string(state.Working_directory) + "/PHVEL", message);
        if (rc != 0) {
            std::fclose(protocol);
            return rc;
        }
    }

    std::string protocolError;
    if (!Close_Written(protocol, protocolPath, protocolError)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "OnCalcSpe()\n%s", protocolError.c_str());
        return 1;
    }
    if (!Enter_Spectra_Directory(state.Working_directory, message))
        return 1;
    return 0;
}

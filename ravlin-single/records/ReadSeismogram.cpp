// Reading one project record's samples: the single-orbit form, which
// swaps the bytes of untyped samples only when ZEL_ARCHITECTURE_ contains
// "linuxelf" and hands rotated traces on with their sign as computed.
#include <ravlin/CalcOrbit.h>

namespace {

const SeismogramPolicy SINGLE_ORBIT{"linuxelf", false};

} // namespace

int Read_Seismogram(SeismogramSource &source, int &indexOut, int listPosition, const char *recordName,
                    char *message)
{
    return Read_Seismogram_With(source, SINGLE_ORBIT, indexOut, listPosition, recordName, message);
}

int Read_Seismogram(RavlinProjectState &state, int &indexOut, int listPosition, const char *recordName,
                    char *message)
{
    return Read_Seismogram_With(state, SINGLE_ORBIT, indexOut, listPosition, recordName, message);
}

int Read_Stored_Samples(SeismogramSource &source, int listPosition, const char *recordName, int &in, int &ie,
                        char *message)
{
    return Read_Stored_Samples_With(source, SINGLE_ORBIT, listPosition, recordName, in, ie, message);
}

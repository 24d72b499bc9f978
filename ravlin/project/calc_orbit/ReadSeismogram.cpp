// Reading one project record's samples: the main program's form, which
// swaps the bytes of untyped samples when ZEL_ARCHITECTURE_ contains
// "linux" and negates the rotated trace of an even orbit.
#include <ravlin/CalcOrbit.h>

namespace {

const SeismogramPolicy MULTI_ORBIT{"linux", true};

} // namespace

int Read_Seismogram(SeismogramSource &source, int &indexOut, int listPosition, const char *recordName,
                    char *message)
{
    return Read_Seismogram_With(source, MULTI_ORBIT, indexOut, listPosition, recordName, message);
}

int Read_Seismogram(RavlinProjectState &state, int &indexOut, int listPosition, const char *recordName,
                    char *message)
{
    return Read_Seismogram_With(state, MULTI_ORBIT, indexOut, listPosition, recordName, message);
}

int Read_Stored_Samples(SeismogramSource &source, int listPosition, const char *recordName, int &in, int &ie,
                        char *message)
{
    return Read_Stored_Samples_With(source, MULTI_ORBIT, listPosition, recordName, in, ie, message);
}

// Filling the record table: the single-orbit form, which takes no orbit
// from the dfile and rewrites only the band letters b and m (a long-period
// channel lhz is looked up in the sensor table as lhz).
#include <ravlin/record.h>

int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message)
{
    static const RecordFillPolicy policy{false, "bm"};
    return Fill_Db2Sei_With(ps, wfdisc, root, origin, policy, message);
}

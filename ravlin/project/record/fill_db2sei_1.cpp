// Filling the record table: the main program's form, which takes each
// record's orbit from its dfile and rewrites the band letters b, m and l.
#include <ravlin/record.h>

int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message)
{
    static const RecordFillPolicy policy{true, "bml"};
    return Fill_Db2Sei_With(ps, wfdisc, root, origin, policy, message);
}

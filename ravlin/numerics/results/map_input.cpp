/*
 * Stores the grid search's record in a list-directed file and loads it back. Both directions run
 * through one item list, transfer, so the order and the lengths of the items cannot differ between
 * writer and reader. The two functions around it open the file, run the statement and close the
 * unit, and hand back the first failure as an iostat.
 */
#include "map_input.h"

#include <type_traits>

using f2cio::array;
using f2cio::integer;

namespace {

template <class Stmt, class Rec> void transfer(Stmt &st, Rec &r)
{
    const integer n = MapInputRecord::kNodes;
    const integer signs = n * MapInputRecord::kSigns;
    const integer vars = n * MapInputRecord::kVariants;
    // The discarded branch is not instantiated, so each statement type needs just its own stream
    // operator.
    auto io = [&st](auto a) {
        if constexpr (std::is_same_v<Stmt, f2cio::WriteList>)
            st << a;
        else
            st >> a;
    };
    io(array(r.epsamp, signs));
    io(array(r.epsph, vars));
    io(array(r.epsp, vars));
    io(array(r.am0, signs));
    io(array(r.am0_p, vars));
    io(array(r.am0_ph, vars));
    io(array(r.au1z, n));
    io(array(r.au1x, n));
    io(array(r.au1y, n));
    io(array(r.au2z, n));
    io(array(r.au2x, n));
    io(array(r.au2y, n));
    io(array(&r.angmin, 1));
    io(array(&r.nph, 1));
    io(array(&r.npsg, 1));
    io(array(&r.ang_min, 1));
}

} // namespace

integer writeMapInput(const MapInputRecord &rec, integer unit, const std::string &file)
{
    integer ios = f2cio::open(unit, file, f2cio::Status::Replace);
    if (ios != 0)
        return ios;
    {
        f2cio::WriteList st(unit);
        transfer(st, rec);
        ios = st.finish();
    }
    // A failed close is reported only when the record itself went out without error, so the
    // earlier code wins.
    const integer cl = f2cio::close(unit);
    return ios != 0 ? ios : cl;
}

integer readMapInput(MapInputRecord &rec, integer unit, const std::string &file)
{
    integer ios = f2cio::open(unit, file, f2cio::Status::Old);
    if (ios != 0)
        return ios;
    {
        f2cio::ReadList st(unit);
        transfer(st, rec);
        ios = st.finish();
    }
    f2cio::close(unit);
    return ios;
}

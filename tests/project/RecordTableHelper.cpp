/*
 * Fills a database handle's record table row by row from short test descriptions, so that list
 * tests need no table on disk. Both overloads end in the vector version.
 */
#include "RecordTableHelper.h"

#include <cstring>
#include <vector>

std::unique_ptr<CDbeSeis> MakeRecordTable(const std::string &wfdisc,
                                          std::initializer_list<TestRecord> records)
{
    // The explicit vector picks the other overload; passing records on as it is would call this
    // function again without end.
    return MakeRecordTable(wfdisc, std::vector<TestRecord>(records));
}

std::unique_ptr<CDbeSeis> MakeRecordTable(const std::string &wfdisc, const std::vector<TestRecord> &records)
{
    std::unique_ptr<CDbeSeis> db(new CDbeSeis(wfdisc.c_str(), "root.site", "cat.origin"));
    set_sei *table = db->Sei();
    table->nsei = static_cast<int>(records.size());
    table->sei = new SeiRecord *[records.size()];
    table->max_nsamp = 0;
    int i = 0;
    for (const TestRecord &t : records) {
        SeiRecord *r = new SeiRecord();
        // Fields the test row does not describe stay zero.
        std::memset(r, 0, sizeof *r);
        SeiCopyText(r->sta, sizeof r->sta, t.sta.c_str());
        SeiCopyText(r->orbit, sizeof r->orbit, t.orbit.c_str());
        SeiCopyText(r->chan, sizeof r->chan, t.chan.c_str());
        SeiCopyText(r->chan_saved, sizeof r->chan_saved, t.chan.c_str());
        // The component is the channel's last letter, Z for "BHZ".
        r->comp[0] = t.chan.empty() ? '\0' : t.chan.back();
        SeiCopyText(r->suffix, sizeof r->suffix, t.suffix.c_str());
        std::string dfile = t.dfile.empty() ? t.sta + "." + t.orbit + ".x." + t.suffix : t.dfile;
        SeiCopyText(r->dfile, sizeof r->dfile, dfile.c_str());
        r->lddate = t.lddate;
        r->nsamp = r->nsample = t.nsamp;
        // The table's maximum has to follow the longest row.
        if (t.nsamp > table->max_nsamp)
            table->max_nsamp = t.nsamp;
        table->sei[i++] = r;
    }
    return db;
}

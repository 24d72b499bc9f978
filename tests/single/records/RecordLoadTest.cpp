// Loading the record table in the single-orbit build: no orbit from the
// dfile, band letters b and m only for the sensor look-up.
#include "SamplingEdits.h"
#include "SingleFixture.h"
#include "TestSupport.h"

#include <ravlin/record.h>
#include <ravlin_db/dbl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Fill_Db2Sei_1 over the database in dir, with a record table of nsei
// fresh records.
int fillDirectly(const std::string &dir, set_sei &table, char *message)
{
    table.nsei = static_cast<int>(singlefixture::tables().wfdisc.size());
    table.max_nsamp = 0;
    table.sei = new SeiRecord *[static_cast<size_t>(table.nsei)];
    for (int i = 0; i < table.nsei; ++i)
        table.sei[i] = new SeiRecord();
    return Fill_Db2Sei_1(&table, db30_create((dir + "/quake").c_str()), db30_create((dir + "/root").c_str()),
                         db30_create((dir + "/cat").c_str()), message);
}

} // namespace

TEST(SingleRecordLoad, RecordsAreNamedWithoutOrbit)
{
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    CDbeSeis db(singlefixture::wfdisc(tmp.path()).c_str(), singlefixture::root(tmp.path()).c_str(),
                singlefixture::origin(tmp.path()).c_str());
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    ASSERT_EQ(db.OpenDBase(message), 0) << message;
    err.stop();

    const set_sei *ps = db.Sei();
    ASSERT_EQ(ps->nsei, 8);
    const char *const names[] = {"KIVA:lhz", "KIV:lhz", "KIV:lhe", "KIV:lhn",
                                 "KIV:bhz",  "KIV:bhe", "KIV:bhn", "ABC:bhz"};
    for (int i = 0; i < ps->nsei; ++i) {
        const SeiRecord &r = *ps->sei[i];
        EXPECT_EQ(RecordName(r), names[i]) << i;
        EXPECT_STREQ(r.orbit, "") << i;
    }
    // The three-dot dfile that means orbit 2 to the main program.
    EXPECT_STREQ(ps->sei[1]->dfile, "kiv.2.lhz.w");
    // Looked up as lhz (sensor lhz) and as Bhz; both keep the channel as read.
    EXPECT_STREQ(ps->sei[1]->chan_mapped, "lhz");
    EXPECT_STREQ(ps->sei[4]->chan_mapped, "Bhz");
    EXPECT_STREQ(ps->sei[1]->chan, "lhz");
    EXPECT_STREQ(ps->sei[4]->chan, "bhz");
    EXPECT_STREQ(ps->sei[6]->suffix, "r");
}

TEST(SingleRecordLoad, LongPeriodChannelIsNotLookedUpWithCapitalL)
{
    // The sensor table knows KIV's long-period vertical only as Lhz: the
    // single-orbit form looks for lhz and stops with code 4.
    ravtest::TempDir tmp;
    recordfixture::Tables t = singlefixture::tables();
    t.wfdisc = {t.wfdisc[1]};
    t.sensor = {t.sensor[1]};
    t.sensor[0]["chan"] = "Lhz";
    recordfixture::write(tmp.path(), t);

    set_sei table{};
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    table.nsei = 1;
    table.sei = new SeiRecord *[1];
    table.sei[0] = new SeiRecord();
    const int rc = Fill_Db2Sei_1(&table, db30_create((tmp.path() + "/quake").c_str()),
                                 db30_create((tmp.path() + "/root").c_str()),
                                 db30_create((tmp.path() + "/cat").c_str()), message);
    const std::string stderrText = err.stop();
    EXPECT_EQ(rc, 4);
    char want[SEI_MESSAGE_SIZE];
    std::snprintf(want, sizeof want, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", "KIV", "lhz",
                  1195539430.25);
    EXPECT_STREQ(message, want);
    EXPECT_NE(stderrText.find(want), std::string::npos);
    FreeSeiTable(&table);
}

TEST(SingleRecordLoad, SharedFillingUnderBothSettings)
{
    // The core with the main program's settings on the same database takes
    // orbit 2 from kiv.2.lhz.w and looks lhz up as Lhz, which the sensor
    // table lacks (code 4); with the single-orbit settings it succeeds.
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;

    set_sei single{};
    EXPECT_EQ(fillDirectly(tmp.path(), single, message), 0) << message;
    FreeSeiTable(&single);

    set_sei multi{};
    multi.nsei = 8;
    multi.sei = new SeiRecord *[8];
    for (int i = 0; i < 8; ++i)
        multi.sei[i] = new SeiRecord();
    const RecordFillPolicy mainProgram{true, "bml"};
    const int rc = Fill_Db2Sei_With(&multi, db30_create((tmp.path() + "/quake").c_str()),
                                    db30_create((tmp.path() + "/root").c_str()),
                                    db30_create((tmp.path() + "/cat").c_str()), mainProgram, message);
    err.stop();
    EXPECT_EQ(rc, 4);
    EXPECT_NE(std::string(message).find("sta(KIVA),chan(Lhz)"), std::string::npos) << message;
    FreeSeiTable(&multi);

    // With a sensor row Lhz the main program's settings load the record,
    // with orbit 2 from kiv.2.lhz.w.
    recordfixture::Tables t = singlefixture::tables();
    t.wfdisc = {t.wfdisc[1]};
    t.sensor = {t.sensor[1]};
    t.sensor[0]["chan"] = "Lhz";
    ravtest::TempDir other;
    recordfixture::write(other.path(), t);
    set_sei orbit{};
    orbit.nsei = 1;
    orbit.sei = new SeiRecord *[1];
    orbit.sei[0] = new SeiRecord();
    ravtest::StderrCapture err2;
    EXPECT_EQ(Fill_Db2Sei_With(&orbit, db30_create((other.path() + "/quake").c_str()),
                               db30_create((other.path() + "/root").c_str()),
                               db30_create((other.path() + "/cat").c_str()), mainProgram, message),
              0)
        << message;
    err2.stop();
    EXPECT_STREQ(orbit.sei[0]->orbit, "2");
    EXPECT_EQ(Record_Key(*orbit.sei[0], true), "KIV:2:lhz");
    FreeSeiTable(&orbit);
}

TEST(SingleRecordLoad, DfileOrbitsTheMainProgramRefusesLoadWithoutOrbit)
{
    // The single-orbit build takes no orbit from the dfile, so a name whose
    // orbit part the main program refuses (0, 00, 1a) loads as any other;
    // the main program's settings on the same row refuse it.
    const RecordFillPolicy mainProgram{true, "bml"};
    for (const char *dfile : {"kiv.0.lhz.w", "kiv.00.lhz.w", "kiv.1a.lhz.w"}) {
        SCOPED_TRACE(dfile);
        recordfixture::Tables t = singlefixture::tables();
        t.wfdisc = {t.wfdisc[1]};
        t.sensor = {t.sensor[1]};
        t.wfdisc[0]["dfile"] = dfile;
        ravtest::TempDir tmp;
        recordfixture::write(tmp.path(), t);
        for (bool single : {true, false}) {
            set_sei table{};
            table.nsei = 1;
            table.sei = new SeiRecord *[1];
            table.sei[0] = new SeiRecord();
            char message[SEI_MESSAGE_SIZE] = "";
            ravtest::StderrCapture err;
            Dbptr *wf = db30_create((tmp.path() + "/quake").c_str());
            Dbptr *root = db30_create((tmp.path() + "/root").c_str());
            Dbptr *ori = db30_create((tmp.path() + "/cat").c_str());
            const int rc = single ? Fill_Db2Sei_1(&table, wf, root, ori, message)
                                  : Fill_Db2Sei_With(&table, wf, root, ori, mainProgram, message);
            err.stop();
            if (single) {
                EXPECT_EQ(rc, 0) << message;
                EXPECT_STREQ(table.sei[0]->orbit, "");
                EXPECT_EQ(RecordName(*table.sei[0]), "KIV:lhz");
            } else {
                EXPECT_EQ(rc, 8);
                EXPECT_NE(std::string(message).find("is not an orbit number"), std::string::npos) << message;
            }
            FreeSeiTable(&table);
        }
    }
}

// The single-orbit build loads its records through the main program's
// filling: each edit of the sampling fields of KIV's lhz row (line 2)
// that contradicts endtime = time + (nsamp - 1)/samprate is refused naming
// the table file, the line and the values; its neighbours load.
TEST(SingleRecordLoad, WfdiscRowWhoseEndtimeContradictsItsSampling)
{
    for (const ravtest::SamplingEdit &e : ravtest::samplingEdits()) {
        SCOPED_TRACE(e.what);
        ravtest::TempDir tmp;
        recordfixture::Tables t = singlefixture::tables();
        recordfixture::Row &row = t.wfdisc.at(1);
        const ravtest::SamplingFields fields = ravtest::editSampling(row, e);
        recordfixture::write(tmp.path(), t);
        CDbeSeis db(singlefixture::wfdisc(tmp.path()).c_str(), singlefixture::root(tmp.path()).c_str(),
                    singlefixture::origin(tmp.path()).c_str());
        char message[SEI_MESSAGE_SIZE] = "";
        ravtest::StderrCapture err;
        const int rc = db.OpenDBase(message);
        err.stop();
        if (e.refused) {
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(message, ravtest::endtimeRefusal(tmp.path() + "/quake.wfdisc line 2", "KIV:lhz", fields));
        } else {
            EXPECT_EQ(rc, 0) << message;
        }
    }
}

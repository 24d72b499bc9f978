// The launchers of the outside station-map and database-view scripts: each
// writes its command line into a small csh script in the current directory
// and runs it; the line ends with '&', so the script's program runs on in
// the background.
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/record.h>

#include <shell/shell.h>

#include <cstdio>
#include <string>

namespace {

const char kMapScript[] = "@ZelTemporarySysMap.sh";
const char kDbeScript[] = "@ZelTemporarySysDb.sh";

// The text up to its last '.' (the whole text when it has none).
std::string CutExtension(const std::string &path)
{
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// The values as words of a csh line, each followed by a blank; false when
// one holds a line break (reported on stderr).
bool QuoteWords(std::initializer_list<std::string> values, std::string *words[])
{
    int k = 0;
    for (const std::string &v : values) {
        std::string quoted;
        if (!shell::cshQuoteIfNeeded(v, quoted)) {
            std::fprintf(stderr, "Error: the path '%s' holds a line break\n", v.c_str());
            return false;
        }
        *words[k++] = quoted;
    }
    return true;
}

} // namespace

void RavlinCmdWindow::RunScript(const char *script, const std::string &line)
{
    if (!shell::writeCshScript(script, line)) {
        std::fprintf(stderr, "\tFatal Error (WriteScript for DBMAP):  ");
        return;
    }
    shell::runShell(std::string("chmod +x ") + script);
    shell::runShell(std::string("csh ") + script);
}

void RavlinCmdWindow::DrawMap(char *wfdisc)
{
    const set_sei *records = Database ? Database->Sei() : nullptr;
    if (!records || records->nsei < 1 || !records->sei || !records->sei[0]) {
        std::fprintf(stderr, "Error: no records in the database\n");
        return;
    }
    const std::string path = wfdisc ? wfdisc : "";
    std::string qWfdisc, qSite, qOrigin;
    std::string *words[] = {&qWfdisc, &qSite, &qOrigin};
    if (!QuoteWords({path, CutExtension(Database->RootPath()) + ".site", Database->OriginPath()}, words))
        return;
    char tail[160];
    std::snprintf(tail, sizeof tail, path.compare(0, 1, "@") == 0 ? " %f %f 180 DbMapInProjSta &"
                                                                 : " %f %f 180  DbMapAllSta &",
                  records->sei[0]->ev_lat, records->sei[0]->ev_lon);
    const std::string line = "ZelMapScript " + qWfdisc + " " + qSite + " " + qOrigin + " " + tail;
    RunScript(kMapScript, line);
}

void RavlinCmdWindow::DbeView(char *wfdisc)
{
    if (!Database) {
        std::fprintf(stderr, "Error: no records in the database\n");
        return;
    }
    std::string qWfdisc, qRoot, qOrigin;
    std::string *words[] = {&qWfdisc, &qRoot, &qOrigin};
    if (!QuoteWords({CutExtension(wfdisc ? wfdisc : ""), CutExtension(Database->RootPath()),
                     CutExtension(Database->OriginPath())},
                    words))
        return;
    const std::string line = "ZelDbeScript " + qWfdisc + "  " + qRoot + " " + qOrigin + " &";
    std::fprintf(stderr, "exec:> %s\n", line.c_str());
    RunScript(kDbeScript, line);
}

// The wfdisc subset of the mapped stations and the map script launch.
#include <zelorigin/Session.h>

#include "Message.h"

#include <ravlin/RegularFiles.h>
#include <ravlin/TextLines.h>
#include <ravlin/util.h>
#include <shell/shell.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace zel {

namespace {

// Both names are relative, so the files land in the current directory, which MapRequest sets
// beforehand.
const char *const kSubset = "@ZelTemporary.wfdisc";
const char *const kScript = "@ZelTemporarySystem.sh";

bool marked(const char *line)
{
    std::size_t n = std::strlen(line);
    return n > 0 && line[n - 1] == 'x';
}

// The site table of the root database: the root name with everything from
// the last '.' of its last component replaced by ".site".
std::string siteTable(const std::string &root)
{
    // "/db/my.root" gives "/db/my.site". In "/a/b.c/root" the last dot belongs to a directory, so
    // the suffix is appended: "/a/b.c/root.site".
    const std::size_t slash = root.rfind('/');
    const std::size_t dot = root.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return root.substr(0, dot) + ".site";
    return root + ".site";
}

} // namespace

// Writes the table lines of the wanted stations to the subset file. On success it returns message
// itself, now holding the file name; on failure it returns null and message holds the error. The
// project must be loaded, as handle_ is used without a test.
const char *Session::GetProjectWfdisc(int mode, char *message)
{
    const char *table = handle_->wfdisc();
    // The database's own table: a FIFO or a device in its place is refused,
    // not waited on or read without end.
    std::string kind;
    std::FILE *in = Open_Regular_File(table, kind);
    if (!in) {
        SetMessage(message, "Error: Cannot Open Wfdisc file %s%s", table, Kind_Line(kind).c_str());
        return nullptr;
    }
    std::FILE *out = std::fopen(kSubset, "w");
    if (!out) {
        std::fclose(in);
        SetMessage(message, "Error: Cannot Open Wfdisc file %s", kSubset);
        return nullptr;
    }
    // Whole lines, so a long line cannot shift the line-record pairing.
    std::vector<std::string> lines;
    const bool read = ReadTextLines(in, lines);
    std::fclose(in);
    const set_sei *s = handle_->set();
    // Line k of the table belongs to record k of the set, so fewer lines than records would make
    // the index below run past the end. Extra lines are allowed.
    if (!read || static_cast<int>(lines.size()) < s->nsei) {
        std::fclose(out);
        SetMessage(message, "NULL pointer find in '%s' raw = %d\n", table,
                   read ? static_cast<int>(lines.size()) : 0);
        return nullptr;
    }

    std::vector<std::string> mapped;
    // Mode 0 maps the selected stations without an 'x' mark. Any other mode maps the base and
    // members of the group being shown, or nothing when none is shown.
    if (mode == 0) {
        for (int i = 0; i < selected_.count(); ++i)
            if (!marked(selected_.line(i)))
                mapped.emplace_back(selected_.line(i));
    } else if (shown_ >= 0 && shown_ < static_cast<int>(groups_.size())) {
        mapped.push_back(groups_[shown_]->base);
        for (char *m : groups_[shown_]->members)
            mapped.emplace_back(m);
    }

    std::string subset;
    for (const std::string &line : mapped) {
        // The station code is the text before the first space, compared in lower case. When
        // several records have the same code, the first one supplies the line.
        std::string code = StrToLowerCopy(line.substr(0, line.find(' ')));
        int k = 0;
        while (k < s->nsei && StrToLowerCopy(s->sei[k]->sta) != code)
            ++k;
        if (k == s->nsei) {
            std::fclose(out);
            SetMessage(message, "Error: Not found Record in Wfdisc for Station %s!", code.c_str());
            return nullptr;
        }
        subset += lines[static_cast<std::size_t>(k)] + "\n";
    }
    const bool written = std::fputs(subset.c_str(), out) >= 0;
    // fclose stands first in the test so that the file is closed even when the write failed. It
    // also reports errors that appear only when buffered text is flushed.
    if (std::fclose(out) != 0 || !written) {
        SetMessage(message, "Error: Cannot Open Wfdisc file %s", kSubset);
        return nullptr;
    }
    SetMessage(message, "%s", kSubset);
    return message;
}

int Session::DrawMap(const char *wfdiscSubset, char *message)
{
    const std::string values[] = {wfdiscSubset, siteTable(handle_->root()), handle_->origin()};
    std::string command = "ZelMapScript";
    for (const std::string &v : values) {
        std::string quoted;
        // Each path becomes one csh word. A line break can't be carried that way, so such a path
        // ends the request before a script is written.
        if (!shell::cshQuoteIfNeeded(v, quoted)) {
            SetMessage(message, "Error: Cannot draw the map: the path '%s' holds a line break.", v.c_str());
            return 1;
        }
        command += " " + quoted;
    }
    const OriRecord *o = handle_->set()->ori[mainShock_];
    // The trailing '&' puts the map program in the background, so csh returns without waiting for
    // the map to be closed.
    char tail[128];
    std::snprintf(tail, sizeof tail, " %f %f 180 EventStaMap &", o->lat, o->lon);
    command += tail;

    std::fprintf(stderr, "exec:> <%s> \n", command.c_str());
    if (!shell::writeCshScript(kScript, command)) {
        std::fprintf(stderr, "\tFatal Error (WriteScript for DBMAP):  ");
        message[0] = '\0'; // reported on standard error only
        return 1;
    }
    std::string error;
    shell::runProgram({"chmod", "+x", kScript}, &error);
    const int rc = shell::runProgram({"csh", kScript}, &error);
    // By shell convention 127 means the command was not found. Only this and a negative result
    // count as failure; other exit codes are taken as a launched script.
    if (rc == 127 || rc < 0) {
        SetMessage(message, "Error: Cannot run csh for the map script %s", kScript);
        return 1;
    }
    return 0;
}

std::string Session::MapRequest(int mode)
{
    // A directory that cannot be entered leaves the map in the current one.
    (void)!chdir(workDir_.c_str());
    // Tested before any file is written, so a group request without a group list leaves the
    // earlier subset file alone.
    if (mode != 0 && groupLines_.count() == 0)
        return "Station Group List is empty!";
    char message[ZEL_MESSAGE_SIZE] = "";
    const char *name = GetProjectWfdisc(mode, message);
    if (!name)
        return message;
    // name points into message, which DrawMap may overwrite, so the file name is copied first.
    const std::string subset = name;
    if (DrawMap(subset.c_str(), message) != 0)
        return message;
    return std::string();
}

} // namespace zel

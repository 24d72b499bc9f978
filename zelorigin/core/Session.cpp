// Event, station and selected lines, marks and the row-choice rules.
#include <zelorigin/Session.h>

#include "Message.h"

#include <ravlin/geometry.h>
#include <ravlin/util.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zel {

namespace {

constexpr float kToRadians = 0.017453292f;
constexpr float kToDegrees = 57.295776f;

// The station name of a line followed by its blank ("KIEV "), so that a
// name is never taken for the beginning of a longer one.
std::string nameWithBlank(const char *line)
{
    const char *blank = std::strchr(line, ' ');
    return blank ? std::string(line, static_cast<std::size_t>(blank - line) + 1) : std::string(line) + " ";
}

// The last character is enough to tell, because Get_StaList ends its lines in a number.
bool marked(const char *line)
{
    std::size_t n = std::strlen(line);
    return n > 0 && line[n - 1] == 'x';
}

// A selected line without its trailing " x".
std::string unmarked(const char *line)
{
    std::string s(line);
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, " x") == 0)
        s.erase(s.size() - 2);
    return s;
}

bool beginsWith(const char *text, const std::string &prefix)
{
    return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

} // namespace

// Takes degrees, station first and event second. azidmod_ works in radians and fills its last five
// arguments. The azimuth returned is baz, not az; distkm is dropped and shift is passed on without
// conversion.
StationGeometry AzidmodGeometry(float slat, float slon, float elat, float elon)
{
    float sla = slat * kToRadians, slo = slon * kToRadians;
    float ela = elat * kToRadians, elo = elon * kToRadians;
    float dist = 0.0f, distkm = 0.0f, az = 0.0f, baz = 0.0f, shift = 0.0f;
    azidmod_(sla, slo, ela, elo, dist, distkm, az, baz, shift);
    return {baz * kToDegrees, dist * kToDegrees, shift};
}

// An empty geometry or clock function is replaced by the default one, so later calls need no test.
Session::Session(GeometryFn geometry, Clock clock)
    : geometry_(geometry ? std::move(geometry) : GeometryFn(AzidmodGeometry)),
      clock_(clock ? std::move(clock) : Clock(SteadyNow))
{
}

Session::~Session()
{
    freeGroups();
}

void Session::freeGroups()
{
    groups_.clear();
    // Both are indexes into groups_ and mean nothing once it is empty.
    current_ = shown_ = -1;
}

// Needs an opened handle and a main shock within the origin table; neither is checked here.
StationGeometry Session::geometryOf(float slat, float slon) const
{
    const OriRecord *o = handle_->set()->ori[mainShock_];
    return geometry_(slat, slon, o->lat, o->lon);
}

void Session::Get_EventList()
{
    events_.clear();
    const set_sei *s = handle_->set();
    const double mainTime = s->ori[mainShock_]->time;
    for (int i = 0; i < s->nori; ++i) {
        const OriRecord *o = s->ori[i];
        char line[ZEL_EVENT_WIDTH];
        int n = std::snprintf(line, sizeof line,
                              "% 3d: %2.2d/%2.2d/%2.2d(%3.3d)  %2.2d:%2.2d:%6.3f % 7.3f % 8.3f %4.0f %4.2f %4.2f",
                              i + 1, o->month, o->day, o->year - 1900, o->doy, o->hour, o->minute, o->second, o->lat,
                              o->lon, o->depth, o->mb, o->ms);
        // snprintf returns the length the text needed, so this test tells that it fitted and that
        // room for the ending may remain. A line that was cut is kept without an ending.
        if (n > 0 && static_cast<std::size_t>(n) < sizeof line) {
            // The ending is the time relative to the main shock, rounded to a whole number: 190.4
            // against a main time of 100.0 gives 90, and an earlier event gives a negative number.
            if (i == mainShock_)
                std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " Main   0");
            else
                std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " % 8.0lf ", o->time - mainTime);
        }
        events_.append(line);
    }
}

void Session::Get_StaList()
{
    // Groups point at the station lines: they go first.
    freeGroups();
    groupLines_.clear();
    stations_.clear();
    const set_sei *s = handle_->set();
    // Distinct codes in order of first appearance, exact case.
    std::vector<int> first;
    std::size_t longest = 0;
    for (int k = 0; k < s->nsei; ++k) {
        // The neighbour test is a shortcut for runs of one station; the search through first
        // catches the rest. Codes A, A, B, A give first = {0, 2}: row 1 falls to the shortcut, row
        // 3 to the search.
        if (k > 0 && std::strcmp(s->sei[k]->sta, s->sei[k - 1]->sta) == 0)
            continue;
        bool known = false;
        for (int j : first)
            known = known || std::strcmp(s->sei[j]->sta, s->sei[k]->sta) == 0;
        if (known)
            continue;
        first.push_back(k);
        // Codes are padded to the longest one so that the number columns line up.
        longest = std::max(longest, std::strlen(s->sei[k]->sta));
    }
    for (std::size_t n = 0; n < first.size(); ++n) {
        const SeiRecord *r = s->sei[first[n]];
        char code[16];
        std::snprintf(code, sizeof code, "%-*s", static_cast<int>(longest), r->sta);
        // A station's coordinates come from its first record; those of its later records are not
        // looked at.
        StationGeometry g = geometryOf(r->st_lat, r->st_lon);
        if (std::fabs(g.shift) > 0.001f)
            std::fprintf(stderr,
                         n == 0 ? "Info: ZelEcmdw: distance calculation: \n % 6.2f latitude is reduced by  % 6.2f "
                                  "degree for station %s\n"
                                : "Info:  ZelEcmdw: distance calculation: \n % 6.2f latitude is reduced by  % 6.2f "
                                  "degree for station %s\n",
                         r->st_lat * kToRadians, g.shift, code);
        char line[ZEL_LINE_WIDTH];
        std::snprintf(line, sizeof line, "%s % 7.3f % 8.3f % 7.2f  % 7.2f", code, r->st_lat, r->st_lon, g.azimuth,
                      g.distance);
        StrToUpper(line);
        stations_.append(line);
    }
    std::fprintf(stderr, "%d Records in %s and %d stations \n", s->nsei, handle_->wfdisc(),
                 static_cast<int>(first.size()));
    // Sorting breaks the link between row and record number, so later lookups go by station name.
    stations_.sort();
}

// A new project starts with each station selected, and with the same lines as its saved list.
// Get_StaList must have run before.
void Session::Get_NewSelStaLists()
{
    selected_.clear();
    saved_.clear();
    for (int i = 0; i < stations_.count(); ++i) {
        selected_.append(stations_.line(i));
        saved_.append(stations_.line(i));
    }
}

// An empty or null input leaves the present selection alone. The copy is made aside, so lines may
// come from selected_ itself.
void Session::Set_SelStaList(char **lines, int count)
{
    if (count < 1 || !lines)
        return;
    TextList copy;
    for (int i = 0; i < count; ++i)
        copy.append(lines[i]);
    if (count >= 2)
        copy.sort();
    selected_ = std::move(copy);
}

void Session::Save_SelStaList()
{
    saved_.clear();
    for (int i = 0; i < selected_.count(); ++i)
        saved_.append(selected_.line(i));
}

// The tracker belongs to the calling list, while the start time and interval are shared by the
// callers.
int Session::filterDblClick(int row, int &tracker)
{
    return Filter_DoubleClick(row, tracker, clickStart_, clock_(), doubleClickInterval_);
}

// Shows the group a station belongs to. A station that is itself a selected base is looked up
// first; otherwise the members of the groups are searched, and the row of the group's base is
// highlighted too. The group lines are cleared first, so an invalid row leaves them empty.
Highlights Session::StationRowChosen(int row)
{
    Highlights h;
    groupLines_.clear();
    if (row < 0 || row >= stations_.count())
        return h;
    h.stationRow = row;
    const std::string name = nameWithBlank(stations_.line(row));
    const int k = selected_.findPrefix(name.c_str());
    if (k >= 0) {
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (beginsWith(groups_[g]->base.c_str(), name)) {
                current_ = shown_ = static_cast<int>(g);
                Set_GroupList(groups_[g]->members.data(), groups_[g]->count);
                break;
            }
        }
        h.selectedRow = k;
        return h;
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        for (char *member : groups_[g]->members) {
            if (!beginsWith(member, name))
                continue;
            current_ = shown_ = static_cast<int>(g);
            Set_GroupList(groups_[g]->members.data(), groups_[g]->count);
            for (int i = 0; i < selected_.count(); ++i) {
                // Selected lines may carry a mark that the group's base lacks, so it is cut off
                // for the comparison.
                if (beginsWith(unmarked(selected_.line(i)).c_str(), groups_[g]->base)) {
                    h.selectedRow = i;
                    break;
                }
            }
            // This search must follow Set_GroupList, as the group lines were cleared on entry.
            h.groupRow = groupLines_.findPrefix(name.c_str());
            return h;
        }
    }
    return h;
}

// True when the double-click filter returns 0. A negative row returns false and leaves the
// trackers alone.
bool Session::EventRowChosen(int row, Highlights *highlights)
{
    if (highlights)
        *highlights = Highlights();
    if (row < 0)
        return false;
    if (highlights)
        highlights->eventRow = row;
    // A click in the event list makes the other two lists forget their last row.
    tracker2_ = tracker3_ = -1;
    return filterDblClick(row, eventTracker_) == 0;
}

// The counterpart of StationRowChosen for the selected list. It compares group bases only and does
// not search the members. If no base matches, the group lines stay empty and current_ keeps its
// value.
Highlights Session::SelectedRowChosen(int row)
{
    Highlights h;
    groupLines_.clear();
    if (row < 0 || row >= selected_.count())
        return h;
    h.selectedRow = row;
    const std::string name = nameWithBlank(selected_.line(row));
    h.stationRow = stations_.findPrefix(name.c_str());
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (beginsWith(groups_[g]->base.c_str(), name)) {
            current_ = shown_ = static_cast<int>(g);
            Set_GroupList(groups_[g]->members.data(), groups_[g]->count);
            break;
        }
    }
    return h;
}

// Returns the text to show the user, which is empty when the mark was set and also when the row is
// out of range.
std::string Session::Mark(int row)
{
    if (row < 0 || row >= selected_.count())
        return std::string();
    char *line = selected_.line(row);
    if (marked(line))
        return "Selected Station has marked already. ";
    char text[ZEL_LINE_WIDTH];
    // The mark adds two characters, and the comparison with >= keeps one more for the terminator.
    if (std::strlen(line) + 2 >= sizeof text)
        return std::string(); // no room for the mark (station lines are far shorter)
    std::snprintf(text, sizeof text, "%s %c", line, 'x');
    // Remembered so that a refused mark does not leave the project flagged as changed.
    const int before = modified_;
    selected_.set(row, text);
    modified_ = 1;
    int count = 0;
    for (int i = 0; i < selected_.count(); ++i)
        count += marked(selected_.line(i)) ? 1 : 0;
    // One station must stay unmarked: with 3 rows and 2 already marked, the new mark makes 3 of 3
    // and is refused.
    if (count == selected_.count()) {
        line[std::strlen(line) - 2] = '\0';
        modified_ = before;
        return "All of Stations in Selected Station List have marked.\nNothing to Draw!";
    }
    return std::string();
}

std::string Session::Unmark(int row)
{
    if (row < 0 || row >= selected_.count())
        return std::string();
    char *line = selected_.line(row);
    if (!marked(line))
        return "Selected Station has not marked yet. ";
    std::size_t n = std::strlen(line);
    // Cuts the blank and the 'x' in place; a line that is only "x" becomes empty instead of being
    // indexed before its start.
    line[n >= 2 ? n - 2 : 0] = '\0';
    modified_ = 1;
    return std::string();
}

// Picks the first entry not below the angle, with 0.001 of tolerance for rounding. 10 gives index
// 9, 12.5 gives index 12 (13 degrees), 22 gives index 20 (25 degrees), and 40 falls through to the
// last index, 21.
int Session::ComboIndexForAngle(float angle)
{
    for (int i = 0; i < 22; ++i)
        if (ComboAngle(i) > angle - 0.001f)
            return i;
    return 21;
}

// Indexes 0 to 19 stand for 1 to 20 degrees, then follow 25 and 30. The 22 entries are also the
// loop limit in ComboIndexForAngle, so both change together.
float Session::ComboAngle(int index)
{
    if (index < 20)
        return static_cast<float>(index + 1);
    return index == 20 ? 25.0f : 30.0f;
}

std::string Session::EstPath(const std::string &chosen)
{
    const std::size_t slash = chosen.rfind('/');
    const std::size_t dot = chosen.rfind('.');
    // Only a dot after the last slash starts an extension: "run.txt" becomes "run.est", but
    // "a.b/run" becomes "a.b/run.est".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return chosen.substr(0, dot) + ".est";
    return chosen + ".est";
}

} // namespace zel

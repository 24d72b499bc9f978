// Station groups by azimuth from the main shock, base changes and the group
// report.
#include <zelorigin/Session.h>

#include "ReplaceFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>

namespace zel {

namespace {

bool beginsWith(const char *text, const std::string &prefix)
{
    return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

// A trailing 'x' is the mark of a deselected station line. The length test keeps an empty line
// from being read before its start.
bool marked(const char *line)
{
    std::size_t n = std::strlen(line);
    return n > 0 && line[n - 1] == 'x';
}

} // namespace

// Groups greedily: the first remaining station becomes a base and takes every other remaining
// station whose azimuth differs by at most angle. With azimuths 10, 15, 40 and 12 and an angle of
// 10, the first group has base 10 with members 15 and 12, and the second has base 40 alone. The
// result depends on the order of the station lines.
void Session::CreateGroups(float angle)
{
    freeGroups();
    std::list<char *> work;
    // The list holds pointers to the lines of stations_, not copies, and the group members keep
    // those pointers. A base, in contrast, is a string of its own.
    for (int i = 0; i < stations_.count(); ++i)
        work.push_back(stations_.line(i));

    // Azimuth at the main shock of the station of a line ("%s%f%f").
    auto azimuthOf = [this](const char *line, const char *info) {
        char code[ZEL_LINE_WIDTH] = "";
        float lat = 0.0f, lon = 0.0f;
        std::sscanf(line, "%63s%f%f", code, &lat, &lon);
        StationGeometry g = geometryOf(lat, lon);
        // A shift means the latitude was adjusted for the distance calculation, and info is the
        // format that reports the station code and that amount.
        if (std::fabs(g.shift) > 0.001f)
            std::fprintf(stderr, info, code, g.shift);
        return g.azimuth;
    };

    while (!work.empty()) {
        auto group = std::make_unique<StationGroup>();
        group->base = work.front();
        work.pop_front();
        const float baseAz = azimuthOf(group->base.c_str(), "Info: ZelGrStation (a):  distance calculation: \n(%s) "
                                                            "<-> Main Shock\nlatitude is reduced by  % 6.2f degree.\n");
        for (auto it = work.begin(); it != work.end();) {
            const float az = azimuthOf(*it, "Info: ZelGrStation (b): distance calculation: \n(%s) <-> Main Shock "
                                            "\nlatitude is reduced by  % 6.2f degree.\n");
            // The comparison includes equality, and it is made with the base, not with the member
            // added last, so a group can't drift away from its base.
            if (angle >= std::fabs(az - baseAz)) {
                group->members.push_back(*it);
                ++group->count;
                // erase returns the following element, so the iterator advances only in the other
                // branch. Removing the station here keeps it out of later groups.
                it = work.erase(it);
            } else {
                ++it;
            }
        }
        groups_.push_back(std::move(group));
    }

    std::fprintf(stderr, "\nStation Groups % 3d Angle % 3.0f degrees\n\n", static_cast<int>(groups_.size()), angle);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        std::fprintf(stderr, "% 3d :> <%s> - Base; % 3d - stations\n", static_cast<int>(g) + 1,
                     groups_[g]->base.c_str(), groups_[g]->count);
        for (int m = 0; m < groups_[g]->count; ++m)
            std::fprintf(stderr, "   % 3d '%s'\n", m + 1, groups_[g]->members[m]);
    }

    // The bases become the selected stations, one for each group.
    TextList bases;
    for (const auto &g : groups_)
        bases.append(g->base.c_str());
    Set_SelStaList(bases.lines(), bases.count());

    groupLines_.clear();
    // current_ is 0 as soon as a group exists, but shown_ stays -1 when the first group has a base
    // and no members, because there is no member list to show.
    current_ = groups_.empty() ? -1 : 0;
    shown_ = -1;
    if (!groups_.empty() && groups_[0]->count > 0) {
        shown_ = 0;
        Set_GroupList(groups_[0]->members.data(), groups_[0]->count);
    }
}

void Session::SetGroupListValueZero()
{
    current_ = groups_.empty() ? -1 : 0;
    shown_ = -1;
    if (!groups_.empty() && groups_[0]->count > 0) {
        shown_ = 0;
        Set_GroupList(groups_[0]->members.data(), groups_[0]->count);
    } else {
        // Needed because Set_GroupList ignores an empty input and would leave the lines of another
        // group in place.
        groupLines_.clear();
    }
}

void Session::Set_GroupList(char **lines, int count)
{
    if (count < 1 || !lines)
        return;
    // The new list is complete before it replaces groupLines_, so the input pointers may even
    // point into groupLines_.
    TextList copy;
    for (int i = 0; i < count; ++i)
        copy.append(lines[i]);
    if (count >= 2)
        copy.sort();
    groupLines_ = std::move(copy);
}

// Swaps a member with the base of its group; true means failure, with nothing changed. With base A
// and members B and C, choosing B makes B the base and A and C the members, so the count stays the
// same. The former base remains in mainStation_ for the caller.
bool Session::ChangeStationGroup(const char *line)
{
    const std::string given = line; // line may live in a list changed below
    StationGroup *group = nullptr;
    for (auto &g : groups_) {
        for (char *member : g->members)
            if (beginsWith(member, given)) {
                group = g.get();
                break;
            }
        if (group)
            break;
    }
    if (!group)
        return true;
    // The old base's selected line is looked up before anything changes.
    const int row = selected_.findPrefix(group->base.c_str());
    if (row < 0)
        return true;

    // The old base is saved before it is overwritten, as it has to take the new base's place in
    // the group list below.
    mainStation_ = group->base;
    group->base = given;
    selected_.set(row, given.c_str());
    selected_.sort();

    Set_GroupList(group->members.data(), group->count);
    // The group list was just filled with the old members, so it still holds the new base. That
    // row is replaced by the former base and the list is sorted again.
    const int k = groupLines_.findPrefix(given.c_str());
    if (k >= 0)
        groupLines_.set(k, mainStation_.c_str());
    groupLines_.sort();

    // The members are rewritten in the sorted order of groupLines_, pointing at the lines of
    // stations_. Pointers into groupLines_ would not outlast its next change.
    for (int i = 0; i < groupLines_.count() && i < group->count; ++i) {
        const int s = stations_.findPrefix(groupLines_.line(i));
        if (s >= 0)
            group->members[static_cast<std::size_t>(i)] = stations_.line(s);
    }
    return false;
}

Highlights Session::ActionOnGroupList(int row, bool *failed)
{
    Highlights h;
    if (failed)
        *failed = false;
    if (row < 0 || row >= groupLines_.count())
        return h;
    // A copy is needed, since the swap rewrites and sorts groupLines_.
    const std::string line = groupLines_.line(row);
    if (ChangeStationGroup(line.c_str())) {
        std::fprintf(stderr, "Error: no Station Group for '%s'\n", line.c_str());
        if (failed)
            *failed = true;
        h.groupRow = row;
        return h;
    }
    // After the swap the chosen station is found among the selected bases and the former base in
    // the group list, so the rows are looked up again instead of reusing row.
    h.stationRow = stations_.findPrefix(line.c_str());
    h.selectedRow = selected_.findPrefix(line.c_str());
    h.groupRow = groupLines_.findPrefix(mainStation_.c_str());
    return h;
}

// An empty text means the request was accepted; otherwise the text is a message for the user. The
// highlights are reset first, so an early return leaves none from an earlier call.
std::string Session::ChangeBase(int row, Highlights *highlights)
{
    if (highlights)
        *highlights = Highlights();
    if (groupLines_.count() == 0)
        return "Group List is empty";
    if (row < 0 || row >= groupLines_.count())
        return "Nothing Selected Station in Group List";
    Highlights h = ActionOnGroupList(row);
    if (highlights)
        *highlights = h;
    modified_ = 1;
    return std::string();
}

Highlights Session::CreateGroupsCommand(float angle)
{
    // The angle is kept because SaveGroupList prints it in the report.
    angle_ = angle;
    CreateGroups(angle_);
    Highlights h;
    h.stationRow = 0;
    h.selectedRow = 0;
    SetGroupListValueZero();
    return h;
}

std::string Session::SaveGroupList()
{
    const std::string path = projectPath_ + ".list";
    std::string text;
    std::time_t now = std::time(nullptr);
    const char *date = std::asctime(std::localtime(&now));
    // asctime starts with the weekday, so cutting at the first space turns "Tue Mar  4 ..." into "
    // Mar  4 ...". Its closing newline stays and gives an empty line after the date.
    const char *blank = date ? std::strchr(date, ' ') : nullptr;
    AppendFormat(text, "                     Date:    %s\n", blank ? blank : "");

    AppendFormat(text, "\nList of Selected Stations:\n\n");
    // Two passes split the selected list by its mark: unmarked lines go here, marked ones into the
    // next section without their trailing 'x'.
    for (int i = 0; i < selected_.count(); ++i)
        if (!marked(selected_.line(i)))
            AppendFormat(text, "%s\n", selected_.line(i));
    AppendFormat(text, "\nList of rest of Stations:\n\n");
    for (int i = 0; i < selected_.count(); ++i)
        if (marked(selected_.line(i))) {
            std::string s = selected_.line(i);
            s.pop_back();
            AppendFormat(text, "%s\n", s.c_str());
        }
    AppendFormat(text, "\nStation Groups % 3d Angle % 3.0f degrees\n\n", static_cast<int>(groups_.size()), angle_);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        // Groups carry no mark of their own. It is taken from the base's line in the selected
        // list, and a base not found there counts as unmarked.
        const int row = selected_.findPrefix(groups_[g]->base.c_str());
        const bool x = row >= 0 && marked(selected_.line(row));
        AppendFormat(text, x ? "x % 3d :> <%s> - Base; % 3d - stations\n" : "  % 3d :> <%s> - Base; % 3d - stations\n",
                     static_cast<int>(g) + 1, groups_[g]->base.c_str(), groups_[g]->count);
        for (int m = 0; m < groups_[g]->count; ++m)
            AppendFormat(text, "     % 3d '%s'\n", m + 1, groups_[g]->members[static_cast<std::size_t>(m)]);
    }
    AppendFormat(text, "\n");
    AppendFormat(text, "List of Project Working Files\n- <%s>\n", projectPath_.c_str());
    AppendFormat(text, "Working directory\n- <%s>\n", workDir_.c_str());
    AppendFormat(text, "Db Datascope Wfdisc Name\n- <%s>\n", handle_ ? handle_->wfdisc() : "");
    AppendFormat(text, "Db Datascope Root Name for Response\n- <%s>\n", handle_ ? handle_->root() : "");
    AppendFormat(text, "Db Datascope Origin Name for Event\n- <%s>\n", handle_ ? handle_->origin() : "");
    AppendFormat(text, "\n\n");

    // Written whole beside the report before it takes the report's place,
    // so that a full disk keeps the earlier report.
    const std::string failure = ReplaceKeepingBackup(path, text);
    // An empty failure text means the report was replaced. Otherwise the reason goes into the
    // returned message.
    if (failure.empty())
        return std::string();
    std::fprintf(stderr, "Fatal Error: Output file '%s' is not available for writing.\n", path.c_str());
    return "Fatal Error: Output file '" + path + "' is not available for writing (" + failure +
           ").\nThe project file is saved; the group report is not.";
}

} // namespace zel

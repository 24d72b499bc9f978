// Bulletin reader of the mchedr layout and the polarity lines and phase
// statistics written from it.
#include <ravlin/polarity/Bulletin.h>
#include <ravlin/polarity/takeoff.h>

#include <f2cio/f2cio.h>
#include <ravlin/util.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace polarity {

TakeoffRoutine DefaultTakeoffRoutine() { return &::takeoff_; }

// The sign is fixed text in the chosen format, so both cases take the same two arguments. Azimuth
// 45.5 and take-off 30.25 of a compression give " 45.500  30.250  1.0".
void WritePolarityLine(FILE *out, float azimuth, float takeoff, bool compression)
{
    std::fprintf(out, compression ? "%7.3f %7.3f  1.0\n" : "%7.3f %7.3f -1.0\n", azimuth, takeoff);
}

bool ReadBulletinLine(FILE *f, char (&buffer)[kLineBufferSize])
{
    // An empty line still counts as read, because any is set before the newline test; so does a
    // last line that has no newline.
    int n = 0;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        // Characters past the limit are consumed but dropped, so the next call starts on the next
        // line. A line of 300 characters keeps its first 255, and the last element stays free for
        // the terminator.
        if (n < kLineBufferSize - 1)
            buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
    // A read error discards the characters already gathered, so a half-read line is not taken for
    // a whole one.
    if (c == EOF && std::ferror(f))
        return false;
    return any;
}

// ------------------------------------------------------------------ Bulletin

Bulletin::Bulletin() : takeoff_(DefaultTakeoffRoutine()) {}

// The object owns its stations and its epicentre, so pointers obtained through stations() or
// epicentre() end with it.
Bulletin::~Bulletin()
{
    for (Station *s : stations_)
        delete s;
    delete epicentre_;
}

int Bulletin::WriteFirstMotions(FILE *out, FILE *protocol, float depth, float velocity)
{
    // One variable for the whole run: a velocity replaced by the take-off
    // routine is the one the following stations receive.
    float vp = velocity;
    for (Station *s : stations_) {
        if (s->motion != '+' && s->motion != '-')
            continue;
        // The routine takes its arguments by reference. Depth and distance are copied afresh for
        // each station, so a change made to them does not carry over as one to vp does.
        float h = depth;
        float distance = s->distance;
        float angle = 0.0f;
        int error = 0;
        char message[f2cio::kMessageLength];
        std::memset(message, ' ', sizeof message);
        takeoff_(h, distance, vp, angle, error, message);
        // Only a positive error ends the run. Lines already written stay in out, and the return
        // value is 0 here too, so the protocol entry is the only sign of the stop.
        if (error > 0) {
            std::fprintf(protocol, "Station '%s' - '%s'\n", s->station,
                         f2cio::messageText(message).c_str());
            return 0;
        }
        WritePolarityLine(out, s->azimuth, angle, s->motion == '+');
    }
    return 0;
}

int Bulletin::StatisticFMotion(FILE *protocol)
{
    if (removedAbove_ > 0)
        std::fprintf(protocol, "Station Records ( %d ) with Distance greater %6.2f were removed\n", removedAbove_,
                     static_cast<double>(kMaximumDistance));
    if (removedBelow_ > 0)
        std::fprintf(protocol, "Station Records ( %d ) with Distance less %6.2f were removed\n", removedBelow_,
                     static_cast<double>(kMinimumDistance));

    // Rows are kept in the order in which their codes first appear, which is also the order of the
    // printed table.
    std::vector<StaticPhase *> rows;
    for (const Station *s : stations_) {
        char code[sizeof s->phase];
        // Blanks are stripped from a copy, so the reading keeps its fixed-column phase field.
        std::memcpy(code, s->phase, sizeof code);
        StrRemoveBlank(code);
        StaticPhase *row = nullptr;
        for (StaticPhase *r : rows)
            if (r->phase == code) {
                row = r;
                break;
            }
        if (row)
            ++row->count;
        else
            rows.push_back(new StaticPhase(code, s->motion));
    }

    int used = 0, plus = 0, minus = 0;
    int width = 0;
    for (const StaticPhase *r : rows) {
        used += r->count;
        if (r->motion == '+')
            plus += r->count;
        else if (r->motion == '-')
            minus += r->count;
        width = std::max(width, static_cast<int>(r->phase.size()));
    }

    // Used and removed together can be fewer than the primary records: a line skipped for a
    // missing distance or azimuth is counted in primaryLines_ only.
    std::fprintf(protocol, "Primary Phase Records:> %d \nRemoved (Distance limits):>  %d Used:> %d\n",
                 primaryLines_, removedAbove_ + removedBelow_, used);
    std::fprintf(protocol, "\n Statistic of Primary Phase Records & First Motions:\n");
    std::fprintf(protocol, " NN   Phase Code           Num    Motion\n");
    int number = 0;
    for (const StaticPhase *r : rows)
        std::fprintf(protocol, "%4d %-*s  ..........%6d ........ %c\n", ++number, width, r->phase.c_str(), r->count,
                     r->motion);
    std::fprintf(protocol, "     total .............%6d .....  %d ... '+' - %d  '-' - %d\n", used, plus + minus, plus,
                 minus);

    for (StaticPhase *r : rows)
        delete r;
    return 0;
}

// ------------------------------------------------------------------ Mchedr

int Mchedr::ReadEpicentre(FILE *bulletin)
{
    char line[kLineBufferSize];
    std::string hy, e;
    bool haveHy = false, haveE = false;
    // The two lines may come in either order, and a repeated one replaces the earlier until the
    // pair is complete: HY, HY, E uses the second HY. Reading stops right there, so ReadStation on
    // the same file goes on with the following line.
    while (ReadBulletinLine(bulletin, line)) {
        if (line[0] == 'H' && line[1] == 'Y') {
            hy = line;
            haveHy = true;
        } else if (line[0] == 'E') {
            e = line;
            haveE = true;
        }
        if (haveHy && haveE) {
            GetEpicenterInfo(hy.c_str(), e.c_str());
            return kEpicentreRead;
        }
    }
    return std::ferror(bulletin) ? kBulletinReadError : kBulletinEndOfFile;
}

int Mchedr::ReadStation(FILE *bulletin)
{
    char line[kLineBufferSize];
    bool any = false;
    while (ReadBulletinLine(bulletin, line)) {
        // A P line counts here even when GetStationInfo rejects it, so kStationsRead does not
        // promise that stations_ holds anything.
        if (line[0] == 'P' && line[1] == ' ') {
            GetStationInfo(line);
            any = true;
        }
    }
    if (std::ferror(bulletin))
        return kBulletinReadError;
    return any ? kStationsRead : kBulletinEndOfFile;
}

namespace {

// A scan conversion applied at a 1-based column; false when the line does
// not reach the column or the scan converts nothing.
bool scanAt(const char *line, int column, const char *format, void *target)
{
    // The length test keeps the start of the scan inside the string; column 33 is index 32 and
    // needs at least 33 characters.
    if (static_cast<int>(std::strlen(line)) < column)
        return false;
    return std::sscanf(line + column - 1, format, target) == 1;
}

} // namespace

int Mchedr::GetEpicenterInfo(const char *hypocentreLine, const char *eLine)
{
    auto *ep = new Epicentre;
    // The hypocentre scan runs over both lines joined.
    std::string joined = std::string(hypocentreLine) + "\n" + eLine;
    char skip1 = ' ', skip2 = ' ', skip3 = ' ';
    char ns = 'N', ew = 'E';
    // The scan starts after the two-character line type and stops at the first conversion that
    // fails. Fields not reached keep their zero defaults, and ns and ew keep N and E, so no sign
    // is changed.
    if (joined.size() > 2)
        std::sscanf(joined.c_str() + 2, "%4d%2d%2d%c%2d%2d%5f%c%6f%c%c%7f%c%c%5f", &ep->year, &ep->month, &ep->day,
                    &skip1, &ep->hour, &ep->minute, &ep->seconds, &skip2, &ep->latitude, &ns, &skip3, &ep->longitude,
                    &ew, &skip3, &ep->depth);
    if (ns != 'N')
        ep->latitude = -ep->latitude;
    if (ew != 'E')
        ep->longitude = -ep->longitude;
    scanAt(eLine, 29, "%3f", &ep->magnitude1);
    scanAt(eLine, 36, "%3f", &ep->magnitude2);
    std::strcpy(ep->label1, "mb");
    std::strcpy(ep->label2, "Ms");
    std::fprintf(stderr,
                 "Info: Epicetre:  %2.2d/%2.2d/%4d %2.2d:%2.2d:%5.2f %7.3f %8.3f %5.1f  \n"
                 "Info: Epicetre:  %3.1f '%s' %3.1f '%s'\n",
                 ep->day, ep->month, ep->year, ep->hour, ep->minute, ep->seconds, ep->latitude, ep->longitude,
                 ep->depth, ep->magnitude1, ep->label1, ep->magnitude2, ep->label2);
    // The previous epicentre is released only once its successor is filled; a pointer taken
    // earlier from epicentre() is invalid from here on.
    delete epicentre_;
    epicentre_ = ep;
    return 0;
}

int Mchedr::GetStationInfo(const char *line)
{
    ++primaryLines_;
    float distance = 0.0f;
    float azimuth = 0.0f;
    // The scan accepts "nan", which would pass both range comparisons below, hence the finiteness
    // test.
    if (!scanAt(line, 33, "%6f", &distance) || !std::isfinite(distance)) {
        std::fprintf(stderr, "Warning: P reading without distance skipped: '%s'\n", line);
        return 0;
    }
    // The limits are tested before the azimuth, so an out-of-range reading counts as removed even
    // if it has no azimuth. Exactly 89.0 is kept.
    if (distance > kMaximumDistance) {
        ++removedAbove_;
        return 0;
    }
    if (distance < kMinimumDistance) {
        ++removedBelow_;
        return 0;
    }
    if (!scanAt(line, 40, "%5f", &azimuth) || !std::isfinite(azimuth)) {
        std::fprintf(stderr, "Warning: P reading without azimuth skipped: '%s'\n", line);
        return 0;
    }

    auto *s = new Station;
    // The line reaches column 40, so both character fields are complete.
    std::memcpy(s->station, line + 2, 5);
    // The terminators come from the zero-initialised arrays, each one character longer than its
    // field.
    std::memcpy(s->phase, line + 7, 8);
    s->distance = distance;
    s->azimuth = azimuth;

    // The last non-blank character of the phase field decides the motion.
    int n = 8;
    while (n > 0 && s->phase[n - 1] == ' ')
        --n;
    s->motion = ' ';
    // A lone character is the phase name, not a motion. "Pc" padded to eight gives n = 2 and '+',
    // while "P" gives n = 1 and stays blank.
    if (n >= 2) {
        switch (s->phase[n - 1]) {
        case 'c': s->motion = '+'; break;
        case 'd': s->motion = '-'; break;
        case '+': s->motion = '+'; break;
        case '-': s->motion = '-'; break;
        default: break;
        }
    }
    stations_.push_back(s);
    return 0;
}

} // namespace polarity

// Bulletin reader: the epicentre and the teleseismic P readings of a
// fixed-column hypocentre-and-phase listing, turned into first-motion
// polarity lines and a statistics block of the phase codes.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace polarity {

// The take-off routine as the bulletin reader calls it; the default is
// ::takeoff_.  Tests put a fake in its place.
using TakeoffRoutine =
    std::function<void(float &depth, float &distance, float &velocity, float &takeoff, int &error, char *message)>;
TakeoffRoutine DefaultTakeoffRoutine();

// One polarity line: azimuth and take-off angle (degrees), then the sign,
// "%7.3f %7.3f  1.0\n" for a compression and "%7.3f %7.3f -1.0\n" for a
// dilatation.
void WritePolarityLine(FILE *out, float azimuth, float takeoff, bool compression);

// Accepted epicentral distances of P readings, degrees (both inclusive).
constexpr float kMinimumDistance = 20.0f;
constexpr float kMaximumDistance = 89.0f;

// Every bulletin line is taken into a buffer of this size: a longer line is
// read whole and only its first kLineBufferSize - 1 characters are used.
constexpr int kLineBufferSize = 256;

// Result codes of ReadEpicentre and ReadStation.
enum BulletinResult {
    kBulletinReadError = 10,
    kBulletinIncomplete = 21,
    kBulletinEndOfFile = 30,
    kEpicentreRead = 60,
    kStationsRead = 61,
};

// One accepted P reading.
struct Station {
    char station[6] = {};  // columns 3-7, blanks kept
    float distance = 0.0f; // degrees
    float azimuth = 0.0f;  // degrees
    char phase[9] = {};    // columns 8-15, blanks kept
    char motion = ' ';     // '+', '-' or blank
};

struct Epicentre {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    float seconds = 0.0f;
    float latitude = 0.0f;  // north positive
    float longitude = 0.0f; // east positive
    float depth = 0.0f;     // km
    float magnitude1 = 0.0f;
    float magnitude2 = 0.0f;
    char label1[5] = "mb";
    char label2[5] = "Ms";
};

// One row of the phase-code statistics.
class StaticPhase {
public:
    StaticPhase(const char *code, char motion) : count(1), phase(code), motion(motion) {}
    virtual ~StaticPhase() = default;
    int count;
    std::string phase; // the phase field without blanks
    char motion;       // that of the first reading with this code
};

class Bulletin {
public:
    Bulletin();
    Bulletin(const Bulletin &) = delete;
    Bulletin &operator=(const Bulletin &) = delete;
    virtual ~Bulletin();

    virtual int ReadEpicentre(FILE *bulletin) = 0;
    virtual int ReadStation(FILE *bulletin) = 0;
    virtual int GetEpicenterInfo(const char *hypocentreLine, const char *eLine) = 0;
    virtual int GetStationInfo(const char *line) = 0;

    // One polarity line per reading with a first motion; stops at the first
    // take-off failure (reported in the protocol).  Returns 0.
    int WriteFirstMotions(FILE *out, FILE *protocol, float depth, float velocity);
    // The removal counts and the table of phase codes.  Returns 0.
    int StatisticFMotion(FILE *protocol);

    void SetTakeoffRoutine(TakeoffRoutine routine) { takeoff_ = std::move(routine); }

    const Epicentre *epicentre() const { return epicentre_; }
    const std::vector<Station *> &stations() const { return stations_; }
    int primaryLines() const { return primaryLines_; }
    int removedAbove() const { return removedAbove_; }
    int removedBelow() const { return removedBelow_; }

protected:
    Epicentre *epicentre_ = nullptr;
    std::vector<Station *> stations_;
    int primaryLines_ = 0;
    int removedAbove_ = 0;
    int removedBelow_ = 0;

private:
    TakeoffRoutine takeoff_;
};

// The mchedr layout.
class Mchedr : public Bulletin {
public:
    int ReadEpicentre(FILE *bulletin) override;
    int ReadStation(FILE *bulletin) override;
    int GetEpicenterInfo(const char *hypocentreLine, const char *eLine) override;
    int GetStationInfo(const char *line) override;
};

// Reads one whole line (without its newline) and keeps its first
// kLineBufferSize - 1 characters in buffer.  false at the end of the file
// or on a read error (ferror tells which).
bool ReadBulletinLine(FILE *f, char (&buffer)[kLineBufferSize]);

} // namespace polarity

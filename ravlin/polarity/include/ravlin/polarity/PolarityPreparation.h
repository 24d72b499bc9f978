// Preparation of the original polarity file "polarity.ori" in the POLAR
// directory, from the bulletin, the supplementary polarity file or both.
//
// Every function expects the project's KEL_VO directory (inside NAME.RVL,
// inside the working directory) as the current directory; a bulletin
// conversion leaves the working directory current.  They return 0 on
// success and 1 on failure, with the failure text in message, which must
// hold at least kPolarityMessageSize characters.
#pragma once

#include <ravlin/polarity/Bulletin.h>

#include <cstdio>
#include <string>

namespace polarity {

constexpr int kPolarityMessageSize = 256;

// Values of PolarityContext::source.
enum PolaritySource {
    kSourceBulletin = 0,
    kSourceSupplementary = 1,
    kSourceBulletinAndSupplementary = 2,
};

// The part of the main window's state that the preparation reads.
struct PolarityContext {
    int source = kSourceBulletin;          // Polarity_Data_Sources
    float velocity = 0.0f;                 // P_Wave_Velocity_Value, km/s (0: from the tables)
    std::string workingDirectory;          // Working_directory
    bool haveSourceDepth = false;          // false while the record table is empty
    float sourceDepth = 0.0f;              // event depth of the first record, km
    TakeoffRoutine takeoff = DefaultTakeoffRoutine();
};

// The travel-time table directory entered for the take-off angles.
constexpr const char *kDefaultTableDirectory = "/opt/zel/MaldreTables";
const std::string &TableDirectory();
void SetTableDirectory(const std::string &path);

int OnCreatePolarityData(const PolarityContext &context, char *message);
int GetPolaritiesFromBulletin(const PolarityContext &context, char *message);
int TransformFunction(const PolarityContext &context, FILE *protocol, const char *bulletinPath,
                      const char *outputPath, float depth, char *message);

} // namespace polarity

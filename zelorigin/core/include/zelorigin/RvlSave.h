// ZelOrigin's project file (".est"): working directory, the three database
// table paths, the main shock's origin row, the selected station lines and
// the group angle.
//
// Layout, one value and its key word per line:
//     <dir>  Working_directory
//     <wfdisc path>  Db_Datascope_Wfdisc_Name
//     <root path>  Db_Datascope_Root_Name_for_Response
//     <origin path>  Db_Datascope_Origin_Name_for_Event
//     <row>  Main_Shock_Num_in_Db_Origin_Table
//     <N> Records_in_Selected_Station_List:
//     N station lines
//     <angle, %4.1f> Angle_Definition_for_Group_List
// The reader goes by word position and ignores the key words.
#pragma once

namespace zel {

constexpr int RVL_NAME_SIZE = 200;       // names: at most 199 characters
constexpr int RVL_STATION_LINE_MAX = 61; // characters of a stored station line
constexpr int RVL_STATION_LINES_MAX = 100000;

// Why the project file cannot store name as its working directory or a
// database name ("is empty", "holds white space", "is longer than 199
// characters"); null when it can.  The reader takes each name as one
// blank-separated word.
const char *UnstorableReason(const char *name);

class CRvlSave {
public:
    // Empty names, no station lines, main shock 0, group angle 10.0.
    CRvlSave();
    // Reads the project file at path.  On success message is made empty;
    // otherwise it holds the reason and the object keeps the defaults.  A
    // path that names no regular file (a FIFO, a device) is refused without
    // reading it.  message holds ZEL_MESSAGE_SIZE characters.
    CRvlSave(const char *path, char *message);
    virtual ~CRvlSave();
    CRvlSave(const CRvlSave &) = delete;
    CRvlSave &operator=(const CRvlSave &) = delete;

    // Writes the project to path.  The file is written completely under a
    // temporary name first; only then an existing file is renamed to path
    // + "%" and the new one put in its place.  0 on success; 1 (message
    // set, nothing replaced) when a name is empty, holds white space or is
    // too long for the format, when the existing file is no regular file or
    // one the user may not write, or the file cannot be written completely.
    int SaveAs(const char *path, char *message);

    // Replaces the stored station lines by copies of the first count lines
    // (each cut to RVL_STATION_LINE_MAX characters); a count of 0 or less
    // keeps the stored lines.
    void Set_SelStaList(int count, char **lines);

    int SelStaCount() const { return nSelSta_; }
    // The stored station lines (count SelStaCount(), each a 64-character
    // buffer); null when there are none.
    char **SelStaList() const { return selSta_; }

    char WorkDir[RVL_NAME_SIZE];
    char WfdiscName[RVL_NAME_SIZE];
    char RootName[RVL_NAME_SIZE];
    char OriginName[RVL_NAME_SIZE];
    int MainShock; // origin row counted from 0 in table order
    float Angle;   // group angle, degrees

private:
    void clear();

    int nSelSta_ = 0;
    char **selSta_ = nullptr;
};

} // namespace zel

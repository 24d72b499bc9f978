// Shared pieces of the computation input files "qjwq.inp", "torvix.inp"
// and "paldin.inp": the short number fields, the angular-frequency grid of
// the project, the built-in template lines and the normalisation values
// that a rotation of a horizontal pair leaves for the spectra driver.
#pragma once

#include <string>

// Normalisation of the east (AMPe) and the north (AMPn) record before their
// last rotation; the driver gives them back to the records it took the
// samples of.
extern float AMPe;
extern float AMPn;

// 2 pi as the computation files take it.
constexpr float TWO_PI_F = 6.283185f;

// ---- short number fields -------------------------------------------------
// F7: the value printed "%7.5f" without its leading "0" (".12566").
// F6: the value printed "%6.4f" without its leading "0" (".0207").
// Only values whose printed text begins "0." fit; false (and out left as
// the empty text) for any other value, NaN and infinities included.
bool FormatF7(float value, std::string &out);
bool FormatF6(float value, std::string &out);

// The angular-frequency grid of a project (float arithmetic):
//   wmax = 2pi/Tmin, dw = (2pi/Tmin - 2pi/Tmax)/(kmax - 1),
//   w1 = wmax + dw/2, w2 = 2pi/Tmax - dw/2.
struct AttGrid {
    float wmax;
    float dw;
    float w1;
    float w2;
};
AttGrid ComputeAttGrid(float tmin, float tmax, long kmax);

// Frequency band of one record (float arithmetic): 2pi/Tmin_r + dw/2 and
// 2pi/Tmax_r - dw/2; both 0 when the record has fewer than one point.
void RecordBand(float tmin, float tmax, long points, float dw, float &wmax, float &wmin);

// The grid line "kstr=%2d  kmax=%3ld  wmax=%s  dw  =%s  maxLmodes= 1  maxRmodes= 1"
// and the head's band line " %s %s" (w1, w2) of the attenuation and
// inversion inputs.  0 on success; 5 with "Error: angular frequency %f
// cannot be written to %s" (the value, fileName) when a value does not fit
// its short field.
int FormatGridLines(int kstr, long kmax, float tmin, float tmax, const char *fileName,
                    std::string &gridLine, std::string &bandLine, char *message);

// The message of a value that does not fit a short field.
void ShortFieldMessage(float value, const char *fileName, char *message);

// ---- template lines --------------------------------------------------------
// Each table ends with the entry "#", which is never written.
extern const char *const Att_String_List1[];
extern const char *const Att_String_List2[];
extern const char *const Att_String_List3[];
extern const char *const Att_String_List4[];
extern const char *const Att_String_List5[];
// Number of entries of a template table before its "#".
int TemplateLineCount(const char *const *table);

// Range checks of the values of a structural model file.
//
// Accepted ranges (km, km/s, g/cm3), wide enough for any layer of the Earth
// down to the inner core and for a water layer (S velocity 0):
//   thickness        0 <= h   <= 6371
//   P velocity       0 <  Vp  <= 20
//   S velocity       0 <= Vs  <= 15, and Vs < Vp
//   density          0 <  rho <= 20
// Every value must be finite.  Beyond the ranges, the modal routines take a
// model only as a layered Earth: the layers above the half-space end above
// the Earth's centre (their thicknesses add up to less than the radius
// 6371 km that the earth-flattening divides by), and the half-space is
// solid (S velocity above 0).
#pragma once

#include <string>

class Model;

constexpr float MODEL_MAX_THICKNESS = 6371.0f;
constexpr float MODEL_MAX_P_VELOCITY = 20.0f;
constexpr float MODEL_MAX_S_VELOCITY = 15.0f;
constexpr float MODEL_MAX_DENSITY = 20.0f;
// The Earth's radius of the earth-flattening, km.
constexpr double MODEL_EARTH_RADIUS = 6371.0;

// Checks a model as read from the file at path.  True when every value is
// in range; otherwise false with "Error: model file '<path>' line <n>:
// <what>" in reason, the line being the one of the file that holds the
// value (0, and "\n   (not a regular file)" after the text, when path no
// longer names a regular file).  A model in range that is no layered Earth
// gives "line <n>: the bottom of layer <k> lies <depth> km deep, ..." (the
// line of that layer's thickness) or "line <n>: the half-space has S
// velocity 0, ..." (the half-space's line).
bool Check_Model_Values(const Model &model, const char *path, std::string &reason);

// Reads the model file at path (Model::Read_Model) and checks its values as
// above.  0; otherwise 1 when the file cannot be opened, 2 when it holds no
// model, 3 when a value is out of range, with the message naming path:
// "Error: Read_Model: Cannot open file \n '<path>'\n", "Error: Read_Model:
// Bad model file \n '<path>'\n   line <n>: <where the reading stopped>\n"
// (the first number missing or unreadable and what it is, "the file ends
// before the S velocity of layer 2 (...)") or the reason above and a line
// end.  A path that names no regular file (a FIFO, a device, a directory)
// is not waited on: 1, the first message followed by "   (not a regular
// file)\n" or "   (Is a directory)\n".
int Read_Checked_Model(Model &model, const char *path, std::string &message);

// Why name cannot be the model of a project's stations and source region,
// or an empty text.  The name must name a model of workingDirectory/MODELS
// as the model scan finds it (a file NAME.mod, compared without regard to
// case, whose name follows the model file name rule), the model reader must
// accept that file (Read_Checked_Model), and it must fit the project's
// model-name field (at most PROJECT_STATION_WIDTH - 1 bytes): not
// empty, no '/', no '.', no blank or control character.  The text says why,
// to follow the name: "has 8 bytes; a model name has at most 7 ...".
std::string Model_Name_Refusal(const std::string &workingDirectory, const std::string &name);

// Why name is too long to be a user model's name, or an empty text: a name
// (a file's name without ".mod") has at most PROJECT_STATION_WIDTH - 1
// bytes, the project's model-name field.  The text says why, to follow the
// name: "has 8 bytes; a model name has at most 7 (the project's model-name
// field)".  The scan of MODELS passes over a user model file whose name is
// too long, with a notice that ends with this text.
std::string Model_Name_Length_Refusal(const std::string &name);

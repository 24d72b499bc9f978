// Range checks of the values of a structural model file.
//
// Accepted ranges (km, km/s, g/cm3), wide enough for any layer of the Earth
// down to the inner core and for a water layer (S velocity 0):
//   thickness        0 <= h   <= 6371
//   P velocity       0 <  Vp  <= 20
//   S velocity       0 <= Vs  <= 15, and Vs < Vp
//   density          0 <  rho <= 20
// Every value must be finite.
#pragma once

#include <string>

class Model;

constexpr float MODEL_MAX_THICKNESS = 6371.0f;
constexpr float MODEL_MAX_P_VELOCITY = 20.0f;
constexpr float MODEL_MAX_S_VELOCITY = 15.0f;
constexpr float MODEL_MAX_DENSITY = 20.0f;

// Checks a model as read from the file at path.  True when every value is
// in range; otherwise false with "Error: model file '<path>' line <n>:
// <what>" in reason, the line being the one of the file that holds the
// value.
bool Check_Model_Values(const Model &model, const char *path, std::string &reason);

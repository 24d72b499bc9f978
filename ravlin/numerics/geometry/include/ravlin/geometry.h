// Station-event geometry: epicentral distance, azimuth and back azimuth on
// the ellipsoid, checked against a spherical computation.
//
// Numerical-routine convention: every argument by reference, angles in
// radians, all values 4-byte floats.  Working values are static, so the
// routines are not re-entrant.
#pragma once

// Distance and azimuths between a station (slat, slon) and an epicentre
// (elat, elon).  Outputs:
//   dist    geocentric angle between the points (radians)
//   distkm  distance on the ellipsoid (km)
//   az      azimuth at the station towards the epicentre (radians, -pi..pi)
//   baz     azimuth at the epicentre towards the station (radians, -pi..pi)
//   shift   degrees by which the station latitude was moved (signed; 0 when
//           the ellipsoidal and spherical results agreed at once)
// A point within 0.01 degree of a pole is first moved 0.01 degree towards
// the equator and given the other point's longitude (for the station, shift
// becomes -0.01 in the north and +0.01 in the south).  While the two
// computations differ by more than 2 % the station is moved 0.01 degree
// south and shift grows by 0.01 (at most 100 times).  Coincident points give
// dist = distkm = 0.  The inputs are not changed.
void azidmod_(float &slat, float &slon, float &elat, float &elon, float &dist,
              float &distkm, float &az, float &baz, float &shift);

// How many times azidmod_ moves the station (slat, slon) 0.01 degree south
// for the epicentre (elat, elon) before the ellipsoidal and spherical
// distances agree within 2 %: 0 when they agree at once (or the points
// coincide; a station within 0.01 degree of a pole is moved off it all the
// same).  The routine moves a station nearer than some 20 km to the
// epicentre, where the ellipsoidal formula loses its digits in single
// precision, and one in narrow bands such as the one around 90 degrees.
// Nothing is changed; the routine is not re-entrant either.
int azidmod_moves(float slat, float slon, float elat, float elon);

// Whether azidmod_ gives the station the distance of another place: it
// moves the station (azidmod_moves), and the distance it then gives differs
// by more than 2 % from the great-circle distance of the station's own
// place on a sphere of 6371 km.  Near the epicentre a few moves of 0.01
// degree triple a distance of a few km (and turn the azimuths); elsewhere a
// move keeps the distance within a few hundredths of a per cent.  False for
// every station the routine does not move.
bool azidmod_misplaces(float slat, float slon, float elat, float elon);

// Great-circle angle in degrees between two points given in degrees, on
// the sphere and in double precision, independent of the routines above.
double greatCircleDegrees(double lat1, double lon1, double lat2, double lon2);

// The ellipsoidal computation of azidmod_ (same outputs, no shift).
void azidel_(float &slat, float &slon, float &elat, float &elon, float &dist,
             float &distkm, float &az, float &baz);

// Spherical (haversine) angular distance delta between point 1 and point 2
// and the azimuth at point 1 towards point 2 (0 .. 2 pi).
void delaz_(float &lat1, float &lon1, float &lat2, float &lon2, float &delta,
            float &azimuth);

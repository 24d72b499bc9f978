// TEMPORARY STAND-IN, to be deleted together with this directory as soon as
// the seiskit library is part of the build: the four calendar conversions
// that the epoch-time helpers use, with the kit's interface.
#pragma once

struct EpochFields {
    double epoch = 0.0;
    int date = 0; // yyyyddd
    int year = 1970;
    int month = 1;
    int day = 1;
    int doy = 1;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
};

EpochFields etoh(double epoch);
double h2e(const EpochFields &fields); // uses year, doy, hour, minute, second
int mday2doy(int year, int month, int day);
void doy2mday(int doy, int year, int *month, int *day);

// TEMPORARY STAND-IN, to be deleted together with this directory as soon as
// the seiskit library is part of the build: the four calendar conversions
// that the epoch-time helpers use, with the kit's interface.
#pragma once

struct EpochTime {
    int year;
    int month;
    int day;
    int doy;
    int hour;
    int minute;
    double second;
    int yyyyddd;
};

EpochTime etoh(double epoch);
double h2e(int year, int doy, int hour, int minute, double second);
int mday2doy(int year, int month, int day);
void doy2mday(int doy, int year, int *month, int *day);

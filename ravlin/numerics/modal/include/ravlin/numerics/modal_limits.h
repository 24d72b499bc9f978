// Sizes of the layered-model records of the surface-wave mode computation.
#pragma once

constexpr int kModalLayers = 100;   // layers, half-space and sublayers included
constexpr int kModalPeriods = 128;
constexpr int kModalModes = 3;

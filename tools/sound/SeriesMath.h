#pragma once
// exp, sin and cos from their power series, using only + - * / so that the generated sound is
// the same bit for bit with any C library. Meant for small arguments (|x| < 1).

double SeriesExp(double x);
double SeriesSin(double x);
double SeriesCos(double x);

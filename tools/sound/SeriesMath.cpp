/*
 * Sums power series term by term, deriving each term from the one before, so no large powers or
 * factorials are ever formed.
 */
#include "SeriesMath.h"

namespace {

// Enough terms for full double precision when |x| < 1.
constexpr int kTerms = 24;

} // namespace

double SeriesExp(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= kTerms; ++k) {
        term = term * x / k;
        sum = sum + term;
    }
    return sum;
}

double SeriesSin(double x) {
    double term = x;
    double sum = x;
    for (int k = 1; k <= kTerms / 2; ++k) {
        // For k = 1 this multiplies x by -x * x / (2 * 3), giving -x^3 / 6.
        term = -term * x * x / ((2 * k) * (2 * k + 1));
        sum = sum + term;
    }
    return sum;
}

double SeriesCos(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= kTerms / 2; ++k) {
        term = -term * x * x / ((2 * k - 1) * (2 * k));
        sum = sum + term;
    }
    return sum;
}

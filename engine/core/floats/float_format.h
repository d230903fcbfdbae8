// Written forms of float intervals: every lower bound printed rounding down
// and every upper bound rounding up, so the text contains the interval.
#pragma once

#include <iosfwd>

// "[a..b]", an infinite side as "(-Infinity.." or "+Infinity)"; fixed 0 for
// scientific, otherwise plain notation; digits from the stream's precision.
std::ostream& QacZTRFormatEasy(double a, double b, std::ostream& out, int fixed);
// "[v]" for a point (19 significant digits); otherwise the plain interval.
std::ostream& QacZTRFormatInterval(double a, double b, std::ostream& out, int fixed);
// The interval in a manager's float display mode: 0 the stream's own double
// format, 1/2 the plain interval (scientific/plain), 3/4 the point-aware one.
void QacZTRDisplayFloatRange(std::ostream& out, double min, double max, int mode);

#include "engine/core/interval/exp_log.h"

#include <bit>
#include <cfloat>
#include <cmath>

#include "engine/core/interval/directed.h"
#include "engine/core/interval/interval.h"

namespace {

constexpr double Bits(uint64_t b) { return std::bit_cast<double>(b); }

constexpr double Half = 0.5;
constexpr double Nudge = Bits(0x3C9CD2B297D889BC);  // 1e-16
constexpr double P0 = Bits(0x3F208A008399B72D), P1 = Bits(0x3F9F06E1B1502726);
constexpr double Q0 = Bits(0x3EC92F589857AC41), Q1 = Bits(0x3F64AE563B72044C), Q2 = Bits(0x3FCD170DC1A95F1E);
constexpr double C1 = 0.693359375;
constexpr double C2 = Bits(0x3F2BD0105C610CA8);
constexpr double SqrtHalf = Bits(0x3FE6A09E667F3BCD);

// Outward bounds nothing reads yet, kept with the other start-up constants.
double Ln2Low, Ln2Up, Ln10Low, Ln10Up, ELow, EUp, InvLn2Low, InvLn2Up, InvLn10Low, InvLn10Up;
double PiLow, PiUp, HalfPiLow, HalfPiUp;

// The reduced argument's rational approximation of e^g, to nearest.
double ExpCore(double g) {
  QacZTRSetRoundMode(QacZTRRoundNearest);
  const double t = g * g;
  const double p = std::fma(std::fma(P0, t, P1), t, 1.0) * g;
  const double q = std::fma(std::fma(std::fma(Q0, t, Q1), t, Q2), t, 2.0);
  return 2.0 * p / (q - p) + 1.0;
}

// n = floor(x log2 e + 1/2), computed with both bounds of log2 e and both
// roundings; x moves by the nudge (in the bound's favour) until they agree.
// False when x leaves the range on the way.
template <bool Up>
bool ReductionInteger(double& x, double& n) {
  for (;;) {
    QacZTRSetRoundMode(QacZTRRoundDown);
    const double a = std::floor(std::fma(N_LOGEL, x, Half));
    QacZTRSetRoundMode(QacZTRRoundUp);
    const double b = std::floor(std::fma(x, N_LOGEU, Half));
    if (a == b) {
      n = a;
      return true;
    }
    if (Up) {
      x = x + Nudge;  // rounding upward
      if (x > N_MAXLOG) return false;
    } else {
      QacZTRSetRoundMode(QacZTRRoundDown);
      x = x - Nudge;
      if (x < -N_MAXLOG) return false;
    }
  }
}

}  // namespace

double E_EPSL = Bits(0x3FEFFFFFFFFFFFFE), E_EPSU = Bits(0x3FF0000000000001);
double N_LOGEL = Bits(0x3FF71547652B82FD), N_LOGEU = Bits(0x3FF71547652B82FF);
double N_EC1L = Bits(0x3FE62FFFFFFFFFFF), N_EC1U = Bits(0x3FE6300000000001);
double N_EC2L = Bits(0x3F2BD0105C60FE3E), N_EC2U = Bits(0x3F2BD0105C611B12);
double N_MAXLOG = Bits(0x40862E42FEFA39EE);
double ErangeLow = Bits(0xBFD62E42FEFA39F0), ErangeUp = Bits(0x3FD62E42FEFA39F0);
double N_MINEXP_V = Bits(0x0003FFFFFFFFFFA8), N_MAXEXP_V = Bits(0x7FEFFFFFFFFFF38E);
// The logarithm's approximation is off by up to about two units in the last
// place, so its bounds are widened by four (one unit let some bounds cross
// the true value).
double L_EPSL = Bits(0x3FEFFFFFFFFFFFF8), L_EPSU = Bits(0x3FF0000000000004);

double p6 = Bits(0x3F0809A76A5F974F), p5 = Bits(0x3FDFE7EED9795A1A), p4 = Bits(0x401A40A2C66C74C9),
       p3 = Bits(0x403DC9A97E3D411D), p2 = Bits(0x404E4E6D64EBDCDC), p1 = Bits(0x404C5E122519D312),
       p0 = Bits(0x4033E3A589B13130);
double q5 = Bits(0x402E10160DFBD0A2), q4 = Bits(0x4054AF6D47AE79C7), q3 = Bits(0x406B9542A44B455A),
       q2 = Bits(0x40733411298310D7), q1 = Bits(0x406ADE942A8D3423), q0 = Bits(0x404DD5784E89C9C8);
double r2 = Bits(0xBFE9443DDC6C0E84), r1 = Bits(0x403062FC73027B6B), r0 = Bits(0xC050090611222A20);
double s2 = Bits(0xC041D60D43EC6D0A), s1 = Bits(0x40738180112AE40E), s0 = Bits(0xC0880D8919B33F3B);

void QacZTRInitExp() {
  QacZTRRoundGuard guard;
  E_EPSL = Bits(0x3FEFFFFFFFFFFFFE);
  E_EPSU = Bits(0x3FF0000000000001);
  N_LOGEL = Bits(0x3FF71547652B82FD);
  N_LOGEU = Bits(0x3FF71547652B82FF);
  N_EC1L = Bits(0x3FE62FFFFFFFFFFF);
  N_EC1U = Bits(0x3FE6300000000001);
  N_EC2L = Bits(0x3F2BD0105C60FE3E);
  N_EC2U = Bits(0x3F2BD0105C611B12);
  N_MAXLOG = Bits(0x40862E42FEFA39EE);
  ErangeLow = Bits(0xBFD62E42FEFA39F0);
  ErangeUp = Bits(0x3FD62E42FEFA39F0);
  N_MINEXP_V = Bits(0x0003FFFFFFFFFFA8);
  N_MAXEXP_V = Bits(0x7FEFFFFFFFFFF38E);
  L_EPSL = Bits(0x3FEFFFFFFFFFFFF8);
  L_EPSU = Bits(0x3FF0000000000004);
  Ln2Low = Bits(0x3FE62E42FEFA39EF);
  Ln2Up = Bits(0x3FE62E42FEFA39F0);
  Ln10Low = Bits(0x40026BB1BBB55515);
  Ln10Up = Bits(0x40026BB1BBB55516);
  ELow = Bits(0x4005BF0A8B145769);
  EUp = Bits(0x4005BF0A8B14576A);
  InvLn2Low = QacZTRDivDown(1.0, Ln2Up);
  InvLn2Up = QacZTRDivUp(1.0, Ln2Low);
  InvLn10Low = QacZTRDivDown(1.0, Ln10Up);
  InvLn10Up = QacZTRDivUp(1.0, Ln10Low);
}

void QacZTRInitLog() {
  p6 = Bits(0x3F0809A76A5F974F);
  p5 = Bits(0x3FDFE7EED9795A1A);
  p4 = Bits(0x401A40A2C66C74C9);
  p3 = Bits(0x403DC9A97E3D411D);
  p2 = Bits(0x404E4E6D64EBDCDC);
  p1 = Bits(0x404C5E122519D312);
  p0 = Bits(0x4033E3A589B13130);
  q5 = Bits(0x402E10160DFBD0A2);
  q4 = Bits(0x4054AF6D47AE79C7);
  q3 = Bits(0x406B9542A44B455A);
  q2 = Bits(0x40733411298310D7);
  q1 = Bits(0x406ADE942A8D3423);
  q0 = Bits(0x404DD5784E89C9C8);
  r2 = Bits(0xBFE9443DDC6C0E84);
  r1 = Bits(0x403062FC73027B6B);
  r0 = Bits(0xC050090611222A20);
  s2 = Bits(0xC041D60D43EC6D0A);
  s1 = Bits(0x40738180112AE40E);
  s0 = Bits(0xC0880D8919B33F3B);
}

void QacZTRInitTrigo() {
  PiLow = Bits(0x400921FB54442D17);
  PiUp = Bits(0x400921FB54442D19);
  HalfPiLow = Bits(0x3FF921FB54442D17);
  HalfPiUp = Bits(0x3FF921FB54442D19);
}

double N_ExpLow(double x) {
  double n;
  if (!ReductionInteger<false>(x, n)) return 0.0;
  QacZTRINTERVAL c1, c2;
  c1.mult(n, n, N_EC1L, N_EC1U);
  c2.mult(n, n, N_EC2L, N_EC2U);
  double g = QacZTRAddDown(QacZTRSubDown(x, c1.upper), c2.lower);
  if (!(g > ErangeLow)) g = ErangeLow;
  const double v = ExpCore(g);
  QacZTRSetRoundMode(QacZTRRoundDown);
  return std::ldexp(v * E_EPSL, static_cast<int32_t>(n));
}

double N_ExpUp(double x) {
  QacZTRRoundGuard guard;
  double n;
  if (!ReductionInteger<true>(x, n)) return INFINITY;
  QacZTRINTERVAL c1, c2;
  c1.mult(n, n, N_EC1L, N_EC1U);
  c2.mult(n, n, N_EC2L, N_EC2U);
  double g = QacZTRAddUp(QacZTRSubUp(x, c1.lower), c2.upper);
  if (g > ErangeUp) g = ErangeUp;
  const double v = ExpCore(g);
  QacZTRSetRoundMode(QacZTRRoundUp);
  return std::ldexp(v * E_EPSU, static_cast<int32_t>(n));
}

double QacZTR_NlogApp(double m, int32_t& e) {
  QacZTRRoundGuard guard;
  QacZTRSetRoundMode(QacZTRRoundNearest);
  if (e < -2 || e > 2) {
    double z, y;
    if (m < SqrtHalf) {
      --e;
      z = m - Half;
      y = Half * z + Half;
    } else {
      z = (m - Half) - Half;
      y = Half * m + Half;
    }
    const double w = z / y, t = w * w;
    const double r = std::fma(std::fma(r2, t, r1), t, r0);
    const double s = std::fma(std::fma(t + s2, t, s1), t, s0);
    return w + w * (t * r / s);
  }
  double x;
  if (m < SqrtHalf) {
    --e;
    x = 2.0 * m - 1.0;
  } else {
    x = m - 1.0;
  }
  const double z = x * x;
  double p = std::fma(p6, x, p5);
  p = std::fma(p, x, p4);
  p = std::fma(p, x, p3);
  p = std::fma(p, x, p2);
  p = std::fma(p, x, p1);
  p = std::fma(p, x, p0);
  double q = x + q5;
  q = std::fma(q, x, q4);
  q = std::fma(q, x, q3);
  q = std::fma(q, x, q2);
  q = std::fma(q, x, q1);
  q = std::fma(q, x, q0);
  return x - z / 2.0 + x * (z * p / q);
}

double QacZTR_LlogLow(double x) {
  QacZTRRoundGuard guard;
  int exponent;
  const double m = std::frexp(x, &exponent);
  int32_t e = exponent;
  double v = QacZTR_NlogApp(m, e);
  if (v > 0)
    v = QacZTRMulDown(v, L_EPSL);
  else if (v < 0)
    v = QacZTRMulUp(v, L_EPSU);
  else
    v = QacZTRSubDown(v, Nudge);
  if (e != 0) {
    const double t = QacZTRMulUp(e, C2);
    v = QacZTRSubDown(v, t);
    v = std::fma(static_cast<double>(e), C1, v);  // rounding downward
  }
  return v;
}

double QacZTR_LlogUp(double x) {
  QacZTRRoundGuard guard;
  int exponent;
  const double m = std::frexp(x, &exponent);
  int32_t e = exponent;
  double v = QacZTR_NlogApp(m, e);
  if (v > 0)
    v = QacZTRMulUp(v, L_EPSU);
  else if (v < 0)
    v = QacZTRMulDown(v, L_EPSL);
  else
    v = QacZTRAddUp(v, Nudge);
  if (e != 0) {
    const double t = QacZTRMulDown(e, C2);
    v = QacZTRSubUp(v, t);
    v = std::fma(static_cast<double>(e), C1, v);  // rounding upward
  }
  return v;
}

namespace {

double PowerDown(double x, double ylo, double yhi) {
  if (x == 0) return 0.0;
  if (x > DBL_MAX) return DBL_MAX;
  const double l = QacZTR_LlogLow(x);
  const double p = QacZTRMulDown(l, l > 0 ? ylo : yhi);
  if (p > N_MAXLOG) return N_MAXEXP_V;
  if (p < -N_MAXLOG) return 0.0;
  return N_ExpLow(p);
}

double PowerUp(double x, double ylo, double yhi) {
  if (x == 0) return 0.0;
  if (x > DBL_MAX) return INFINITY;
  const double u = QacZTR_LlogUp(x);
  const double p = QacZTRMulUp(u, u > 0 ? yhi : ylo);
  if (p > N_MAXLOG) return INFINITY;
  if (p < -N_MAXLOG) return N_MINEXP_V;
  return N_ExpUp(p);
}

}  // namespace

double QacZTRFloatPowerDown(double x, double y) { return PowerDown(x, y, y); }
double QacZTRFloatPowerUp(double x, double y) { return PowerUp(x, y, y); }

double QacZTRFloatPowerDown(double x, double ylo, double yhi) { return x == 1 ? 1.0 : PowerDown(x, ylo, yhi); }
double QacZTRFloatPowerUp(double x, double ylo, double yhi) { return x == 1 ? 1.0 : PowerUp(x, ylo, yhi); }

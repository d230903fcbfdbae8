#include "engine/core/base/platform.h"

#include <cfenv>

void QacZTRSetRoundMode(long mode) {
  switch (mode) {
    case QacZTRRoundNearest:
      std::fesetround(FE_TONEAREST);
      break;
    case QacZTRRoundUp:
      std::fesetround(FE_UPWARD);
      break;
    case QacZTRRoundDown:
      std::fesetround(FE_DOWNWARD);
      break;
    default:
      break;
  }
}

QacZTRRoundMode QacZTRGetRoundMode() {
  switch (std::fegetround()) {
    case FE_TONEAREST:
      return QacZTRRoundNearest;
    case FE_UPWARD:
      return QacZTRRoundUp;
    case FE_DOWNWARD:
      return QacZTRRoundDown;
    default:
      return QacZTRRoundUnchanged;
  }
}

// How the manager drives the bit-set trail of the reversible tree bit sets:
// its index in every choice point, its restore on backtrack, its recording
// switch with the trail's.
#pragma once

class QacZTRManagerI;

#include "engine/core/bits/bits_trail.h"

inline QacBits::TrailI* QacZTRNewBitsTrail(QacZTRManagerI* m) { return new QacBits::TrailI(m); }
inline void QacZTRDeleteBitsTrail(QacBits::TrailI* t) { delete t; }
inline unsigned long QacZTRBitsTrailIndex(const QacBits::TrailI* t) { return t->getIndex(); }
inline void QacZTRRestoreBitsTrail(QacBits::TrailI* t, unsigned long level) { t->restore(level); }
inline void QacZTRRecordBitsTrail(QacBits::TrailI* t) { t->setTrailing(true); }
inline void QacZTRClearBitsTrail(QacBits::TrailI* t) { t->clear(); }
inline long QacZTRBitsTrailMemory(const QacBits::TrailI* t) { return t->getMemory(); }

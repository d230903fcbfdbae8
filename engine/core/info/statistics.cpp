#include "engine/core/info/statistics.h"

#include <climits>

#include "engine/model/errors/reporter.h"

void QacThrowReadOnlyInfo(const char* name) { throw QacLaErrorReporter::exceptionUnsettableInfo(name); }

void QacCumulableInfoSet::combine(const QacInfoSet& other, int sign) {
  for (long id : QacInfoFieldOrder<QacInfoKind::MasterStatistics>::ids) {
    const long p = Kind::data.positions[QacInfoKindTable::SlotOf(id)];
    if (Kind::data.types[p] == QacCommon::InfoType::Int) {
      const long v = other.getInfo(QacCommon::IntInfo(id));
      long r;
      const bool overflow = sign > 0 ? __builtin_add_overflow(_values[p].i, v, &r) : __builtin_sub_overflow(_values[p].i, v, &r);
      if (overflow) r = (sign > 0) == (v > 0) ? LONG_MAX : LONG_MIN;
      _values[p].i = r;
    } else {
      const double v = other.getInfo(QacCommon::NumInfo(id));
      _values[p].d = sign > 0 ? _values[p].d + v : _values[p].d - v;
    }
  }
}

template class QacStatisticsInfoSetT<QacInfoKind::EngineStatistics>;
template class QacStatisticsInfoSetT<QacInfoKind::MasterStatistics>;
template class QacStatisticsInfoSetT<QacInfoKind::ExtractionStatistics>;
template class QacStatisticsInfoSetT<QacInfoKind::EngineIdleTime>;

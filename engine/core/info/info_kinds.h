// Compile-time tables of the kinds of information set, generated from the
// info list: identifiers by position, positions by identifier, value types
// and which infos a kind derives from others.
#pragma once

#include "engine/core/info/info_set.h"

namespace QacInfoKinds {

struct Row {
  long id;
  QacCommon::InfoType type;
  bool derived;
  bool in[7];  // by QacInfoKind
};

inline constexpr Row kRows[] = {
#define QAC_INFO_ROW(name, id, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  {id, QacCommon::InfoType::type, derived != 0, {true, eng != 0, srch != 0, stat != 0, mast != 0, extr != 0, idle != 0}},
    QAC_INFO_LIST(QAC_INFO_ROW)
#undef QAC_INFO_ROW
};

template <QacInfoKind K>
constexpr long CountOf() {
  long c = 0;
  for (const Row& r : kRows) c += r.in[int(K)] ? 1 : 0;
  return c;
}

template <QacInfoKind K>
struct Data {
  long ids[CountOf<K>()];
  signed char positions[QacInfoKindTable::SlotCount];
  QacCommon::InfoType types[CountOf<K>()];
  bool derived[CountOf<K>()];
};

template <QacInfoKind K>
constexpr Data<K> Build() {
  Data<K> d{};
  for (long s = 0; s < QacInfoKindTable::SlotCount; ++s) d.positions[s] = -1;
  long c = 0;
  for (const Row& r : kRows) {
    if (!r.in[int(K)]) continue;
    d.ids[c] = r.id;
    d.types[c] = r.type;
    d.derived[c] = r.derived;
    d.positions[QacInfoKindTable::SlotOf(r.id)] = static_cast<signed char>(c);
    ++c;
  }
  return d;
}

template <QacInfoKind K>
struct Table {
  static constexpr long count = CountOf<K>();
  static constexpr Data<K> data = Build<K>();
  // Position of an identifier the kind holds, checked at compile time.
  template <long Id>
  static constexpr long PositionOf() {
    constexpr long p = data.positions[QacInfoKindTable::SlotOf(Id)];
    static_assert(p >= 0, "the kind does not hold this info");
    return p;
  }
};

}  // namespace QacInfoKinds

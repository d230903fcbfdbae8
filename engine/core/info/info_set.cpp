#include "engine/core/info/info_set.h"

#include <ostream>

#include "engine/model/errors/reporter.h"

namespace {

struct Row {
  long id;
  bool in[7];  // by QacInfoKind
};

constexpr Row kRows[] = {
#define QAC_INFO_ROW(name, id, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  {id, {true, eng != 0, srch != 0, stat != 0, mast != 0, extr != 0, idle != 0}},
    QAC_INFO_LIST(QAC_INFO_ROW)
#undef QAC_INFO_ROW
};

template <int K>
constexpr long CountOf() {
  long c = 0;
  for (const Row& r : kRows) c += r.in[K] ? 1 : 0;
  return c;
}

template <int K>
struct KindData {
  long ids[CountOf<K>()];
  signed char positions[QacInfoKindTable::SlotCount];
};

template <int K>
constexpr KindData<K> Build() {
  KindData<K> d{};
  for (long s = 0; s < QacInfoKindTable::SlotCount; ++s) d.positions[s] = -1;
  long c = 0;
  for (const Row& r : kRows) {
    if (!r.in[K]) continue;
    d.ids[c] = r.id;
    d.positions[QacInfoKindTable::SlotOf(r.id)] = static_cast<signed char>(c);
    ++c;
  }
  return d;
}

template <int K>
struct KindTable {
  static constexpr KindData<K> data = Build<K>();
  static constexpr QacInfoKindTable table = {CountOf<K>(), data.ids, data.positions};
};

static_assert(CountOf<0>() == 79 && CountOf<1>() == 43 && CountOf<2>() == 31 && CountOf<3>() == 26 &&
              CountOf<4>() == 13 && CountOf<5>() == 18 && CountOf<6>() == 5);

[[noreturn]] void ThrowIncompatible(const QacInfoCatalog::Descriptor* d, QacCommon::InfoType wanted) {
  throw QacLaErrorReporter::exceptionIncompatibleInfoType(QacGetInfoTypeName(d->type), d->name,
                                                          QacGetInfoTypeName(wanted));
}

[[noreturn]] void ThrowInvalidType(const QacInfoCatalog::Descriptor* d) {
  throw QacLaErrorReporter::exceptionInvalidInfoType(long(d->type));
}

bool IsValidType(QacCommon::InfoType type) { return QacGetInfoTypeName(type) != nullptr; }

// A null text marks the stream bad and writes nothing.
void WriteText(std::ostream& out, const char* text) {
  if (text) out << text;
  else out.setstate(std::ios_base::badbit);
}

}  // namespace

const QacInfoKindTable& QacGetInfoKindTable(QacInfoKind kind) {
  switch (kind) {
    case QacInfoKind::CP: return KindTable<0>::table;
    case QacInfoKind::Engine: return KindTable<1>::table;
    case QacInfoKind::EngineSearch: return KindTable<2>::table;
    case QacInfoKind::EngineStatistics: return KindTable<3>::table;
    case QacInfoKind::MasterStatistics: return KindTable<4>::table;
    case QacInfoKind::ExtractionStatistics: return KindTable<5>::table;
    case QacInfoKind::EngineIdleTime: break;
  }
  return KindTable<6>::table;
}

void QacThrowUnknownInfo(long id) { throw QacLaErrorReporter::exceptionUnknownInfoSetElement(id); }

QacInfoSet::Iterator::Iterator(const QacInfoSet* s) : set(s), index(0), end(s->getNumberOfInfos()), descriptor(nullptr) {
  updateDescriptorFromIndex();
}

QacInfoSet::Iterator::Iterator(const QacInfoSet* s, long n) : set(s), index(n), end(n + 1), descriptor(nullptr) {
  updateDescriptorFromIndex();
}

void QacInfoSet::Iterator::updateDescriptorFromIndex() {
  descriptor = ok() ? set->getInfoCatalog()->getDescriptorById(set->getNthInfoId(index)) : nullptr;
}

long QacInfoSet::Iterator::getIntValue() const {
  switch (descriptor->type) {
    case QacCommon::InfoType::Int: return set->getInfo(QacCommon::IntInfo(descriptor->id));
    case QacCommon::InfoType::Num: return long(set->getInfo(QacCommon::NumInfo(descriptor->id)));
    default: break;
  }
  if (!IsValidType(descriptor->type)) ThrowInvalidType(descriptor);
  ThrowIncompatible(descriptor, QacCommon::InfoType::Int);
}

double QacInfoSet::Iterator::getNumValue() const {
  switch (descriptor->type) {
    case QacCommon::InfoType::Num: return set->getInfo(QacCommon::NumInfo(descriptor->id));
    case QacCommon::InfoType::Int: return double(set->getInfo(QacCommon::IntInfo(descriptor->id)));
    default: break;
  }
  if (!IsValidType(descriptor->type)) ThrowInvalidType(descriptor);
  ThrowIncompatible(descriptor, QacCommon::InfoType::Num);
}

const char* QacInfoSet::Iterator::getStringValue() const {
  if (descriptor->type == QacCommon::InfoType::String) return set->getInfo(QacCommon::StringInfo(descriptor->id));
  if (!IsValidType(descriptor->type)) ThrowInvalidType(descriptor);
  ThrowIncompatible(descriptor, QacCommon::InfoType::String);
}

const QacLaObjectiveValue* QacInfoSet::Iterator::getLayerObjectiveValueValue() const {
  if (descriptor->type == QacCommon::InfoType::LayerObjectiveValue)
    return set->getInfo(QacCommon::LayerObjectiveValueInfo(descriptor->id));
  if (!IsValidType(descriptor->type)) ThrowInvalidType(descriptor);
  ThrowIncompatible(descriptor, QacCommon::InfoType::LayerObjectiveValue);
}

const QacLaSolution* QacInfoSet::Iterator::getLayerSolutionValue() const {
  if (descriptor->type == QacCommon::InfoType::LayerSolution)
    return set->getInfo(QacCommon::LayerSolutionInfo(descriptor->id));
  if (!IsValidType(descriptor->type)) ThrowInvalidType(descriptor);
  ThrowIncompatible(descriptor, QacCommon::InfoType::LayerSolution);
}

void QacInfoSet::display(std::ostream& out) const {
  Iterator it(this);
  while (it.ok()) {
    WriteText(out, it.descriptor->name);
    out << ": ";
    switch (it.descriptor->type) {
      case QacCommon::InfoType::Int: out << it.getIntValue(); break;
      case QacCommon::InfoType::Num: out << it.getNumValue(); break;
      case QacCommon::InfoType::String: WriteText(out, it.getStringValue()); break;
      case QacCommon::InfoType::LayerObjectiveValue:
        out << static_cast<const void*>(it.getLayerObjectiveValueValue());
        break;
      case QacCommon::InfoType::LayerSolution: out << static_cast<const void*>(it.getLayerSolutionValue()); break;
      default: ThrowInvalidType(it.descriptor);
    }
    ++it;
    if (it.ok()) out << ", ";
  }
}

std::ostream& operator<<(std::ostream& out, const QacInfoSet& set) {
  set.display(out);
  return out;
}

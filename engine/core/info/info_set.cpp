#include "engine/core/info/info_set.h"

#include <ostream>

#include "engine/core/info/info_kinds.h"
#include "engine/core/params/catalog.h"
#include "engine/model/errors/reporter.h"

namespace {

template <QacInfoKind K>
struct KindTable {
  typedef QacInfoKinds::Table<K> T;
  static constexpr QacInfoKindTable table = {T::count, T::data.ids, T::data.positions, T::data.types, T::data.derived};
};

static_assert(QacInfoKinds::CountOf<QacInfoKind::CP>() == 79 && QacInfoKinds::CountOf<QacInfoKind::Engine>() == 43 &&
              QacInfoKinds::CountOf<QacInfoKind::EngineSearch>() == 31 &&
              QacInfoKinds::CountOf<QacInfoKind::EngineStatistics>() == 26 &&
              QacInfoKinds::CountOf<QacInfoKind::MasterStatistics>() == 13 &&
              QacInfoKinds::CountOf<QacInfoKind::ExtractionStatistics>() == 18 &&
              QacInfoKinds::CountOf<QacInfoKind::EngineIdleTime>() == 5);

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
    case QacInfoKind::CP: return KindTable<QacInfoKind::CP>::table;
    case QacInfoKind::Engine: return KindTable<QacInfoKind::Engine>::table;
    case QacInfoKind::EngineSearch: return KindTable<QacInfoKind::EngineSearch>::table;
    case QacInfoKind::EngineStatistics: return KindTable<QacInfoKind::EngineStatistics>::table;
    case QacInfoKind::MasterStatistics: return KindTable<QacInfoKind::MasterStatistics>::table;
    case QacInfoKind::ExtractionStatistics: return KindTable<QacInfoKind::ExtractionStatistics>::table;
    case QacInfoKind::EngineIdleTime: break;
  }
  return KindTable<QacInfoKind::EngineIdleTime>::table;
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

const char* QacInfoSet::Iterator::getValueName() const {
  if (!descriptor->symbolic) return nullptr;
  const QacSymbolicValueCatalog* values = set->getInfoCatalog()->getSymbolicValueCatalog();
  return values ? values->getSymbolicValueName(getNumValue()) : nullptr;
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

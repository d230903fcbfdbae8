// Tuples read from data text: items of tuple sets (by position or by name)
// and index tuples of arrays indexed by tuple sets. A tuple is written as its
// leaf components into one flat row of cells, reused for every tuple.
#include <sstream>

#include "language/arrays/map.h"
#include "language/elements/map_helper.h"
#include "language/tuples/tuple_map.h"
#include "language/messages/messages.h"
#include "language/tuples/tupleset.h"
#include "language/types/type.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/env/symbol.h"
#include "src/data/loader.h"

using Keys = QorKalMessages;

namespace {

QorTupleCellArrayI* NewRow(QorEnvI* env, long n) {
  QorGenAlloc* alloc = env->getGeneralAllocator();
  return new (alloc) QorTupleCellArrayI(QorMemoryManager(alloc), n);
}

QorKalTupleType const& TupleOf(QorKalType const* type) {
  if (!type || !type->isTuple()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *type->asTuple();
}

// Every leaf of a row at its zero: numbers 0, strings empty, sets none.
void ResetRow(QorEnvI* env, QorTupleCellArray row, long first, std::vector<QorKalType const*> const& leaves) {
  for (size_t i = 0; i < leaves.size(); ++i) {
    QorKalType const* leaf = leaves[i];
    long at = first + static_cast<long>(i);
    if (leaf->isInt()) {
      row.setIntValue(at, 0);
    } else if (leaf->isFloat()) {
      row.setNumValue(at, 0.0);
    } else if (leaf->isString()) {
      row.setSymbolValue(at, env->makeSymbol(""));
    } else {
      row.setAnyValue(at, nullptr);
    }
  }
}

}  // namespace

namespace {

bool Contains(std::vector<long> const* list, long value) {
  if (!list) return false;
  for (long v : *list)
    if (v == value) return true;
  return false;
}

// The own columns of a collection that refer to other tuple sets.
std::vector<long> ReferencedColumns(QorTupleCollectionI* collection) {
  std::vector<long> columns;
  if (!collection || !collection->hasReference()) return columns;
  QorIntFixedArrayI* positions = collection->getReferenceColumns();
  for (long p = 0, n = positions ? positions->getSize() : 0; p < n; ++p) {
    long c = positions->get(p);
    if (c >= 0 && !Contains(&columns, c)) columns.push_back(c);
  }
  return columns;
}

}  // namespace

QorKalTupleLayout::QorKalTupleLayout(QorKalTupleType const& type, std::vector<long> const* referenced) {
  for (long i = 0; i < type.getComponentCount(); ++i) {
    QorKalType const* component = type.getComponentType(i);
    first.push_back(static_cast<long>(leaves.size()));
    if (component && component->isTuple()) {
      QorKalTupleType const* nested = component->asTuple();
      if ((type.getKeyOf() || Contains(referenced, i)) && nested->getKeyType()) nested = nested->getKeyType();
      QorKalTupleLayout inner(*nested);
      leaves.insert(leaves.end(), inner.leaves.begin(), inner.leaves.end());
    } else {
      leaves.push_back(component);
    }
    width.push_back(static_cast<long>(leaves.size()) - first.back());
  }
}

// ---- tuple loader

QorKalDataElementLoader::TupleValueLoader::TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value,
                                                            Mode mode, QorTupleSetI* target, QorTupleCellArrayI* row,
                                                            long first, long check)
    : ValueLoader(owner, value),
      _mode(mode),
      _tuple(&TupleOf(value.getType())),
      _layout(*_tuple, nullptr),
      _target(target),
      _row(row),
      _first(first),
      _check(check) {
  if (_target && _target->hasReference()) {
    _referenced = ReferencedColumns(_target);
    _layout = QorKalTupleLayout(*_tuple, &_referenced);
  }
  if (!_row || _first + static_cast<long>(_layout.leaves.size()) > _row->getSize())
    throw QorKalAssertFailed(__FILE__, __LINE__);
  for (QorKalType const* leaf : _layout.leaves)
    if (!leaf) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (_mode != Nested) ResetRow(getEnv(), QorTupleCellArray(_row), _first, _layout.leaves);
}

QorKalDataElementLoader::TupleValueLoader::TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value)
    : ValueLoader(owner, value),
      _mode(Positional),
      _tuple(&TupleOf(value.getType())),
      _layout(*_tuple, nullptr),
      _target(nullptr),
      _row(nullptr),
      _first(0),
      _check(1) {
  auto* object = value.getTag() == QorKalValue::POINTER ? static_cast<QorRttiEnvObjectI*>(value.getPointer()) : nullptr;
  auto* tuple = object && object->isType(QorTupleI::GetTypeInfo()) ? static_cast<QorTupleI*>(object) : nullptr;
  if (!tuple || !tuple->getCollection()) throw QorKalAssertFailed(__FILE__, __LINE__);
  for (QorKalType const* leaf : _layout.leaves)
    if (!leaf) throw QorKalAssertFailed(__FILE__, __LINE__);
  _elementCollection = tuple->getCollection();
  _ownRow = NewRow(getEnv(), static_cast<long>(_layout.leaves.size()));
  _row = _ownRow;
  ResetRow(getEnv(), QorTupleCellArray(_row), 0, _layout.leaves);
}

QorKalDataElementLoader::TupleValueLoader::TupleValueLoader(QorKalDataElementLoader& owner, QorKalValue const& value,
                                                            bool named, QorTupleCollectionI* items, long line)
    : ValueLoader(owner, value),
      _mode(named ? Named : Positional),
      _tuple(&TupleOf(value.getType())),
      _layout(*_tuple, nullptr),
      _target(nullptr),
      _row(nullptr),
      _first(0),
      _check(0),
      _elementCollection(items),
      _elementLine(line) {
  if (!items || line < 0) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (items->hasReference()) {
    // Referenced components are written by their keys.
    _referenced = ReferencedColumns(items);
    _layout = QorKalTupleLayout(*_tuple, &_referenced);
  }
  for (QorKalType const* leaf : _layout.leaves)
    if (!leaf) throw QorKalAssertFailed(__FILE__, __LINE__);
  _ownRow = NewRow(getEnv(), static_cast<long>(_layout.leaves.size()));
  _row = _ownRow;
  ResetRow(getEnv(), QorTupleCellArray(_row), 0, _layout.leaves);
}

QorKalDataElementLoader::TupleValueLoader::~TupleValueLoader() { delete _ownRow; }

// Positional and index tuples count leaves; named and nested ones count components.
QorKalType const* QorKalDataElementLoader::TupleValueLoader::currentLeaf() const {
  if (_mode == Positional || _mode == Index) return _layout.leaves[static_cast<size_t>(_filled)];
  return _tuple->getComponentType(_component);
}

void QorKalDataElementLoader::TupleValueLoader::checkRoom() const {
  bool byLeaf = _mode == Positional || _mode == Index;
  long expected = byLeaf ? static_cast<long>(_layout.leaves.size()) : _tuple->getComponentCount();
  long isKey = _tuple->getKeyOf() ? 1 : 0;
  if (_filled >= expected || (!byLeaf && _component >= expected)) throw TupleNotOpen(expected, isKey);
}

void QorKalDataElementLoader::TupleValueLoader::advance(long) {
  ++_filled;
  if (_mode == Named || _mode == Nested) ++_component;
}

long QorKalDataElementLoader::TupleValueLoader::cellOf() const {
  if (_mode == Positional || _mode == Index) return _first + _filled;
  return _first + _layout.first[static_cast<size_t>(_component)];
}

void QorKalDataElementLoader::TupleValueLoader::addIntItem(long v) {
  checkRoom();
  QorKalType const* leaf = currentLeaf();
  QorTupleCellArray row(_row);
  if (leaf->isInt()) {
    row.setIntValue(cellOf(), v);
  } else if (leaf->isFloat()) {
    row.setNumValue(cellOf(), static_cast<double>(v));
  } else {
    QorKalDataDefaultLoader::addIntItem(v);
  }
  advance(1);
}

void QorKalDataElementLoader::TupleValueLoader::addNumItem(double v) {
  checkRoom();
  if (!currentLeaf()->isFloat()) QorKalDataDefaultLoader::addNumItem(v);
  QorTupleCellArray(_row).setNumValue(cellOf(), v);
  advance(1);
}

void QorKalDataElementLoader::TupleValueLoader::addStringItem(char const* v) {
  checkRoom();
  if (!currentLeaf()->isString()) QorKalDataDefaultLoader::addStringItem(v);
  QorTupleCellArray(_row).setSymbolValue(cellOf(), getEnv()->makeSymbol(v ? v : ""));
  advance(1);
}

void QorKalDataElementLoader::TupleValueLoader::setItemName(char const* name) {
  if (_mode != Named && _mode != Nested) QorKalDataDefaultLoader::setItemName(name);
  long index = _tuple->findComponentIndex(name);
  if (index < 0) throw QorKalTupleType::NoComponent(getExpectedInfo(), name ? name : "");
  _component = index;
}

void QorKalDataElementLoader::TupleValueLoader::startTuple() {
  if (_mode == Named || _mode == Nested) {
    startNamedTuple();
    return;
  }
  checkRoom();
  // Brackets inside a positional tuple only group its leaves.
  ++_depth;
}

void QorKalDataElementLoader::TupleValueLoader::startNamedTuple() {
  if (_mode != Named && _mode != Nested) QorKalDataDefaultLoader::startNamedTuple();
  checkRoom();
  QorKalType const* component = _tuple->getComponentType(_component);
  if (!component || !component->isTuple()) QorKalDataDefaultLoader::startNamedTuple();
  QorKalValue nested = QorKalValue::Pointer(nullptr);
  nested.setType(nestedType(_component));
  long at = cellOf();
  advance(1);
  _owner.pushLoader(new (getEnv()) TupleValueLoader(_owner, nested, Nested, nullptr, _row, at, 0));
}

// A nested tuple that refers to another tuple set, or inside a key, is written by its key.
QorKalType const* QorKalDataElementLoader::TupleValueLoader::nestedType(long component) const {
  QorKalTupleType const* nested = _tuple->getComponentType(component)->asTuple();
  if ((_tuple->getKeyOf() || Contains(&_referenced, component)) && nested->getKeyType()) return nested->getKeyType();
  return nested;
}

void QorKalDataElementLoader::TupleValueLoader::endNamedTuple() {
  if (_mode != Named && _mode != Nested) QorKalDataDefaultLoader::endNamedTuple();
  close();
}

void QorKalDataElementLoader::TupleValueLoader::endTuple() {
  if (_mode == Named || _mode == Nested) {
    close();
    return;
  }
  --_depth;
  if (_depth >= 0 && _mode == Positional) return;
  if (_depth >= 0 && _mode == Index) return;
  if (_mode == Index || _depth < -1) QorKalDataDefaultLoader::endTuple();
  close();
}

void QorKalDataElementLoader::TupleValueLoader::endItemTupleIndex() {
  if (_mode != Index || _depth != 0) QorKalDataDefaultLoader::endItemTupleIndex();
  close();
}

void QorKalDataElementLoader::TupleValueLoader::close() {
  try {
    bool byLeaf = _mode == Positional || _mode == Index;
    long expected = byLeaf ? static_cast<long>(_layout.leaves.size()) : _tuple->getComponentCount();
    long isKey = _tuple->getKeyOf() ? 1 : 0;
    if (_filled != expected) throw TupleNotClosed(expected, isKey);
    if (_elementCollection && _elementLine >= 0) {
      if (_elementCollection->hasReference()) {
        // Referenced tuples given by their keys become their full cells.
        QorTupleCellArray full = _elementCollection->initNormalizedCommitCells(QorTupleCellArray(_row));
        try {
          _elementCollection->setLine(_elementLine, full);
        } catch (...) {
          _elementCollection->releaseNormalizedCells(full);
          throw;
        }
        _elementCollection->releaseNormalizedCells(full);
      } else {
        _elementCollection->setLine(_elementLine, QorTupleCellArray(_row));
      }
    } else if (_elementCollection) {
      auto* tuple = static_cast<QorTupleI*>(_value.getPointer());
      _elementCollection->setLine(tuple->getIndex(), QorTupleCellArray(_row));
    } else if (_mode == Positional || _mode == Named) {
      if (!_target) throw QorKalAssertFailed(__FILE__, __LINE__);
      // Named tuples always go in with the duplicate tests.
      long check = _mode == Named ? 1 : _check;
      _lastIndex = _target->commitWithoutSort(QorTupleCellArray(_row), check);
      if (_lastIndex < 0) throw QorKalAssertFailed(__FILE__, __LINE__);
    }
  } catch (...) {
    _owner.popValueLoader();
    throw;
  }
  _owner.popValueLoader();
}

void QorKalDataElementLoader::TupleValueLoader::startSet() {
  checkRoom();
  QorKalType const* component = currentLeaf();
  if (!component->isSet()) QorKalDataDefaultLoader::startSet();
  QorKalType const* item = component->asSet()->getItemType();
  QorEnvI* env = getEnv();
  QorDiscreteDataCollectionI* set = nullptr;
  if (item && item->isInt()) {
    set = new (env) QorIntSetI(env);
  } else if (item && item->isFloat()) {
    set = new (env) QorNumSetI(env);
  } else if (item && item->isString()) {
    auto* names = new (env) QorAnySetI(env);
    names->setItemKind(QorDataCollection::SymbolSet);
    set = names;
  } else {
    throw QorKalInternal("unsupported set in tuple", __FILE__, __LINE__);
  }
  QorTupleCellArray(_row).setAnyValue(cellOf(), set);
  advance(1);
  QorKalValue value = QorKalValue::Pointer(set);
  value.setType(component);
  _owner.pushValueLoader(value);
}

void QorKalDataElementLoader::TupleValueLoader::startArray() {
  checkRoom();
  QorKalType const* component = currentLeaf();
  if (!component->isArray()) QorKalDataDefaultLoader::startArray();
  QorKalType const* item = component->asArray()->getItemType();
  if (item && item->isString()) throw QorKalInternal("string array in tuple", __FILE__, __LINE__);
  throw QorKalInternal("complex array in tuple", __FILE__, __LINE__);
}

// ---- tuple items of sets

QorKalDataElementLoader::SetValueLoader::~SetValueLoader() { delete _row; }

void QorKalDataElementLoader::SetValueLoader::startTuple() {
  if (!_itemType->isTuple()) QorKalDataDefaultLoader::startTuple();
  auto* set = dynamic_cast<QorTupleSetI*>(_target);
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  std::vector<long> referenced = ReferencedColumns(set);
  QorKalTupleLayout layout(*_itemType->asTuple(), &referenced);
  if (!_row) _row = NewRow(getEnv(), static_cast<long>(layout.leaves.size()));
  QorKalValue value = QorKalValue::Pointer(nullptr);
  value.setType(_itemType);
  _owner.pushLoader(new (getEnv()) TupleValueLoader(_owner, value, TupleValueLoader::Positional, set, _row, 0,
                                                    _checks ? 1 : 0));
}

void QorKalDataElementLoader::SetValueLoader::startNamedTuple() {
  if (!_itemType->isTuple()) QorKalDataDefaultLoader::startNamedTuple();
  auto* set = dynamic_cast<QorTupleSetI*>(_target);
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  std::vector<long> referenced = ReferencedColumns(set);
  QorKalTupleLayout layout(*_itemType->asTuple(), &referenced);
  if (!_row) _row = NewRow(getEnv(), static_cast<long>(layout.leaves.size()));
  QorKalValue value = QorKalValue::Pointer(nullptr);
  value.setType(_itemType);
  _owner.pushLoader(new (getEnv()) TupleValueLoader(_owner, value, TupleValueLoader::Named, set, _row, 0, 1));
}

// ---- index tuples of arrays indexed by tuple sets

QorKalDataElementLoader::ArrayValueLoader::~ArrayValueLoader() { delete _indexRow; }

void QorKalDataElementLoader::ArrayValueLoader::startItemTupleIndex() {
  if (!_indexType || !_indexType->isTuple() || _indexPending || !dynamic_cast<QorTupleSetI*>(_indexSet))
    QorKalDataDefaultLoader::startItemTupleIndex();
  QorKalTupleType const& tuple = *_indexType->asTuple();
  QorKalTupleType const* read = tuple.getKeyType() ? tuple.getKeyType() : &tuple;
  QorKalTupleLayout full(tuple);
  if (!_indexRow) _indexRow = NewRow(getEnv(), static_cast<long>(full.leaves.size()));
  // The key is read into the tail of the row, beyond the full tuple's cells.
  QorKalTupleLayout key(*read);
  long need = static_cast<long>(full.leaves.size() + key.leaves.size());
  if (_indexRow->getSize() < need) {
    delete _indexRow;
    _indexRow = NewRow(getEnv(), need);
  }
  QorKalValue value = QorKalValue::Pointer(nullptr);
  value.setType(read);
  _indexPending = true;
  _owner.pushLoader(new (getEnv()) TupleValueLoader(_owner, value, TupleValueLoader::Index, nullptr, _indexRow,
                                                    static_cast<long>(full.leaves.size()), 0));
}

void QorKalDataElementLoader::ArrayValueLoader::resolveTupleIndex() {
  if (!_indexPending) return;
  _indexPending = false;
  auto* set = dynamic_cast<QorTupleSetI*>(_indexSet);
  if (!set || !_indexType || !_indexType->isTuple()) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalTupleType const& tuple = *_indexType->asTuple();
  QorKalTupleLayout full(tuple);
  long tail = static_cast<long>(full.leaves.size());
  QorTupleCellArray row(_indexRow);
  QorEnvI* env = getEnv();
  // The full row: zeros, then the key components read at their places.
  QorGenAlloc* alloc = env->getGeneralAllocator();
  QorTupleCellArray probe(new (alloc) QorTupleCellArrayI(QorMemoryManager(alloc), tail));
  ResetRow(env, probe, 0, full.leaves);
  std::vector<long> keys;
  if (std::vector<long> const* indexes = tuple.getKeyType() ? tuple.getKeyType()->getKeyIndexes() : nullptr) {
    keys = *indexes;
  } else {
    for (long i = 0; i < tuple.getComponentCount(); ++i)
      if (!tuple.getKeyType() || tuple.isKeyComponent(i)) keys.push_back(i);
  }
  long at = tail;
  for (long k : keys) {
    long first = full.first[static_cast<size_t>(k)], width = full.width[static_cast<size_t>(k)];
    for (long j = 0; j < width; ++j) probe[first + j] = row[at++];
  }
  long position = -1;
  try {
    // The array's position of a tuple is its place in the set's order, not its row.
    const long row = set->getIndex(probe);
    position = row < 0 ? -1 : set->getTupleIndexFromAbsoluteIndex(row);
  } catch (...) {
    probe.end();
    throw;
  }
  if (position < 0) {
    std::ostringstream printed;
    printed << "<";
    for (long i = tail; i < at; ++i) {
      if (i > tail) printed << " ";
      if (row.isIntValue(i)) {
        printed << row.getIntValue(i);
      } else if (row.isNumValue(i)) {
        printed << row.getNumValue(i);
      } else if (QorSymbolI* s = row.getSymbolValue(i)) {
        printed << '"' << s->getName() << '"';
      }
    }
    printed << ">";
    probe.end();
    throw InvalidIndex(printed.str());
  }
  probe.end();
  setIndexPosition(position, "");
}

void QorKalDataElementLoader::ArrayValueLoader::startTuple() {
  resolveTupleIndex();
  if (!_tuples || !_itemType->isTuple()) QorKalDataDefaultLoader::startTuple();
  startTupleItem(false);
}

void QorKalDataElementLoader::ArrayValueLoader::startNamedTuple() {
  resolveTupleIndex();
  if (!_tuples || !_itemType->isTuple()) QorKalDataDefaultLoader::startNamedTuple();
  startTupleItem(true);
}

// The item at the current position of an array of tuples, read into its line.
void QorKalDataElementLoader::ArrayValueLoader::startTupleItem(bool named) {
  if ((long)_prefix.size() + 1 != _tuples->getNbDim()) throw QorKalAssertFailed(__FILE__, __LINE__);
  checkSize();
  std::vector<long> positions = _prefix;
  positions.push_back(_position);
  long line = QorKalTupleMapRow(_tuples, positions.data(), static_cast<long>(positions.size()));
  ++_position;
  QorKalValue value = QorKalValue::Pointer(nullptr);
  value.setType(_itemType);
  _owner.pushLoader(new (getEnv()) TupleValueLoader(_owner, value, named, _tuples->getTupleCollection(), line));
}

#include "engine/model/convert/converter.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/traversal.h"
#include "engine/model/var_nodes.h"

namespace {

char* copyName(QacAllocator* allocator, const char* name) {
  if (!name) return nullptr;
  const size_t n = std::strlen(name) + 1;
  char* copy = static_cast<char*>(allocator->allocBlock(n));
  std::memcpy(copy, name, n);
  return copy;
}

void freeName(QacAllocator* allocator, char* name) {
  if (name) allocator->freeBlock(name, std::strlen(name) + 1);
}

// Children first, each node once, entering only nodes without a record.
class RegularTraverser final : public QacLaTraverser {
 public:
  RegularTraverser(QacLaCPConverter* converter, const QacLaCatalog* catalog)
      : _converter(converter), _catalog(catalog) {}
  bool condition(QacLaObject* child, QacLaObject*) override { return _converter->getConversion(child) == nullptr; }
  void visit(QacLaObject* node) override {
    if (_converter->getConversion(node)) return;
    const QacLaSignature* signature = _catalog->getSignatureFor(node, 0);
    if (signature) signature->convert(_converter, node);
  }

 private:
  QacLaCPConverter* _converter;
  const QacLaCatalog* _catalog;
};

}  // namespace

long QacLaConverterHost::getFilterLevel(long) const { return 1; }

long QacLaConverterHost::getIntParameter(long) const { return 0; }

QacLaConverter::QacLaConverter(QacLaConverterHost* engine, const char* name)
    : _allocator(nullptr, "QacLaConverter"), _engine(engine) {
  _name = copyName(&_allocator, name);
}

QacLaConverter::~QacLaConverter() { freeName(&_allocator, _name); }

QacLaCPConverter::PlugIn::PlugIn(QacLaCPConverter* converter, const char* name) : _converter(converter) {
  _name = copyName(converter->getAllocator(), name);
}

QacLaCPConverter::PlugIn::~PlugIn() { freeName(_converter->getAllocator(), _name); }

QacLaCPConverter::QacLaCPConverter(QacLaConverterHost* engine, const char* name)
    : QacLaConverter(engine, name),
      _manager(engine->getManager()),
      _regular(this) {
  _allEqual = new QacLaAllEqualConverterPlugIn(this);
  _linear01 = new QacLaLinear01Converter(this);
  _boundClause = new QacLaBoundClauseConverter(this);
  _twoVarLeq = new QacLaTwoVarLeqConveter(this);
  _plugIns.push_back(_allEqual);
  _plugIns.push_back(_boundClause);
  _plugIns.push_back(_linear01);
  _plugIns.push_back(_twoVarLeq);
}

QacLaCPConverter::~QacLaCPConverter() { end(); }

QacLaCPConversion* QacLaCPConverter::newConversion(const QacLaCPConversion& record) {
  return new (_allocator.allocBlock(sizeof(QacLaCPConversion))) QacLaCPConversion(record);
}

void QacLaCPConverter::freeRecords(QacLaCPConversion* head) {
  while (head) {
    QacLaCPConversion* next = head->getNext();
    _allocator.freeBlock(head, sizeof(QacLaCPConversion));
    head = next;
  }
}

void QacLaCPConverter::clearConversions() {
  for (long i = 0; i < _tableCount; ++i) freeRecords(_table[i]);
  if (_table) _allocator.freeBlock(_table, sizeof(QacLaCPConversion*) * size_t(_tableCapacity));
  _table = nullptr;
  _tableCount = _tableCapacity = 0;
}

void QacLaCPConverter::freeDoneSet() {
  if (_doneWords) _allocator.freeBlock(_doneWords, sizeof(uint64_t) * size_t(_doneNbWords));
  _doneWords = nullptr;
  _doneNbWords = 0;
}

void QacLaCPConverter::resizeTable(long capacity) {
  QacLaCPConversion** fresh =
      capacity ? static_cast<QacLaCPConversion**>(_allocator.allocBlock(sizeof(QacLaCPConversion*) * size_t(capacity)))
               : nullptr;
  const long kept = _tableCount < capacity ? _tableCount : capacity;
  if (kept) std::memcpy(fresh, _table, sizeof(QacLaCPConversion*) * size_t(kept));
  for (long i = kept; i < capacity; ++i) fresh[i] = nullptr;
  for (long i = capacity; i < _tableCount; ++i) freeRecords(_table[i]);
  if (_table) _allocator.freeBlock(_table, sizeof(QacLaCPConversion*) * size_t(_tableCapacity));
  _table = fresh;
  _tableCapacity = capacity;
  _tableCount = kept;
}

void QacLaCPConverter::sizeTable(long bound) {
  if (bound != _tableCapacity) resizeTable(bound);
  for (long i = _tableCount; i < bound; ++i) _table[i] = nullptr;
  _tableCount = bound;
  growDoneSet(bound);
}

void QacLaCPConverter::growDoneSet(long bits) {
  const long words = (bits + 63) / 64;
  if (words <= _doneNbWords) return;
  uint64_t* fresh = static_cast<uint64_t*>(_allocator.allocBlock(sizeof(uint64_t) * size_t(words)));
  if (_doneNbWords) std::memcpy(fresh, _doneWords, sizeof(uint64_t) * size_t(_doneNbWords));
  for (long i = _doneNbWords; i < words; ++i) fresh[i] = 0;
  freeDoneSet();
  _doneWords = fresh;
  _doneNbWords = words;
}

void QacLaCPConverter::done(const QacLaObject* node) {
  const long id = node->getId();
  growDoneSet(id + 1);
  _doneWords[id >> 6] |= uint64_t(1) << (id & 63);
}

bool QacLaCPConverter::isDone(const QacLaObject* node) const {
  const long id = node->getId();
  return (id >> 6) < _doneNbWords && (_doneWords[id >> 6] >> (id & 63) & 1) != 0;
}

void QacLaCPConverter::setConversion(const QacLaObject* node, QacLaCPConversion* record) {
  const long id = node->getId();
  if (id >= _tableCount) {
    if (id >= _tableCapacity) resizeTable(QacLaPow2AtLeast(id + 1));
    for (long i = _tableCount; i <= id; ++i) _table[i] = nullptr;
    _tableCount = id + 1;
  }
  _table[id] = record;
  if (_recording) _recorded.push_back(const_cast<QacLaObject*>(node));
}

void QacLaCPConverter::removeConversion(const QacLaObject* node) {
  const long id = node->getId();
  if (id >= _tableCount) return;
  freeRecords(_table[id]);
  _table[id] = nullptr;
  if ((id >> 6) < _doneNbWords) _doneWords[id >> 6] &= ~(uint64_t(1) << (id & 63));
}

QacLaCPConversion* QacLaCPConverter::getConversionOrLast(const QacLaObject* node, QacLaFlavor flavor) const {
  QacLaCPConversion* r = getConversion(node);
  while (r && r->getFlavor() != flavor && r->getNext()) r = r->getNext();
  return r;
}

void QacLaCPConverter::add(QacZTRConstraintI* constraint) { _manager->add(constraint, nullptr); }

void QacLaCPConverter::unplug(PlugIn* plugIn) {
  for (auto it = _plugIns.begin(); it != _plugIns.end(); ++it) {
    if (*it != plugIn) continue;
    _plugIns.erase(it);
    return;
  }
}

long QacLaCPConverter::getNbConstraintsGrouped() const {
  long n = 0;
  for (PlugIn* p : _plugIns) n += p->getGroupedCount();
  return n;
}

QacZTRConstraintI* QacLaCPConverter::getTrueConstraint() const { return _manager->getTrueConstraint(); }

QacZTRConstraintI* QacLaCPConverter::getFalseConstraint() const { return QacNot(_manager->getTrueConstraint()); }

bool QacLaCPConverter::postFailure() {
  try {
    add(getFalseConstraint());
  } catch (const QacZTRFailException&) {
  }
  return false;
}

void QacLaCPConverter::initialize() {
  clearConversions();
  freeDoneSet();
  for (PlugIn* p : _plugIns) p->initialize();
  _engine->resetObjective();
  _engine->whenStrategyManagerInitialize();
  std::vector<QacLaObject*>().swap(_recorded);
}

void QacLaCPConverter::freeTraversers() {
  for (long i = 0; i < _traverserDepth; ++i) _traversers[i].reset();
  _traverserDepth = 0;
}

void QacLaCPConverter::saveMemory(const QacLaModel* model) {
  const std::vector<QacLaObject*>& nodes = model->getNodeTable();
  long last = -1;
  for (long i = 0; i < _tableCount; ++i) {
    if (!_table[i]) continue;
    const QacLaObject* node = i < long(nodes.size()) ? nodes[i] : nullptr;
    if (node && node->isPersistent()) {
      last = i;
      continue;
    }
    freeRecords(_table[i]);
    _table[i] = nullptr;
  }
  freeTraversers();
  resizeTable(last + 1);
  freeDoneSet();
}

void QacLaCPConverter::end() {
  clearConversions();
  freeDoneSet();
  std::vector<PlugIn*>().swap(_plugIns);
  std::vector<QacLaObject*>().swap(_recorded);
  if (_engine) _engine->resetObjective();
  for (PlugIn** p : {&_allEqual, &_linear01, &_boundClause, &_twoVarLeq}) {
    delete *p;
    *p = nullptr;
  }
  freeTraversers();
}

bool QacLaCPConverter::convertInPresolve(const QacLaModel* model) {
  _manager->setEditMode();
  bool ok;
  try {
    ok = convert(model);
  } catch (...) {
    _manager->unsetEditMode();
    throw;
  }
  _manager->unsetEditMode();
  return ok;
}

void QacLaCPConverter::postAddedConstraint(const QacLaObject* node) {
  if (!node->isAdded()) return;
  const QacLaFlavor f = node->getFlavor();
  if (f != QacLaFlavor::Constraint && f != QacLaFlavor::BoolExpr) return;
  QacZTRConstraintI* ct = getConvertedConstraint(node);
  if (ct) add(ct);
}

bool QacLaCPConverter::regularConversion(QacLaObject* node) {
  if (getConversion(node)) return true;
  if (_traverserDepth == long(_traversers.size())) _traversers.emplace_back();
  std::unique_ptr<QacLaTraverser>& slot = _traversers[size_t(_traverserDepth)];
  slot = std::make_unique<RegularTraverser>(this, node->getModel()->getCatalog());
  ++_traverserDepth;
  try {
    slot->process(node, 0, 1);
  } catch (const QacZTRFailException&) {
    // The traverser stays until saveMemory or end.
    return postFailure();
  }
  _traversers[size_t(--_traverserDepth)].reset();
  done(node);
  try {
    postAddedConstraint(node);
  } catch (const QacZTRFailException&) {
    return postFailure();
  }
  return true;
}

bool QacLaCPConverter::convertPersistentObjects(const QacLaModel* model) {
  bool ok = true;
  bool other = false;
  for (QacLaObject* node : model->getNodeTable()) {
    if (!node || !node->isPersistent()) continue;
    switch (node->getType()) {
      case QacLaType::FloatVar:
      case QacLaType::IntVar:
      case QacLaType::IntervalVar:
      case QacLaType::StateFunction:
        if (!regularConversion(node)) ok = false;
        break;
      default: other = true;
    }
  }
  if (other)
    for (QacLaObject* node : model->getNodeTable())
      if (node && node->isPersistent() && !isDone(node) && !regularConversion(node)) ok = false;
  return ok;
}

bool QacLaCPConverter::RegularPlugIn::convert(const QacLaModel* model) {
  _converter->convertPersistentObjects(model);
  const std::vector<QacLaObject*>& nodes = model->getNodeTable();
  for (size_t i = 0; i < nodes.size(); ++i) {
    QacLaObject* node = nodes[i];
    if (!node || !node->isAdded() || _converter->isDone(node)) continue;
    if (!_converter->regularConversion(node)) return false;
  }
  return true;
}

bool QacLaAllEqualConverterPlugIn::convert(const QacLaModel* model) {
  for (QacLaObject* node : model->getNodeTable()) {
    if (!node || !node->isAdded() || !node->isType(QacLaType::AllEqual)) continue;
    const QacLaObject* array = node->getChild(0);
    if (array->getNbChildren() == 0) {
      _converter->done(node);
      continue;
    }
    QacLaObject* first = array->getChild(0);
    if (!_converter->regularConversion(first)) return false;
    QacZTRIntVarI* var = _converter->getConvertedIntVar(first);
    if (!var) return false;
    for (long i = 1; i < array->getNbChildren(); ++i) {
      QacLaObject* member = array->getChild(i);
      // Only a variable not built yet can become the shared variable, and
      // it keeps its own domain; any other member is made equal to it.
      if (!member->isType(QacLaType::IntVar) || _converter->getConversion(member)) {
        if (!_converter->regularConversion(member)) return false;
        _converter->add(QacEq(var, _converter->getConvertedIntExpr(member)));
        continue;
      }
      const QacLaIntVar* v = static_cast<const QacLaIntVar*>(member);
      var->setRange(v->getLB(), v->getUB());
      if (v->getValueCount() > 0) var->setDomain(v->getValueCount(), v->getValues());
      const char* name = model->getName(member);
      if (name) var->setName(name);
      _converter->setConversion(member, _converter->newConversion(QacLaCPConversion(var, QacLaFlavor::IntVar)));
      _converter->done(member);
    }
    _converter->done(node);
  }
  return true;
}

bool QacLaCPConverter::convert(const QacLaModel* model) {
  sizeTable(model->getNodeTableSize());
  if (model->getAddedFalseCount() > 0) {
    try {
      convertPersistentObjects(model);
    } catch (const QacZTRFailException&) {
    }
    return postFailure();
  }
  const bool intervals = model->getNbOfType(QacLaType::IntervalVar) > 0;
  const bool pushedSumsOff = (_engine->getIntParameter(QacLaConverterHost::SearchConfiguration) & 0x400) != 0;
  if (intervals) {
    _scheduling = true;
    _manager->setUsePushedSum(pushedSumsOff ? 0 : 1);
  } else {
    _scheduling = model->getNbOfType(QacLaType::StateFunction) > 0;
    const bool anyScheduling = model->getNbOfType(QacLaType::SequenceVar) > 0 || _scheduling ||
                               model->getNbOfType(QacLaType::ConstCumulAtom) > 0 ||
                               model->getNbOfType(QacLaType::CumulFunction) > 0;
    _manager->setUsePushedSum(anyScheduling && !pushedSumsOff ? 1 : 0);
  }
  if (intervals)
    for (QacLaObject* node : model->getNodeTable())
      if (node && node->isType(QacLaType::IntervalVar)) regularConversion(node);
  // The expression-template plug-in lives only during the plug-in pass.
  std::unique_ptr<PlugIn> templates(new QacLaTExprConverter(this));
  _plugIns.push_back(templates.get());
  for (size_t i = 0; i < _plugIns.size(); ++i) {
    bool ok;
    try {
      ok = _plugIns[i]->convert(model);
    } catch (const QacZTRFailException&) {
      unplug(templates.get());
      return postFailure();
    } catch (...) {
      unplug(templates.get());
      throw;
    }
    if (!ok) {
      unplug(templates.get());
      return false;
    }
    propagateDoneDown(model);
  }
  unplug(templates.get());
  templates.reset();
  return _regular.convert(model);
}

void QacLaCPConverter::propagateDoneDown(const QacLaModel* model) {
  for (QacLaDownPrefixIterator it(model); it.ok(); it.advance()) {
    const QacLaObject* node = *it;
    if (isDone(node) || getConversion(node) || node->isAdded() || node->isPersistent()) continue;
    const long n = node->getNbParents();
    if (n == 0) continue;
    bool all = true;
    for (long i = 0; i < n && all; ++i) {
      const QacLaObject* parent = node->getParent(i);
      all = isDone(parent) || getConversion(parent);
    }
    if (all) done(node);
  }
}

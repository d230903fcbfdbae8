#include "mip/extraction/manager.h"

#include "mip/extraction/aux_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "mip/extraction/expr_parser.h"
#include "mip/extraction/logical_extractor.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/ids.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"

namespace {
const long kInitialRecords = 1024;
}  // namespace

void ExtractionTable::grow(long newSize) {
  if (newSize <= size) return;
  if (newSize > capacity) {
    long cap = 2 * capacity > newSize ? 2 * capacity : newSize;
    void* p = std::realloc(records, sizeof(ExtractionRecord) * static_cast<size_t>(cap));
    if (!p) throw QorMemoryException();
    records = static_cast<ExtractionRecord*>(p);
    capacity = cap;
  }
  std::memset(records + size, 0, sizeof(ExtractionRecord) * static_cast<size_t>(newSize - size));
  size = newSize;
}

QorLPExtractorManager::QorLPExtractorManager(QorVoraxI* s) : QorPlugIn(s->getEnv()), solver(s) {
  nameBuffer[0] = 0;
  objectRecords.capacity = exprRecords.capacity = 0;
  void* a = std::malloc(sizeof(ExtractionRecord) * kInitialRecords);
  void* b = std::malloc(sizeof(ExtractionRecord) * kInitialRecords);
  if (!a || !b) {
    std::free(a);
    std::free(b);
    throw QorMemoryException();
  }
  objectRecords.records = static_cast<ExtractionRecord*>(a);
  exprRecords.records = static_cast<ExtractionRecord*>(b);
  objectRecords.capacity = exprRecords.capacity = kInitialRecords;
  setMaxId();
}

QorLPExtractorManager::~QorLPExtractorManager() {
  for (QorLPExtractor* x = lpExtractors; x;) {
    QorLPExtractor* n = static_cast<QorLPExtractor*>(x->next);
    delete x;
    x = n;
  }
  for (QorExprExtractor* x = exprExtractors; x;) {
    QorExprExtractor* n = static_cast<QorExprExtractor*>(x->next);
    delete x;
    x = n;
  }
  // Blocks still held go back to the environment.
  for (ExtractionTable* t : {&objectRecords, &exprRecords}) {
    for (long i = 0; i < t->size; ++i)
      if (t->records[i].data) freeBlock(t->records[i].data);
    std::free(t->records);
  }
}

void QorLPExtractorManager::addExtractor(QorLPExtractor* x) {
  x->setManger(this);
  x->appendTo(reinterpret_cast<QorVrxExtractor**>(&lpExtractors));
}

void QorLPExtractorManager::addExtractor(QorExprExtractor* x) {
  x->setManger(this);
  x->appendTo(reinterpret_cast<QorVrxExtractor**>(&exprExtractors));
}

void QorLPExtractorManager::removeExtractor(QorLPExtractor* x) {
  x->setManger(nullptr);
  x->removeFrom(reinterpret_cast<QorVrxExtractor**>(&lpExtractors));
}

void QorLPExtractorManager::removeExtractor(QorExprExtractor* x) {
  x->setManger(nullptr);
  x->removeFrom(reinterpret_cast<QorVrxExtractor**>(&exprExtractors));
}

void QorLPExtractorManager::setMaxId() { setMaxId(getEnv()->getIdManager()->getMaxId()); }

void QorLPExtractorManager::setMaxId(long maxId) {
  if (maxId >= objectRecords.size) {
    long growth = maxId + 1025 - objectRecords.size;
    objectRecords.grow(maxId + 1025);
    exprRecords.grow(exprRecords.size + growth);
  }
  solver->setMaxId(maxId);
}

// ---- Queries ----

bool QorLPExtractorManager::isExtracted(const QorExtractableI* o) const {
  long id = o->getId();
  return objectRecords.has(id) && objectRecords.records[id].useCount > 0;
}

bool QorLPExtractorManager::isExprExtracted(const QorNumExprI* e) const {
  long id = e->getId();
  return exprRecords.has(id) && exprRecords.records[id].useCount > 0;
}

static long countOf(const ExtractionTable& t, long id) {
  if (!t.has(id) || !t.records[id].data) return 0;
  return t.records[id].data->getCount();
}

long QorLPExtractorManager::getConNadded(long id) const { return countOf(objectRecords, id); }
long QorLPExtractorManager::getVarNadded(long id) const { return countOf(exprRecords, id); }
QorExtractableI* QorLPExtractorManager::getConAdded(long id, long i) const {
  return objectRecords.records[id].data->items[i];
}
QorExtractableI* QorLPExtractorManager::getVarAdded(long id, long i) const {
  return exprRecords.records[id].data->items[i];
}
void QorLPExtractorManager::setConAdded(const QorExtractableI* o, long i, QorExtractableI* x) {
  objectRecords.records[o->getId()].data->items[i] = x;
}
void QorLPExtractorManager::setVarAdded(const QorExtractableI* o, long i, QorExtractableI* x) {
  exprRecords.records[o->getId()].data->items[i] = x;
}
QorExtractableI* QorLPExtractorManager::getConLastAdded(const QorExtractableI* o) const {
  ExtractionData* d = objectRecords.records[o->getId()].data;
  return d->items[d->getCount() - 1];
}
QorExtractableI* QorLPExtractorManager::getVarLastAdded(const QorExtractableI* o) const {
  ExtractionData* d = exprRecords.records[o->getId()].data;
  return d->items[d->getCount() - 1];
}

void QorLPExtractorManager::getSubExtractables(const QorExtractableI* o, QorExtractableArray out) const {
  long id = o->getId();
  for (long i = 0, n = getConNadded(id); i < n; ++i) out.add(QorExtractable(getConAdded(id, i)));
  for (long i = 0, n = getVarNadded(id); i < n; ++i) out.add(QorExtractable(getVarAdded(id, i)));
}

QorExtractableArray QorLPExtractorManager::getFailedExtractables() const {
  QorExtractableArray a(QorEnv(solver->getEnv()), 0);
  for (long i = 0; i < failedList.num; ++i) a.add(QorExtractable(failedList.data[i]));
  return a;
}

// ---- Extraction ----

void QorLPExtractorManager::endStackFrom(long mark) {
  // Ends during a rollback must not replace the error being reported.
  for (long i = mark; i < addedStack.num; ++i) {
    if (QorExtractableI* x = addedStack.data[i]) {
      addedStack.data[i] = nullptr;
      try {
        x->end();
      } catch (...) {
      }
    }
  }
  addedStack.num = mark;
}

bool QorLPExtractorManager::doExtract(const QorExtractableI* o) {
  long id = o->getId();
  long typeIndex = o->getTypeIndex();
  long mark = addedStack.num;
  QorLPExtractor* first = lpExtractors;
  for (;;) {
  QorLPExtractor* last = nullptr;
  for (QorLPExtractor* x = first; x; x = static_cast<QorLPExtractor*>(x->next)) {
    last = x;
    mark = addedStack.num;
    void* data = nullptr;
    const QorLPExtractor::Function& f = x->getFunction(typeIndex);
    if (f.extract == &QorLPExtractor::defaultExtract) continue;
    long ok;
    const char* provisional = nullptr;
    std::string outerBase;
    long row0 = 0, col0 = 0;
    if (labelCallback && x->logicalExtractor && !o->getName() && o->hasProperty("__KAL_label")) {
      provisional = o->getStringProperty("__KAL_label");
      outerBase.swap(labelBase);
      labelBase = provisional;
      // Inside a forall the name comes later, with the indexes; meanwhile the
      // instance's count keeps the names that cannot change apart.
      if (recordExprIndexes != 1) labelBase += "#" + std::to_string(++labelInstances[labelBase]);
      row0 = solver->rowIndexManager->getSize();
      col0 = solver->colIndexManager->getSize();
      const_cast<QorExtractableI*>(o)->setNameNoNotif(labelBase.c_str());
    }
    try {
      ok = f.extract(f.object, o, &data);
    } catch (...) {
      if (provisional) {
        labelBase.swap(outerBase);
        const_cast<QorExtractableI*>(o)->setNameNoNotif(nullptr);
      }
      objectRecords.records[id].useCount = 0;
      endStackFrom(mark);
      throw;
    }
    if (provisional) {
      labelBase.swap(outerBase);
      const_cast<QorExtractableI*>(o)->setNameNoNotif(nullptr);
      if (ok)
        provisionalNames[id] = Provisional{outerBase, row0, solver->rowIndexManager->getSize(), col0,
                                           solver->colIndexManager->getSize()};
    }
    if (!ok) continue;
    ExtractionRecord& r = objectRecords.records[id];
    r.extractor = x;
    if (labelCallback && x->logicalExtractor) labelCallback->setLogicalFlag(1);
    pushConData(id, mark, addedStack.num, data);
    addedStack.num = mark;
    solver->syncUse(id);
    if (labelCallback && recordExprIndexes == 1 && o->hasProperty("__KAL_label")) {
      const char* label = o->getStringProperty("__KAL_label");
      labelCallback->initializeConstraint(
          const_cast<QorConstraintI*>(dynamic_cast<const QorConstraintI*>(o)));
      labelCallback->callmain(label);
    }
    return true;
  }
  // The logical extractors come in the first time an object finds no taker.
  if (!installLogicalExtractors()) break;
  first = last ? static_cast<QorLPExtractor*>(last->next) : lpExtractors;
  typeIndex = o->getTypeIndex();  // classes get their index on first registration
  }
  // Nobody took it: record the failure and leave an empty row in its place.
  endStackFrom(mark);
  objectRecords.records[id].useCount = 0;
  solver->syncUse(id);
  failedList.add(const_cast<QorExtractableI*>(o));
  // A placeholder that nobody takes either would recurse without end.
  if (makingPlaceholder) return false;
  QorRangeI* placeholder = new (getEnv()) QorRangeI(getEnv(), 0.0, 0.0);
  setMaxId();
  makingPlaceholder = 1;
  try {
    add(placeholder);
  } catch (...) {
    makingPlaceholder = 0;
    throw;
  }
  makingPlaceholder = 0;
  if (objectRecords.records[placeholder->getId()].useCount <= 0) {
    placeholder->end();
    return false;
  }
  return true;
}

namespace {
// Sets the solver's current expression parser aside for a nested extraction.
class ParserAside {
 public:
  explicit ParserAside(QorVoraxI* s) : solver(s), kept(s->popExprParser()) {}
  ~ParserAside() {
    if (kept) solver->pushExprParser(kept);
  }
  ParserAside(const ParserAside&) = delete;
  ParserAside& operator=(const ParserAside&) = delete;

 private:
  QorVoraxI* solver;
  QorExprParser* kept;
};
}  // namespace

void QorLPExtractorManager::addOne(QorExtractableI* o) {
  long id = o->getId();
  bool ok = true;
  long count = ++objectRecords.records[id].useCount;
  if (count == 1) ok = doExtract(o);
  if (count > 1 || ok) addedStack.add(o);
  solver->syncUse(id);
}

QorExtractableI* QorLPExtractorManager::add(QorExtractableI* o) {
  setMaxId();
  ParserAside aside(solver);
  addOne(o);
  return o;
}

QorExtractableI* QorLPExtractorManager::addParserFree(QorExtractableI* o) {
  setMaxId();
  addOne(o);
  return o;
}

QorExtractableArray QorLPExtractorManager::add(QorExtractableArray a) {
  setMaxId();
  ParserAside aside(solver);
  for (long i = 0; i < a.getSize(); ++i) addOne(a[i]);
  return a;
}

int* QorLPExtractorManager::doMakeIndex(const QorNumExprI* e) {
  long id = e->getId();
  ++exprRecords.records[id].useCount;
  long mark = addedStack.num;
  long typeIndex = e->getTypeIndex();
  QorExprExtractor* first = exprExtractors;
  for (;;) {
  QorExprExtractor* last = nullptr;
  for (QorExprExtractor* x = first; x; x = static_cast<QorExprExtractor*>(x->next)) {
    last = x;
    const QorExprExtractor::Function& f = x->getFunction(typeIndex);
    int* cell = f.extract(f.object, e);
    if (!cell) continue;
    ExtractionRecord& r = exprRecords.records[id];
    if (recordExprIndexes == 0 && !dynamic_cast<const QorNumVarI*>(e)) {
      r.useCount = 0;
      return cell;
    }
    r.extractor = x;
    r.data = makeData(cell, mark, addedStack.num);
    addedStack.num = mark;
    solver->syncUse(id);
    return cell;
  }
  if (!installLogicalExtractors()) break;
  first = last ? static_cast<QorExprExtractor*>(last->next) : exprExtractors;
  typeIndex = e->getTypeIndex();
  }
  exprRecords.records[id].useCount = 0;
  failedList.add(const_cast<QorNumExprI*>(e));
  if (makingPlaceholder) return nullptr;
  QorNumVarI* placeholder = new (getEnv()) QorNumVarI(getEnv(), 0.0, 0.0, QORFLOAT);
  setMaxId();
  makingPlaceholder = 1;
  int* cell = nullptr;
  try {
    cell = doMakeIndex(placeholder);
    if (cell) add(placeholder);
  } catch (...) {
    makingPlaceholder = 0;
    throw;
  }
  makingPlaceholder = 0;
  if (!cell) placeholder->end();
  return cell;
}

int* QorLPExtractorManager::takeColumn(const QorNumExprI* e) {
  long id = e->getId();
  if (id >= exprRecords.size) setMaxId(id);
  if (ExtractionRecord* r = exprRecord(id)) {
    if (r->data && ++r->useCount != 0) return static_cast<int*>(r->data->result);
  }
  if (int* cell = doMakeIndex(e)) return cell;
  throw QorAlgorithm::CannotExtractException(solver, e);
}

bool QorLPExtractorManager::releaseColumn(const QorNumExprI* e) {
  long id = e->getId();
  if (id < 0) return true;
  ExtractionRecord* r = exprRecord(id);
  if (r && --r->useCount <= 0) return doRemoveIndex(e);
  return true;
}

void QorLPExtractorManager::throwNaN() {
  throw QorVorax::Exception("Numeric entry is not a double precision number (NAN)", 1225);
}

bool QorLPExtractorManager::doRemove(const QorExtractableI* o) {
  long id = o->getId();
  ExtractionRecord& r = objectRecords.records[id];
  if (r.useCount != 0) {
    r.useCount = 0;
    return true;
  }
  bool wasEmpty = addedStack.num == 0;
  bool result = false;
  ExtractionData* data = r.data;
  if (QorLPExtractor* x = static_cast<QorLPExtractor*>(r.extractor)) {
    try {
      const QorLPExtractor::Function& f = x->getFunction(o->getTypeIndex());
      if (f.remove != &QorLPExtractor::defaultRemove) result = f.remove(f.object, o, data ? data->result : nullptr);
    } catch (...) {
      result = false;
    }
  }
  ExtractionRecord& r2 = objectRecords.records[id];
  r2.extractor = nullptr;
  r2.data = nullptr;
  r2.useCount = 0;
  solver->syncUse(id);
  freeData(data, true);
  if (wasEmpty && addedStack.num) removeAndDestroyAdded();
  return result;
}

bool QorLPExtractorManager::doRemoveIndex(const QorNumExprI* e) {
  long id = e->getId();
  ExtractionRecord& r = exprRecords.records[id];
  if (r.useCount != 0) {
    r.useCount = 0;
    return true;
  }
  ExtractionData* data = r.data;
  r.extractor = nullptr;
  r.data = nullptr;
  solver->syncUse(id);
  void* result = data ? data->result : nullptr;
  freeData(data, true);
  if (int* cell = static_cast<int*>(result)) {
    int j = *cell;
    QorVoraxIndexManager* cols = solver->colIndexManager;
    if (j >= 0 && j < solver->getVoraxNcols() && j < cols->getSize() && cols->getObject(j) == e) {
      try {
        solver->removeColumn(cell);
      } catch (...) {
        failedList.add(const_cast<QorNumExprI*>(e));
        return false;
      }
    }
  }
  return true;
}

void QorLPExtractorManager::unuse(long id) {
  if (!objectRecords.has(id)) return;
  ExtractionRecord& r = objectRecords.records[id];
  ExtractionData* d = r.data;
  r = ExtractionRecord{nullptr, nullptr, 0};
  solver->syncUse(id);
  freeData(d, true);
}

void QorLPExtractorManager::unuseExpr(long id) {
  if (!exprRecords.has(id)) return;
  ExtractionRecord& r = exprRecords.records[id];
  ExtractionData* d = r.data;
  r = ExtractionRecord{nullptr, nullptr, 0};
  solver->syncUse(id);
  freeData(d, true);
}

double QorLPExtractorManager::pwlLeftRay(double first, double lb) {
  return lb > -PWLArgumentLimit ? std::max(0.0, first - lb) : HUGE_VAL;
}

double QorLPExtractorManager::pwlRightRay(double last, double ub) {
  return ub < PWLArgumentLimit ? std::max(0.0, ub - last) : HUGE_VAL;
}

void QorLPExtractorManager::addPWLRays(long argId, long leftId, double first, long rightId, double last) {
  pwlRays.emplace(argId, PWLRays{leftId, first, rightId, last});
}

void QorLPExtractorManager::updatePWLRays(long argId, double lb, double ub) {
  if (pwlRays.empty()) return;
  auto [from, to] = pwlRays.equal_range(argId);
  for (auto it = from; it != to; ++it) {
    const PWLRays& r = it->second;
    if (int* cell = getExprCell(r.leftId)) solver->setBounds(cell, 0, pwlLeftRay(r.first, lb));
    if (int* cell = getExprCell(r.rightId)) solver->setBounds(cell, 0, pwlRightRay(r.last, ub));
  }
}

void QorLPExtractorManager::clear() {
  endStackFrom(0);
  provisionalNames.clear();
  labelInstances.clear();
  pwlRays.clear();
  for (ExtractionTable* t : {&objectRecords, &exprRecords}) {
    for (long i = 0; i < t->size; ++i) {
      ExtractionRecord& r = t->records[i];
      r.useCount = 0;
      if (r.data && r.extractor) {
        ExtractionData* d = r.data;
        r.data = nullptr;
        r.extractor = nullptr;
        freeData(d, false);
      }
    }
  }
  if (addedStack.num) {
    // Stacked objects leave the failed list, each once, looking from the top down.
    std::unordered_set<QorExtractableI*> seen;
    seen.reserve(static_cast<size_t>(addedStack.num));
    if (failedList.num) {
      for (long i = addedStack.num - 1; i >= 0; --i) {
        QorExtractableI* x = addedStack.data[i];
        if (!seen.insert(x).second) continue;
        for (long k = 0; k < failedList.num; ++k) {
          if (failedList.data[k] == x) {
            std::memmove(failedList.data + k, failedList.data + k + 1,
                         sizeof(QorExtractableI*) * static_cast<size_t>(failedList.num - k - 1));
            --failedList.num;
            break;
          }
        }
      }
      seen.clear();
    }
    // Constraints before the variables they use; keepers after the other
    // constraints, which may still refer to what a keeper ends.
    QorExtractableArray first(QorEnv(getEnv()), 0), keepers(QorEnv(getEnv()), 0), second(QorEnv(getEnv()), 0);
    for (long i = 0; i < addedStack.num; ++i) {
      QorExtractableI* x = addedStack.data[i];
      if (!x || !seen.insert(x).second) continue;
      if (x->getTypeIndex() == QorNumVarI::GetTypeIndex())
        second.add(QorExtractable(x));
      else if (x->getTypeIndex() == QorNoExtractI::GetTypeIndex())
        keepers.add(QorExtractable(x));
      else
        first.add(QorExtractable(x));
    }
    first.endElements();
    keepers.endElements();
    second.endElements();
    first.end();
    keepers.end();
    second.end();
  }
  addedStack.num = 0;
}

bool QorLPExtractorManager::installLogicalExtractors() {
  if (logicalInstalled) return false;
  logicalInstalled = 1;
  QorLogicalExtractor::install(this);
  return true;
}

// ---- Changes ----

bool QorLPExtractorManager::change(long id, const QorChange* c) {
  bool result = true;
  long typeIndex = c->getTypeIndex();
  if (objectRecords.has(id) && objectRecords.records[id].useCount > 0) {
    ExtractionRecord& r = objectRecords.records[id];
    const QorLPExtractor::Function& f = static_cast<QorLPExtractor*>(r.extractor)->getFunction(typeIndex);
    result = f.change(f.object, c, r.data) && result;
  }
  if (exprRecords.has(id) && exprRecords.records[id].useCount > 0) {
    ExtractionRecord& r = exprRecords.records[id];
    const QorExprExtractor::Function& f = static_cast<QorExprExtractor*>(r.extractor)->getFunction(typeIndex);
    result = f.change(f.object, c, r.data) && result;
  }
  return result;
}

bool QorLPExtractorManager::change(const QorChange* c) {
  bool result = true;
  long typeIndex = c->getTypeIndex();
  try {
    for (QorLPExtractor* x = lpExtractors; x; x = static_cast<QorLPExtractor*>(x->next)) {
      const QorLPExtractor::Function& f = x->getFunction(typeIndex);
      result = f.change(f.object, c, nullptr) && result;
    }
    for (QorExprExtractor* x = exprExtractors; x; x = static_cast<QorExprExtractor*>(x->next)) {
      const QorExprExtractor::Function& f = x->getFunction(typeIndex);
      result = f.change(f.object, c, nullptr) && result;
    }
  } catch (...) {
    removeAndDestroyAdded();
    throw;
  }
  removeAndDestroyAdded();
  return result;
}

bool QorLPExtractorManager::apply(const QorChange& c) {
  failedList.add(nullptr);
  long mark = failedList.num;
  bool ok = change(&c);
  if (ok && failedList.num == mark) {
    --failedList.num;
    return true;
  }
  solver->clear();
  QorAlgorithm::CannotChangeException ex(solver);
  for (long i = 0; i < failedList.num; ++i)
    if (failedList.data[i]) ex.add(failedList.data[i]);
  failedList.num = 0;
  throw ex;
}

bool QorLPExtractorManager::apply(const QorChange& c, const QorExtractableI* o) {
  long before = failedList.num;
  failedList.add(const_cast<QorExtractableI*>(o));
  long id = o->getId();
  bool result = change(id, &c);
  if (result && failedList.num == before + 1) {
    failedList.num = before;
    return result;
  }
  failedList.num = before;
  bool ok = true;
  ExtractionRecord& r = objectRecords.records[id];
  if (--r.useCount <= 0) ok = doRemove(o);
  if (ok) {
    if (++objectRecords.records[id].useCount == 1) ok = doExtract(o);
  }
  if (ok && failedList.num == before) return result;
  addedStack.num = 0;
  solver->clear();
  QorAlgorithm::CannotChangeException ex(solver);
  for (long i = 0; i < failedList.num; ++i)
    if (failedList.data[i]) ex.add(failedList.data[i]);
  failedList.num = 0;
  throw ex;
}

// ---- Auxiliary objects ----

ExtractionData* QorLPExtractorManager::makeData(void* result, long first, long end) {
  long n = end > first ? end - first : 0;
  size_t bytes = sizeof(void*) * static_cast<size_t>(n + 2);
  ExtractionData* d = static_cast<ExtractionData*>(getEnv()->alloc(bytes));
  d->result = result;
  d->count = n;
  for (long i = 0; i < n; ++i) d->items[i] = addedStack.data[first + i];
  return d;
}

void QorLPExtractorManager::freeBlock(ExtractionData* d) {
  getEnv()->free(d, sizeof(void*) * static_cast<size_t>(d->getCount() + 2));
}

void QorLPExtractorManager::freeData(ExtractionData* d, bool release) {
  if (!d) return;
  long n = d->getCount();
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = d->items[i];
    if (!release || !x) {
      addedStack.add(x);
      continue;
    }
    long id = x->getId();
    setMaxId(id);
    // An item that another object still uses stays alive: only released items
    // go on the stack that the outermost removal destroys.
    bool released = false;
    long objectCount = objectRecords.records[id].useCount - 1;
    long columnCount = exprRecords.records[id].useCount - 1;
    if (objectCount == 0 || columnCount == 0) released = objectCount <= 0 && columnCount <= 0;
    if (released) addedStack.add(x);
    if (--objectRecords.records[id].useCount <= 0) doRemove(x);
    if (--exprRecords.records[id].useCount <= 0) {
      if (QorNumExprI* e = dynamic_cast<QorNumExprI*>(x))
        doRemoveIndex(e);
      else
        exprRecords.records[id].useCount = 0;
    }
  }
  freeBlock(d);
}

void QorLPExtractorManager::pushConData(long id, long first, long end, void* result) {
  ExtractionRecord& r = objectRecords.records[id];
  if (!r.data) {
    r.data = makeData(result, first, end);
    return;
  }
  ExtractionData* old = r.data;
  long n = old->getCount(), m = end > first ? end - first : 0;
  ExtractionData* d = static_cast<ExtractionData*>(getEnv()->alloc(sizeof(void*) * static_cast<size_t>(n + m + 2)));
  d->result = result ? result : old->result;
  d->count = n + m;
  for (long i = 0; i < n; ++i) d->items[i] = old->items[i];
  for (long i = 0; i < m; ++i) d->items[n + i] = addedStack.data[first + i];
  freeBlock(old);
  r.data = d;
}

void QorLPExtractorManager::pushConData(long id, QorExtractableArray items, void* result) {
  ExtractionRecord& r = objectRecords.records[id];
  ExtractionData* old = r.data;
  long n = old ? old->getCount() : 0, m = items.getSize();
  ExtractionData* d = static_cast<ExtractionData*>(getEnv()->alloc(sizeof(void*) * static_cast<size_t>(n + m + 2)));
  d->result = result ? result : old ? old->result : nullptr;
  d->count = n + m;
  for (long i = 0; i < n; ++i) d->items[i] = old->items[i];
  for (long i = 0; i < m; ++i) d->items[n + i] = items[i];
  if (old) freeBlock(old);
  r.data = d;
}

void QorLPExtractorManager::popConData(long id, QorExtractableArray out) {
  ExtractionRecord& r = objectRecords.records[id];
  if (!r.data) return;
  ExtractionData* old = r.data;
  if (out.getImpl())
    for (long i = 0; i < old->getCount(); ++i) out.add(QorExtractable(old->items[i]));
  void* result = old->result;
  freeBlock(old);
  r.data = makeData(result, 0, 0);
}

void QorLPExtractorManager::moveConData(const QorExtractableI* from, const QorExtractableI* to) {
  long f = from->getId(), t = to->getId();
  if (t >= objectRecords.size) setMaxId(t);
  ExtractionRecord& rf = objectRecords.records[f];
  if (rf.data) solver->replaceObject(static_cast<int*>(rf.data->result), from, to);
  objectRecords.records[t] = rf;
  objectRecords.records[f] = ExtractionRecord{nullptr, nullptr, 0};
  if (!provisionalNames.empty()) {
    auto found = provisionalNames.find(f);
    if (found != provisionalNames.end()) {
      provisionalNames[t] = std::move(found->second);
      provisionalNames.erase(f);
    }
  }
  objectRecords.records[t].useCount = 1;
}

void QorLPExtractorManager::endAdded() { endStackFrom(0); }

void QorLPExtractorManager::dropAuxiliary(QorCarray<QorExtractableI*>& list) const {
  if (!list.num) return;
  std::unordered_set<const QorExtractableI*> aux;
  for (const ExtractionTable* t : {&objectRecords, &exprRecords})
    for (long i = 0; i < t->size; ++i)
      if (const ExtractionData* d = t->records[i].data)
        for (long k = 0; k < d->getCount(); ++k) aux.insert(d->items[k]);
  for (long i = 0; i < addedStack.num; ++i) aux.insert(addedStack.data[i]);
  long n = 0;
  for (long i = 0; i < list.num; ++i)
    if (!aux.count(list[i])) list[n++] = list[i];
  list.num = n;
}

void QorLPExtractorManager::removeAndDestroyAdded() {
  if (!addedStack.num) return;
  QorExtractableArray a(QorEnv(getEnv()), 0);
  std::unordered_set<QorExtractableI*> seen;
  seen.reserve(static_cast<size_t>(addedStack.num));
  for (long i = 0; i < addedStack.num; ++i)
    if (addedStack.data[i] && seen.insert(addedStack.data[i]).second) a.add(QorExtractable(addedStack.data[i]));
  addedStack.num = 0;
  getEnv()->removeFromAllAndDestroy(a, 0, 1);
  a.end();
}

// ---- Names and labels ----

const char* QorLPExtractorManager::makeName(const char* base, const char* suffix) {
  if (!base || !*base) {
    if (labelBase.empty()) return nullptr;
    base = labelBase.c_str();
  }
  if (!suffix) suffix = "";
  size_t keep = 255 - std::strlen(suffix);
  std::strncpy(nameBuffer, base, keep);
  nameBuffer[keep] = 0;
  std::strcat(nameBuffer, suffix);
  return nameBuffer;
}

void QorLPExtractorManager::checkLabelCB() {
  if (solver->hasProperty("__ForAll_Callback")) {
    labelCallback = static_cast<QorLabelCallbackI*>(solver->getAnyProperty("__ForAll_Callback"));
    if (labelCallback)
      labelCallback->initialize(dynamic_cast<QorModelEvaluatorI*>(solver->getModelEvaluator()));
  } else {
    labelCallback = nullptr;
  }
}

bool QorLPExtractorManager::takeProvisional(long id, Provisional& out) {
  if (provisionalNames.empty()) return false;
  auto found = provisionalNames.find(id);
  if (found == provisionalNames.end()) return false;
  out = std::move(found->second);
  provisionalNames.erase(found);
  return true;
}

// The rows and columns made under the label whose objects still carry it
// take the new name in its place; general constraints keep theirs.
void QorLPExtractorManager::renameProvisional(const Provisional& p, const char* name) {
  if (!name || p.label == name) return;
  size_t n = p.label.size();
  auto rename = [&](QorVoraxIndexManager* index, long first, long end, bool rows) {
    if (end > index->getSize()) end = index->getSize();
    for (long j = first; j < end; ++j) {
      QorExtractableI* x = index->getObject(j);
      const char* old = x ? x->getName() : nullptr;
      if (!old || std::strncmp(old, p.label.c_str(), n) != 0) continue;
      std::string renamed = std::string(name) + (old + n);
      x->setNameNoNotif(renamed.c_str());
      if (rows)
        QorVoraxRow(solver, static_cast<int>(j)).setName(renamed.c_str());
      else
        QorVoraxColumn(solver, static_cast<int>(j)).setName(renamed.c_str());
    }
  };
  rename(solver->rowIndexManager, p.row0, p.row1, true);
  rename(solver->colIndexManager, p.col0, p.col1, false);
}

#include "mip/solver/solver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "mip/callbacks/callback_manager.h"
#include "mip/extraction/column_extractor.h"
#include "mip/extraction/default_extractor.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"

namespace {
using LPMakers = QorCarray<QorDefaultLPExtractor::Factory>;
using LPEnders = QorCarray<QorDefaultLPExtractor::Destroyer>;
using ColMakers = QorCarray<QorColumnExtractor::Factory>;
using ColEnders = QorCarray<QorColumnExtractor::Destroyer>;
using ParserMakers = QorCarray<QorExprParser::Factory>;
using ParserEnders = QorCarray<QorExprParser::Destroyer>;

const char kVersionText[] = "22.1.2.0, Vorax callable library for kalrun";

// Installs the empty deleter for the length of one call when the environment has none.
class DeleterScope {
 public:
  explicit DeleterScope(QorVoraxI* s) : solver(s) {
    if (!s->getEnv()->getDeleter()) {
      s->setEmptyDeleter(0);
      installed = true;
    }
  }
  ~DeleterScope() {
    if (installed) solver->unsetDeleter();
  }

 private:
  QorVoraxI* solver;
  bool installed = false;
};
}  // namespace

const char* QorGetQorVoraxVersionString() {
  return "kalrun MIP solver object over the Vorax callable library 22.1.2 (2026). All rights reserved.";
}

// ---- Handle ----

QorVorax::QorVorax(QorEnv env) : QorAlgorithm(nullptr) {
  construct(env.getImpl(), &QorVorax::localInit, nullptr, 0, nullptr, nullptr);
}

QorVorax::QorVorax(QorVoraxI* impl) : QorAlgorithm(impl) {}

QorVoraxI* QorVorax::getImpl() const { return static_cast<QorVoraxI*>(_impl); }

vrxenv* QorVorax::localInit(const char*, int, char**, int* status) { return VRXLopenVORAX(status); }

void QorVorax::construct(QorEnvI* env, QorVoraxOpener opener, const char* name, int number, char** arguments,
                         void* extra) {
  QorVoraxI* s = nullptr;
  try {
    s = new (env) QorVoraxI(env, opener, name, number, arguments, extra);
  } catch (...) {
    _impl = nullptr;
    throw QorMemoryException();
  }
  _impl = s;
  if (s->initStatus != 0) {
    Exception e(s->initMessage ? s->initMessage : "", s->initStatus);
    end();
    throw e;
  }
}

char* QorVorax::GetVersion(char* buffer, int length) {
  if (length <= 0) return buffer;
  char* p = buffer;
  if (length >= 2) {
    int dots = 0;
    for (const char* s = kVersionText; *s && *s != ','; ++s) {
      if (*s == '.' && ++dots == 3) break;
      if (p - buffer >= length - 1) break;
      *p++ = *s;
    }
  }
  *p = '\0';
  return p;
}

QorVorax::ParameterSet::ParameterSet(QorEnv env) : _impl(nullptr) {
  try {
    _impl = new (env.getImpl()) ParameterSetI(env.getImpl());
  } catch (...) {
    _impl = nullptr;
  }
}

void QorVorax::ParameterSet::end() {
  delete _impl;
  _impl = nullptr;
}

QorVoraxMutex::QorVoraxMutex(long) {
  if (pthread_mutex_init(&mutex, nullptr) != 0) throw QorVorax::Exception("Could not initialize mutex", 1809);
}

// ---- Object ----

QorVoraxI::QorVoraxI(QorEnvI* e, QorVoraxOpener opener, const char* name, int number, char** arguments, void*)
    : QorAlgorithmI(e) {
  try {
    lpAddonMakers = new LPMakers;
    lpAddonEnders = new LPEnders;
    columnAddonMakers = new ColMakers;
    columnAddonEnders = new ColEnders;
    parserAddonMakers = new ParserMakers;
    parserAddonEnders = new ParserEnders;
    extractorManager = new (e) QorLPExtractorManager(this);
    for (int k = 6; k <= 9; ++k) gcIndexManagers[k] = new QorVoraxIndexManager(e);
    popExprParser();
    rowIndexManager = new QorVoraxIndexManager(e);
    colIndexManager = new QorVoraxIndexManager(e);
    qcIndexManager = new QorVoraxIndexManager(e);
    sosIndexManager = new QorVoraxIndexManager(e);
    filterIndexManager = new QorVoraxIndexManager(e);
    defaultExtractor = new QorDefaultLPExtractor(QorEnv(e), static_cast<LPMakers*>(lpAddonMakers),
                                                 static_cast<LPEnders*>(lpAddonEnders));
    columnExtractor = new QorColumnExtractor(QorEnv(e), static_cast<ColMakers*>(columnAddonMakers),
                                             static_cast<ColEnders*>(columnAddonEnders));
    extractorManager->addExtractor(defaultExtractor);
    extractorManager->addExtractor(columnExtractor);
    callbackManager = new QorVoraxCallbackManager(this);
    initSolutionManager();
    init(opener, name, number, arguments);
    double tol = 0;
    VRXLgetdblparam(env, VRXPARAM_EpRHS, &tol);
    QorEnv owner(getEnv());
    goalBranchCallback = VrxGoalBCallback(owner, this);
    goalNodeCallback = VrxGoalNCallback(owner, this);
    goalIncumbentCallback = VrxGoalICallback(owner, this, tol);
    goalUserCutCallback = VrxGoalUCCallback(owner, this);
    goalLazyConstraintCallback = VrxGoalLCCallback(owner, this);
  } catch (const QorVorax::Exception& ex) {
    initStatus = ex.getStatus() ? ex.getStatus() : -1;
    initMessage = QorCopyString(ex.getMessage() ? ex.getMessage() : "", 1);
  } catch (const std::bad_alloc&) {
    throw QorMemoryException();
  }
}

QorVoraxI::~QorVoraxI() {
  if (env && lp) {
    try {
      ending = 1;
      clear();
    } catch (...) {
    }
  }
  freeAnnotations();
  setGoal(nullptr);  // a goal set but never solved with
  delete goalBranchCallback;
  delete goalNodeCallback;
  delete goalIncumbentCallback;
  delete goalUserCutCallback;
  delete goalLazyConstraintCallback;
  QorVoraxCache::finitCache(env, cache);
  if (env) {
    VRXLfreeprob(env, &lp);
    VRXLcloseVORAX(&env);
  }
  delete callbackManager;
  finitSolutionManager();
  for (int k = 6; k <= 9; ++k) delete gcIndexManagers[k];
  delete sosIndexManager;
  delete colIndexManager;
  delete rowIndexManager;
  delete qcIndexManager;
  for (long k = 0; k < filters.num; ++k) delete filters[k];
  filters.num = 0;
  delete filterIndexManager;
  pushExprParser(nullptr);
  delete extractorManager;  // deletes the extractors it holds
  delete static_cast<LPMakers*>(lpAddonMakers);
  delete static_cast<LPEnders*>(lpAddonEnders);
  delete static_cast<ColMakers*>(columnAddonMakers);
  delete static_cast<ColEnders*>(columnAddonEnders);
  delete static_cast<ParserMakers*>(parserAddonMakers);
  delete static_cast<ParserEnders*>(parserAddonEnders);
  delete[] initMessage;
}

void QorVoraxI::init(QorVoraxOpener opener, const char* name, int number, char** arguments) {
  int status = 0;
  if (!env) {
    env = opener(name, number, arguments, &status);
    if (status != 0 || !env) {
      char buffer[1024];
      if (!status) status = VRXERR_NO_ENVIRONMENT;
      VRXLgeterrorstring(env, status, buffer);
      if (env) VRXLcloseVORAX(&env);
      throw QorVorax::Exception(buffer, status);
    }
    dataCheck = getParam(QorVorax::DataCheck);
    if ((status = VRXLsetintparam(env, 2055, 0)) || (status = VRXEfixparam(env, 2055)) ||
        (status = VRXLsetintparam(env, VRXPARAM_ScrInd, 0)) || (status = VRXEfixparam(env, VRXPARAM_ScrInd))) {
      char buffer[512];
      VRXLgeterrorstring(env, status, buffer);
      VRXLcloseVORAX(&env);
      throw QorVorax::Exception(buffer, status);
    }
  }
  auto closeAndThrow = [this](int st) {
    char buffer[512];
    VRXLgeterrorstring(env, st, buffer);
    const char* text = errorText[0] ? errorText : buffer;
    QorVorax::Exception ex(text, st);
    QorVoraxCache::finitCache(env, cache);
    VRXLfreeprob(env, &lp);
    VRXLcloseVORAX(&env);
    throw ex;
  };
  lp = VRXLcreateprob(env, &status, probName(defaultProbName));
  if (status || !lp) closeAndThrow(status ? status : VRXERR_NO_PROBLEM);
  externalCache = 0;
  int mode = 0;
  if ((status = VRXLgetintparam(env, VRXPARAM_CacheMode, &mode))) closeAndThrow(status);
  if (mode) externalCache = 1;
  vrxchannel *results, *warning, *error, *log;
  if ((status = VRXLgetchannels(env, &results, &warning, &error, &log))) closeAndThrow(status);
  if ((status = VRXLdisconnectchannel(env, error)) || (status = VRXLdisconnectchannel(env, warning)) ||
      (status = VRXLdisconnectchannel(env, results)) || (status = VRXLdisconnectchannel(env, log)))
    vrxthrow(status);
  if ((status = VRXLaddfuncdest(env, error, this, &QorVoraxI::errorChannel)) ||
      (status = VRXLaddfuncdest(env, warning, this, &QorVoraxI::warningChannel)) ||
      (status = VRXLaddfuncdest(env, results, this, &QorVoraxI::logChannel)) ||
      (status = VRXLaddfuncdest(env, log, this, &QorVoraxI::logChannel)))
    closeAndThrow(status);
  if ((status = QorVoraxCache::initCache(env, cache, externalCache ? nullptr : lp))) closeAndThrow(status);
  nCols = nRows = nQCs = 0;
}

void QorVoraxI::errorChannel(void* handle, const char* text) {
  QorVoraxI* s = static_cast<QorVoraxI*>(handle);
  if (!text) return;
  std::strncpy(s->errorText, text, 511);
  s->errorText[511] = '\0';
}

void QorVoraxI::warningChannel(void* handle, const char* text) {
  QorVoraxI* s = static_cast<QorVoraxI*>(handle);
  std::ostream& os = s->warning();
  if (!text)
    os.setstate(std::ios::badbit);
  else
    os << text;
  os.flush();
}

void QorVoraxI::logChannel(void* handle, const char* text) {
  QorVoraxI* s = static_cast<QorVoraxI*>(handle);
  std::ostream& os = s->out();
  if (!text)
    os.setstate(std::ios::badbit);
  else
    os << text;
  os.flush();
}

void QorVoraxI::vrxthrow(int status) const {
  if (!errorText[0]) VRXLgeterrorstring(env, status, errorText);
  throw QorVorax::Exception(errorText, status);
}

void QorVoraxI::throwNotExtracted(const QorExtractableI* object) const {
  throw QorAlgorithm::NotExtractedException(this, object);
}

const char* QorVoraxI::probName(char* buffer) const {
  QorModelI* m = getModel();
  if (m) {
    const char* n = m->getName();
    if (n && *n) return n;
  }
  std::strcpy(buffer, "QorVorax");
  return buffer;
}

const char* QorVoraxI::getVersion() const { return VRXLversion(env); }
int QorVoraxI::getVersionNumber() const {
  int n = 0;
  VRXLversionnumber(env, &n);
  return n;
}
int QorVoraxI::getVoraxNindicators() const { return VRXLgetnumindconstrs(env, lp); }
int QorVoraxI::getVoraxNLCs() const { return VRXLgetnumlazyconstraints(env, lp); }
int QorVoraxI::getVoraxNUCs() const { return VRXLgetnumusercuts(env, lp); }

void QorVoraxI::minTmpSize(long n) const {
  if (tmpInt.num < n) tmpInt.setMinSize(n);
  if (tmpChar.num < n) tmpChar.setMinSize(n);
  if (tmpNum.num < n) tmpNum.setMinSize(n);
}

void QorVoraxI::clear() {
  setMaxId();
  if (extractorManager) {
    DeleterScope scope(this);
    extractorManager->clear();
  }
  ctype.num = convType.num = priority.num = direction.num = 0;
  ctypeFlushed = 0;
  rowIndexManager->clear();
  qcIndexManager->clear();
  colIndexManager->clear();
  sosIndexManager->clear();
  for (long k = 0; k < filters.num; ++k) delete filters[k];
  filters.num = 0;
  filterIndexManager->clear();
  for (int k = 6; k <= 9; ++k) gcIndexManagers[k]->clear();
  gcType.num = 0;
  objective = nullptr;
  nIntCols = nCols = nRows = nQCs = nSOS = 0;
  hasQuadObj = 0;
  voraxStatus = 0;
  invalidate();
  QorVoraxCache::finitCache(env, cache);
  VRXLfreeprob(env, &lp);
  // An object being ended makes no new problem: its model may be gone already.
  if (env && !ending) init(nullptr, nullptr, 0, nullptr);
  if (ending) {
    // The object goes: its tables are given back rather than wiped first.
    std::free(_dataTable);
    std::free(_useCounts);
    _dataTable = nullptr;
    _useCounts = nullptr;
    _tableSize = 0;
  }
  QorAlgorithmI::clear();
}

// ---- Extraction entry points: the extractor manager translates; here only the frame. ----

void QorVoraxI::extract(const QorExtractableI* e) {
  DeleterScope scope(this);
  fixProbType();
  extractorManager->setMaxId();
  long id = e->getId();
  if (!_model) {
    if (const QorModelI* m = dynamic_cast<const QorModelI*>(e)) _model = const_cast<QorModelI*>(m);
  }
  if (++extractorManager->objectRecord(id)->useCount <= 1) {
    bool ok = false;
    try {
      ok = extractorManager->doExtract(e);
    } catch (...) {
      syncUse(id);
      throw;
    }
    syncUse(id);
    if (!ok) {
      // Nothing took the object, not even its placeholder: report it rather than succeed silently.
      QorAlgorithm::CannotExtractException ex(this);
      ex.add(const_cast<QorExtractableI*>(e));
      extractorManager->getFailedList().num = 0;
      clear();
      throw ex;
    }
  }
}

void QorVoraxI::remove(const QorExtractableI* e) {
  DeleterScope scope(this);
  fixProbType();
  extractorManager->setMaxId();
  long id = e->getId();
  ExtractionRecord* r = extractorManager->objectRecord(id);
  if (!r || r->useCount <= 0) return;
  if (--r->useCount <= 0) extractorManager->doRemove(e);
  syncUse(id);
}

long QorVoraxI::apply(const QorChange& c, const QorExtractableI* e) {
  DeleterScope scope(this);
  fixProbType();
  extractorManager->setMaxId();
  if (!uses(e->getId())) return 0;
  if (_inSearch) throw QorNoChangeDuringSearchException();
  extractorManager->apply(c, e);
  return 1;
}

long QorVoraxI::apply(const QorChange& c) {
  DeleterScope scope(this);
  fixProbType();
  extractorManager->setMaxId();
  bool touchesUs = !c.isApplyingOnArray() || usesAtLeastOne(c.getChangedExtractableArray().getImpl());
  if (_inSearch) {
    QorTypeInfo t = c.getTypeInfo();
    bool removal = t == QorRemoveFromAllChange::GetTypeInfo() || t == QorDestroyExtractableArray::GetTypeInfo();
    if (removal && !touchesUs) return 0;
    throw QorNoChangeDuringSearchException();
  }
  if (!touchesUs) return 0;
  extractorManager->apply(c);
  return 1;
}

void QorVoraxI::syncUse(long id) {
  if (id < 0) return;
  if (id >= _tableSize) QorAlgorithmI::setMaxId(id);
  if (id >= _tableSize) return;
  ExtractionRecord* o = extractorManager->objectRecord(id);
  ExtractionRecord* x = extractorManager->exprRecord(id);
  bool used = (o && o->useCount > 0) || (x && (x->useCount > 0 || (x->data && x->data->result)));
  _useCounts[id] = used ? 1 : 0;
}

QorExprParser* QorVoraxI::popExprParser() {
  QorExprParser* old = exprParser;
  QorExprParser* fresh = nullptr;
  try {
    fresh = new QorExprParser(extractorManager, static_cast<ParserMakers*>(parserAddonMakers),
                              static_cast<ParserEnders*>(parserAddonEnders));
  } catch (const std::bad_alloc&) {
    fresh = nullptr;
  }
  if (old && fresh) {
    fresh->markCapacity = old->markCapacity;
    fresh->markCount = old->markCount;
    fresh->marks = old->marks;
    old->markCapacity = old->markCount = 0;
    old->marks = nullptr;
  }
  exprParser = fresh;
  return old;
}

void QorVoraxI::pushExprParser(QorExprParser* parser) {
  if (parser && exprParser) {
    std::free(parser->marks);
    parser->markCapacity = exprParser->markCapacity;
    parser->markCount = exprParser->markCount;
    parser->marks = exprParser->marks;
    exprParser->markCapacity = exprParser->markCount = 0;
    exprParser->marks = nullptr;
  }
  delete exprParser;
  exprParser = parser;
}

// ---- Cells of objects ----

void QorVoraxI::setConCell(const QorExtractableI* object, int* cell) {
  ExtractionRecord* r = extractorManager->objectRecord(object->getId());
  if (r && r->data) r->data->result = cell;
}

static int* recordCell(QorLPExtractorManager* m, const QorExtractableI* object, bool column) {
  if (!object) return nullptr;
  long id = object->getId();
  ExtractionRecord* r = column ? m->exprRecord(id) : m->objectRecord(id);
  if (!r || !r->data) return nullptr;
  return static_cast<int*>(r->data->result);
}

int* QorVoraxI::getVarIndexOrNull(const QorExtractableI* object) const {
  return recordCell(extractorManager, object, true);
}

int* QorVoraxI::getVarIndexOrException(const QorExtractableI* object) const {
  int* c = recordCell(extractorManager, object, true);
  if (!c) throwNotExtracted(object);
  return c;
}

int* QorVoraxI::getConIndexOrNull(const QorExtractableI* object) const {
  return recordCell(extractorManager, object, false);
}

int* QorVoraxI::getConIndexOrException(const QorExtractableI* object) const {
  int* c = recordCell(extractorManager, object, false);
  if (!c) throwNotExtracted(object);
  return c;
}

void QorVoraxI::getVarIndices(QorCarray<int*>& cells, QorExtractableArray objects) const {
  cells.num = 0;
  for (long i = 0; i < objects.getSize(); ++i) cells.add(recordCell(extractorManager, objects[i], true));
}

void QorVoraxI::getConIndices(QorCarray<int*>& cells, QorExtractableArray objects) const {
  cells.num = 0;
  for (long i = 0; i < objects.getSize(); ++i) cells.add(recordCell(extractorManager, objects[i], false));
}

void QorVoraxI::getVarIndicesOrException(QorCarray<int*>& cells, QorExtractableArray objects) const {
  cells.num = 0;
  for (long i = 0; i < objects.getSize(); ++i) cells.add(getVarIndexOrException(objects[i]));
}

void QorVoraxI::getConIndicesOrException(QorCarray<int*>& cells, QorExtractableArray objects) const {
  cells.num = 0;
  for (long i = 0; i < objects.getSize(); ++i) cells.add(getConIndexOrException(objects[i]));
}

void QorVoraxI::copyIndices(QorCarray<int>& indices, const QorCarray<int*>& cells) const {
  indices.reserve(cells.num);
  indices.num = 0;
  for (long i = 0; i < cells.num; ++i) indices.add(*cells.data[i]);
}

// ---- Column and row handles ----

void QorVoraxColumn::add(double coef, int row) {
  QorVoraxCache* c = solver->cache;
  if (c->nPendingNZ < c->nzRoom) {
    long long k = c->nPendingNZ++;
    c->nzRow[k] = row;
    c->nzCol[k] = index;
    c->nzVal[k] = coef;
    c->clean = 0;
    c->nzState = 3;
    return;
  }
  if (int st = c->getHook()->addNZ(solver->env, solver->lp, row, index, coef)) solver->vrxthrow(st);
}

void QorVoraxRow::add(double coef, int col) {
  QorVoraxCache* c = solver->cache;
  if (c->nPendingNZ < c->nzRoom) {
    long long k = c->nPendingNZ++;
    c->nzRow[k] = index;
    c->nzCol[k] = col;
    c->nzVal[k] = coef;
    c->clean = 0;
    c->nzState = 3;
    return;
  }
  if (int st = c->getHook()->addNZ(solver->env, solver->lp, index, col, coef)) solver->vrxthrow(st);
}

void QorVoraxColumn::setName(const char* name) {
  int st;
  if (index < VRXLgetnumcols(solver->env, solver->lp)) {
    char* names[1] = {const_cast<char*>(name)};
    st = VRXLchgcolname(solver->env, solver->lp, 1, &index, names);
  } else {
    st = solver->cache->getHook()->setColName(solver->env, solver->lp, solver->cache, index, name);
  }
  if (st) solver->vrxthrow(st);
}

void QorVoraxRow::setName(const char* name) {
  int st;
  if (index < VRXLgetnumrows(solver->env, solver->lp)) {
    char* names[1] = {const_cast<char*>(name)};
    st = VRXLchgrowname(solver->env, solver->lp, 1, &index, names);
  } else {
    st = solver->cache->getHook()->setRowName(solver->env, solver->lp, solver->cache, index, name);
  }
  if (st) solver->vrxthrow(st);
}

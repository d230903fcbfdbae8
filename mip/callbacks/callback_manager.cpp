// Registration of legacy callbacks, the library entry points and the
// set-up and tear-down around each run.
#include "mip/callbacks/callback_manager.h"
#include "mip/callbacks/generic_context.h"

#include <new>

#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/env/threads.h"

namespace {

using Type = QorVorax::Callback::Type;
constexpr int kTypes = QorVorax::Callback::NumTypes;

// Kinds whose callbacks can attach data to nodes of the search tree.
constexpr unsigned char mayChangeNodeData[kTypes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                                     1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};

// The environment mutex used while several library threads run callbacks.
class QorVoraxEnvMutex : public QorBaseEnvMutex {
 public:
  explicit QorVoraxEnvMutex(long n) : mutex(n) {}
  void lock() override { mutex.lock(); }
  void unlock() override { mutex.unlock(); }

 private:
  QorVoraxMutex mutex;
};

QorCallbackManager* newManager(int type, QorVoraxI* s) {
  switch (type) {
    case 0: case 1: case 15: return new QorLPCallbackManager(s);
    case 2: return new QorCrossoverCallbackManager(s);
    case 3: return new QorNetworkCallbackManager(s);
    case 4: return new QorMIPCallbackManager(s);
    case 5: return new QorProbingCallbackManager(s);
    case 6: return new QorFractionalCutCallbackManager(s);
    case 7: return new QorDisjunctiveCutCallbackManager(s);
    case 8: return new QorBranchCallbackManager(s);
    case 9: case 22: return new QorCutCallbackManager(s);
    case 10: return new QorNodeCallbackManager(s);
    case 11: return new QorHeuristicCallbackManager(s);
    case 12: return new QorIncumbentCallbackManager(s);
    case 13: return new QorSolveCallbackManager(s);
    case 14: return new QorFlowMIRCutCallbackManager(s);
    case 16: return new QorMIPInfoCallbackManager(s);
    case 17: return new QorProbingInfoCallbackManager(s);
    case 18: return new QorFractionalCutInfoCallbackManager(s);
    case 19: return new QorDisjunctiveCutInfoCallbackManager(s);
    case 20: return new QorFlowMIRCutInfoCallbackManager(s);
    default: return new QorTuningCallbackManager(s);
  }
}

bool isLPShared(int type) { return type == 0 || type == 1 || type == 15; }

QorVoraxCallbackManager* ownerOf(void* handle) { return static_cast<QorVoraxCallbackManager*>(handle); }

int threadOf(vrxenv* env, void* cbdata, int site) {
  int t = 0;
  VRXLgetcallbackinfo(env, cbdata, site, 123, &t);  // status ignored: thread 0 then
  return t < 0 ? 0 : t;
}

// Fills the call state of a slot's manager; the rest stays zero.
QorCallbackManager* prepare(QorVoraxCallbackManager* m, int type, int thread, vrxenv* env, void* cbdata,
                            int site, int* userAction) {
  if (thread >= m->getNthreads()) thread = 0;
  QorVoraxCallbackManager::Slot& s = m->slot(type, thread);
  if (!s.manager || !s.head) return nullptr;
  QorCallbackManager* cm = s.manager;
  cm->resetCall();
  cm->env = env;
  cm->cbdata = cbdata;
  cm->site = site;
  cm->owner = m;
  cm->userAction = userAction;
  return cm;
}

int runSlot(QorVoraxCallbackManager* m, int type, int thread) {
  if (thread >= m->getNthreads()) thread = 0;
  return m->call(m->slot(type, thread).head);
}

extern "C" int lpcallback(vrxenv* env, void* cbdata, int site, void* handle) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  int kind;
  if (site == 1 || site == 2 || site == 9) kind = 0;
  else if (site == 6 || site == 8) kind = 1;
  else if (site == 4 || site == 5) kind = 2;
  else if (site == 7) return 0;
  else return -1;
  int t = VRXEgetThreadNumber(env, cbdata, site, handle);
  if (prepare(m, kind, t, env, cbdata, site, nullptr)) {
    int status = runSlot(m, kind, t);
    if (kind == 2 || status != 0) return status;
  } else if (kind == 2) {
    return 0;
  }
  if (prepare(m, 15, t, env, cbdata, site, nullptr)) return runSlot(m, 15, t);
  return 0;
}

int runSingle(int kind, vrxenv* env, void* cbdata, int site, void* handle, int* userAction, bool byEnv) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  int t = byEnv ? VRXEgetThreadNumber(env, cbdata, site, handle) : threadOf(env, cbdata, site);
  QorCallbackManager* cm = prepare(m, kind, t, env, cbdata, site, userAction);
  return cm ? runSlot(m, kind, t) : 0;
}

extern "C" int netcallback(vrxenv* env, void* cbdata, int site, void* handle) {
  return runSingle(3, env, cbdata, site, handle, nullptr, true);
}
extern "C" int tuningcallback(vrxenv* env, void* cbdata, int site, void* handle) {
  return runSingle(21, env, cbdata, site, handle, nullptr, true);
}

extern "C" int mipcallback(vrxenv* env, void* cbdata, int site, void* handle) {
  int kind;
  switch (site) {
    case 101: kind = 4; break;
    case 107: kind = 5; break;
    case 108: kind = 6; break;
    case 109: kind = 7; break;
    case 110: kind = 14; break;
    default: return -1;
  }
  return runSingle(kind, env, cbdata, site, handle, nullptr, false);
}

extern "C" int mipinfocallback(vrxenv* env, void* cbdata, int site, void* handle) {
  int kind;
  switch (site) {
    case 101: kind = 16; break;
    case 107: kind = 17; break;
    case 108: kind = 18; break;
    case 109: kind = 19; break;
    case 110: kind = 20; break;
    default: return -1;
  }
  return runSingle(kind, env, cbdata, site, handle, nullptr, false);
}

extern "C" int usercutcallback(vrxenv* env, void* cbdata, int site, void* handle, int* action) {
  return runSingle(9, env, cbdata, site, handle, action, false);
}
extern "C" int lazyconstraintcallback(vrxenv* env, void* cbdata, int site, void* handle, int* action) {
  return runSingle(22, env, cbdata, site, handle, action, false);
}
extern "C" int solvecallback(vrxenv* env, void* cbdata, int site, void* handle, int* action) {
  return runSingle(13, env, cbdata, site, handle, action, false);
}

extern "C" int nodecallback(vrxenv* env, void* cbdata, int site, void* handle, int* nodeIndex, int* action) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  int t = threadOf(env, cbdata, site);
  QorCallbackManager* cm = prepare(m, 10, t, env, cbdata, site, action);
  if (!cm) return 0;
  cm->data[0].ptr = nodeIndex;
  return runSlot(m, 10, t);
}

extern "C" int heuristiccallback(vrxenv* env, void* cbdata, int site, void* handle, double* objval, double* x,
                                 int* checkFeas, int* action) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  int t = threadOf(env, cbdata, site);
  QorCallbackManager* cm = prepare(m, 11, t, env, cbdata, site, action);
  if (!cm) return 0;
  cm->data[0].ptr = objval;
  cm->data[1].ptr = x;
  cm->data[2].ptr = checkFeas;
  return runSlot(m, 11, t);
}

extern "C" int incumbentcallback(vrxenv* env, void* cbdata, int site, void* handle, double objval, double* x,
                                 int* isFeas, int* action) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  int t = threadOf(env, cbdata, site);
  QorCallbackManager* cm = prepare(m, 12, t, env, cbdata, site, action);
  if (!cm) return 0;
  double own = objval;
  cm->data[0].ptr = &own;
  cm->data[1].ptr = x;
  cm->data[2].ptr = isFeas;
  return runSlot(m, 12, t);
}

extern "C" int branchcallback(vrxenv* env, void* cbdata, int site, void* handle, int brtype, int brset,
                              int nodecnt, int bdcnt, const int* nodebeg, const int* indices, const char* lu,
                              const double* bd, const double* nodeest, int* action) {
  QorVoraxCallbackManager* m = ownerOf(handle);
  // Calls for nodes without a solution only matter to goal search.
  if (site == 113 && !m->getSolver()->getGoal()) return 0;
  int t = threadOf(env, cbdata, site);
  QorCallbackManager* cm = prepare(m, 8, t, env, cbdata, site, action);
  if (!cm) return 0;
  cm->data[0].value = brtype;
  cm->data[1].value = brset;
  cm->data[2].value = nodecnt;
  cm->data[3].value = bdcnt;
  cm->data[4].ptr = const_cast<int*>(nodebeg);
  cm->data[5].ptr = const_cast<int*>(indices);
  cm->data[6].ptr = const_cast<char*>(lu);
  cm->data[7].ptr = const_cast<double*>(bd);
  cm->data[8].ptr = const_cast<double*>(nodeest);
  return runSlot(m, 8, t);
}

extern "C" void deletecallback(vrxenv*, int, void*, vrxlong, void* nodeHandle) {
  delete static_cast<QorVorax::MIPCallbackI::NodeData*>(nodeHandle);
}

}  // namespace

// ---- Per-thread table ----

QorVoraxCallbackManager::Callbacks::Callbacks(QorEnvI* e) : env(e) { addThread(); }

QorVoraxCallbackManager::Callbacks::~Callbacks() {
  while (count > 0) deleteThread();
  for (Slot*& s : slots) {
    delete[] s;
    s = nullptr;
  }
}

void QorVoraxCallbackManager::Callbacks::addThread() {
  if (count == room) {
    long n = room ? 2 * room : 1;
    for (Slot*& s : slots) {
      Slot* grown = new Slot[n];
      for (long i = 0; i < count; ++i) grown[i] = s[i];
      delete[] s;
      s = grown;
    }
    room = n;
  }
  for (Slot*& s : slots) s[count] = Slot();
  ++count;
}

void QorVoraxCallbackManager::Callbacks::deleteThread() {
  if (count == 0) return;
  long t = count - 1;
  for (int k = 0; k < kTypes; ++k) {
    QorVorax::CallbackI* c = slots[k][t].head;
    slots[k][t].head = nullptr;
    while (c) {
      QorVorax::CallbackI* n = c->next;
      c->manager = nullptr;
      c->next = nullptr;
      delete c;
      c = n;
    }
  }
  for (int k = 0; k < kTypes; ++k) {
    delete slots[k][t].manager;
    if (isLPShared(k)) {
      slots[0][t].manager = nullptr;
      slots[1][t].manager = nullptr;
      slots[15][t].manager = nullptr;
    }
    slots[k][t].manager = nullptr;
  }
  --count;
}

// ---- Manager ----

QorVoraxCallbackManager::QorVoraxCallbackManager(QorVoraxI* s)
    : callbacks(s->getEnv()), solver(s), modelException("Callback exception", 0) {}

QorVoraxCallbackManager::~QorVoraxCallbackManager() {
  for (int k = 0; k < kTypes; ++k) clear(static_cast<Type>(k));
}

void QorVoraxCallbackManager::makeCallback(Type type, int thread) {
  while (thread >= callbacks.getNthreads()) callbacks.addThread();
  if (type < 0 || type >= kTypes) return;
  Slot& s = callbacks.at(type, thread);
  if (s.manager) return;
  QorCallbackManager* m = nullptr;
  try {
    m = newManager(type, solver);
  } catch (const std::bad_alloc&) {
    throw QorMemoryException();
  }
  if (isLPShared(type)) {
    callbacks.at(0, thread).manager = m;
    callbacks.at(1, thread).manager = m;
    callbacks.at(15, thread).manager = m;
  } else {
    s.manager = m;
  }
}

void QorVoraxCallbackManager::add(QorVorax::CallbackI* cb, Type type, int thread) {
  while (thread >= callbacks.getNthreads()) callbacks.addThread();
  Slot& s = callbacks.at(type, thread);
  if (!s.manager) makeCallback(type, thread);
  cb->next = nullptr;
  QorVorax::CallbackI** at = &s.head;
  while (*at) at = &(*at)->next;
  *at = cb;
  cb->manager = s.manager;
}

QorVorax::CallbackI* QorVoraxCallbackManager::add(QorVorax::CallbackI* cb) {
  if (cb->manager) cb = cb->duplicateCallback();
  add(cb, cb->getType(), 0);
  return cb;
}

void QorVoraxCallbackManager::remove(QorVorax::CallbackI* cb) {
  if (!cb || !cb->manager) return;
  for (int k = 0; k < kTypes; ++k) {
    QorVorax::CallbackI** at = &callbacks.at(k, 0).head;
    while (*at) {
      if (*at == cb) {
        *at = cb->next;
        cb->next = nullptr;
        cb->manager = nullptr;
        return;
      }
      at = &(*at)->next;
    }
  }
}

bool QorVoraxCallbackManager::inUse(const QorVorax::CallbackI* cb) {
  if (!cb || !cb->manager) return false;
  int k = cb->getType();
  if (k < 0 || k >= kTypes) return false;
  for (QorVorax::CallbackI* c = callbacks.at(k, 0).head; c; c = c->next)
    if (c == cb) return true;
  return false;
}

void QorVoraxCallbackManager::clear(Type type) {
  if (type < 0 || type >= kTypes) return;
  while (QorVorax::CallbackI* head = callbacks.at(type, 0).head) remove(head);
}

void QorVoraxCallbackManager::setGeneric(QorVorax::Callback::Function* fn, long long mask) {
  if (fn && mask) {
    genericFunction = fn;
    genericContextMask = mask;
  } else {
    genericFunction = nullptr;
    genericContextMask = 0;
  }
}

void QorVoraxCallbackManager::storeException(const QorVorax::Exception& e) {
  voraxException = e;
  exceptionKind = 2;
}

void QorVoraxCallbackManager::storeException(const QorException& e) {
  modelException = QorException(e.getMessage() ? e.getMessage() : "Callback exception", 1);
  exceptionKind = 1;
}

int QorVoraxCallbackManager::call(QorVorax::CallbackI* first) {
  if (!first || !first->manager) return 0;
  QorCallbackManager* m = first->manager;
  m->status = 0;
  m->stopRequested = 0;
  try {
    for (QorVorax::CallbackI* c = first; c; c = c->next) {
      m->call(c);
      if (m->stopRequested) break;
    }
  } catch (const QorVorax::Exception& e) {
    storeException(e);
    return 1006;
  } catch (const QorException& e) {
    storeException(e);
    return 1006;
  } catch (...) {
    exceptionKind = 3;
    return 1006;
  }
  return m->status;
}

bool QorVoraxCallbackManager::solverHasGoal() const { return solver->getGoal() != nullptr; }

// The goal branch and node callbacks run ahead of the user's, the other three after them.
void QorVoraxCallbackManager::installGoalCallbacks() {
  if (goalCallbacksIn) return;
  QorVorax::CallbackI* first[2] = {static_cast<QorVorax::CallbackI*>(solver->getGoalBranchCallback()),
                                   static_cast<QorVorax::CallbackI*>(solver->getGoalNodeCallback())};
  for (QorVorax::CallbackI* cb : first) {
    if (!cb) continue;
    Type k = cb->getType();
    Slot& s = callbacks.at(k, 0);
    if (!s.manager) makeCallback(k, 0);
    cb->next = s.head;
    cb->manager = s.manager;
    s.head = cb;
  }
  QorVorax::CallbackI* last[3] = {static_cast<QorVorax::CallbackI*>(solver->getGoalIncumbentCallback()),
                                  static_cast<QorVorax::CallbackI*>(solver->getGoalUserCutCallback()),
                                  static_cast<QorVorax::CallbackI*>(solver->getGoalLazyConstraintCallback())};
  for (QorVorax::CallbackI* cb : last)
    if (cb) add(cb, cb->getType(), 0);
  goalCallbacksIn = true;
}

void QorVoraxCallbackManager::removeGoalCallbacks() {
  if (!goalCallbacksIn) return;
  remove(static_cast<QorVorax::CallbackI*>(solver->getGoalBranchCallback()));
  remove(static_cast<QorVorax::CallbackI*>(solver->getGoalNodeCallback()));
  remove(static_cast<QorVorax::CallbackI*>(solver->getGoalIncumbentCallback()));
  remove(static_cast<QorVorax::CallbackI*>(solver->getGoalUserCutCallback()));
  remove(static_cast<QorVorax::CallbackI*>(solver->getGoalLazyConstraintCallback()));
  goalCallbacksIn = false;
}

void QorVoraxCallbackManager::initCallbacks() {
  vrxenv* env = solver->getVoraxEnv();
  savedIntParam1057 = 0;
  savedIntParam1167 = 0;
  VRXLgetintparam(env, 1057, &savedIntParam1057);
  VRXLgetintparam(env, 1167, &savedIntParam1167);
  auto check = [&](int status) {
    if (status) solver->vrxthrow(status);
  };
  auto any = [&](std::initializer_list<int> kinds) {
    for (int k : kinds)
      if (hasChain(k)) return true;
    return false;
  };
  void* self = this;
  // goals steer a branch and bound: a continuous problem solves without them
  if (solverHasGoal() && solver->isMIP()) installGoalCallbacks();

  check(any({15, 0, 1, 2}) ? VRXLsetlpcallbackfunc(env, lpcallback, self) : VRXLsetlpcallbackfunc(env, nullptr, nullptr));
  check(any({3}) ? VRXLsetnetcallbackfunc(env, netcallback, self) : VRXLsetnetcallbackfunc(env, nullptr, nullptr));
  check(any({4, 5, 6, 14, 7}) ? VRXLsetmipcallbackfunc(env, mipcallback, self)
                              : VRXLsetmipcallbackfunc(env, nullptr, nullptr));
  check(any({16, 17, 18, 20, 19}) ? VRXLsetinfocallbackfunc(env, mipinfocallback, self)
                                  : VRXLsetinfocallbackfunc(env, nullptr, nullptr));
  bool nodeData = solverHasGoal();
  for (int k = 0; k < kTypes; ++k)
    if (mayChangeNodeData[k] && hasChain(k)) nodeData = true;
  check(nodeData ? VRXSsetdeletenodecallbackfunc(env, deletecallback, self)
                 : VRXSsetdeletenodecallbackfunc(env, nullptr, nullptr));
  if (hasChain(8)) {
    check(VRXLsetbranchcallbackfunc(env, branchcallback, self));
    check(VRXLsetbranchnosolncallbackfunc(env, branchcallback, self));
    int v = 3;
    VRXLgetintparam(env, 1057, &v);
    if (v == 3) VRXLsetintparam(env, 1057, 1);
    else if (v == 2) VRXLsetintparam(env, 1057, 0);
    VRXLsetintparam(env, 1167, 0);
  } else {
    check(VRXLsetbranchcallbackfunc(env, nullptr, nullptr));
    check(VRXLsetbranchnosolncallbackfunc(env, nullptr, nullptr));
  }
  check(hasChain(12) ? VRXLsetincumbentcallbackfunc(env, incumbentcallback, self)
                     : VRXLsetincumbentcallbackfunc(env, nullptr, nullptr));
  check(hasChain(10) ? VRXSsetnodecallbackfunc(env, nodecallback, self) : VRXSsetnodecallbackfunc(env, nullptr, nullptr));
  if (hasChain(11)) {
    VRXLsetintparam(env, 1167, 0);
    check(VRXLsetheuristiccallbackfunc(env, heuristiccallback, self));
  } else {
    check(VRXLsetheuristiccallbackfunc(env, nullptr, nullptr));
  }
  check(hasChain(13) ? VRXLsetsolvecallbackfunc(env, solvecallback, self)
                     : VRXLsetsolvecallbackfunc(env, nullptr, nullptr));
  check(hasChain(9) ? VRXLsetusercutcallbackfunc(env, usercutcallback, self)
                    : VRXLsetusercutcallbackfunc(env, nullptr, nullptr));
  check(hasChain(22) ? VRXLsetlazyconstraintcallbackfunc(env, lazyconstraintcallback, self)
                     : VRXLsetlazyconstraintcallbackfunc(env, nullptr, nullptr));
  check(hasChain(21) ? VRXLsettuningcallbackfunc(env, tuningcallback, self)
                     : VRXLsettuningcallbackfunc(env, nullptr, nullptr));

  int n = VRXEgetmaxthreads(env);
  if (n < 1) n = 1;
  while (callbacks.getNthreads() < n) callbacks.addThread();
  if (n > 1) {
    for (int k = 0; k < kTypes; ++k)
      for (QorVorax::CallbackI* c = callbacks.at(k, 0).head; c; c = c->next)
        for (int t = 1; t < n; ++t) {
          QorVorax::CallbackI* copy = c->duplicateCallback();
          copy->next = nullptr;
          copy->manager = nullptr;
          add(copy, static_cast<Type>(k), t);
        }
    QorEnvI* e = solver->getEnv();
    localEnv = new QorMTSafeLocalEnvI(e);
    localEnv->setPrevious(e->getLocalEnv());
    e->setLocalEnv(localEnv);
    savedEnvMutex = e->getEnvMutex();
    e->setEnvMutex(new QorVoraxEnvMutex(n));
  }
  for (int k = 0; k < kTypes; ++k) {
    if (!hasChain(k)) continue;
    for (int t = 0; t < n; ++t)
      if (QorCallbackManager* m = callbacks.at(k, t).manager) m->init();
  }
  if (genericFunction && genericContextMask) {
    genericHandle = Handle{solver->getEnv(), genericFunction, this, solver};
    solver->flush(1);
    int s = VRXLcallbacksetfunc(env, solver->getVoraxLP(), genericContextMask, QorGenericCallback, &genericHandle);
    if (s) {
      genericHandle = Handle();
      solver->vrxthrow(s);
    }
  }
  if (modelAsstCallback) {
    modelAsstHandle = Handle{solver->getEnv(), modelAsstCallback, this, solver};
    solver->flush(1);
    int s = VRXLmodelasstcallbacksetfunc(env, solver->getVoraxLP(), nullptr, &modelAsstHandle);
    if (s) {
      modelAsstHandle = Handle();
      solver->vrxthrow(s);
    }
  }
}

void QorVoraxCallbackManager::doneCallbacks() {
  vrxenv* env = solver->getVoraxEnv();
  if (genericHandle.manager) {
    solver->flush(1);
    VRXLcallbacksetfunc(env, solver->getVoraxLP(), 0, nullptr, nullptr);
  }
  genericHandle = Handle();
  if (modelAsstHandle.manager) {
    solver->flush(1);
    VRXLmodelasstcallbacksetfunc(env, solver->getVoraxLP(), nullptr, nullptr);
  }
  modelAsstHandle = Handle();
  VRXLsetintparam(env, 1057, savedIntParam1057);
  VRXLsetintparam(env, 1167, savedIntParam1167);
  for (int k = 0; k < kTypes; ++k) {
    if (!hasChain(k)) continue;
    for (int t = 0; t < callbacks.getNthreads(); ++t)
      if (QorCallbackManager* m = callbacks.at(k, t).manager) m->finit();
  }
  if (localEnv) {
    QorEnvI* e = solver->getEnv();
    e->setLocalEnv(localEnv->getPrevious());
    delete localEnv;
    localEnv = nullptr;
    delete e->getEnvMutex();
    e->setEnvMutex(savedEnvMutex);
    savedEnvMutex = nullptr;
  }
  while (callbacks.getNthreads() > 1) callbacks.deleteThread();
  removeGoalCallbacks();
  int kind = exceptionKind;
  exceptionKind = 0;
  if (kind == 2) throw QorVorax::Exception(voraxException.getMessage(), voraxException.getStatus());
  if (kind == 3) solver->vrxthrow(1006);
  if (kind == 1) throw QorException(modelException);
}

// ---- Goal callbacks ----

VrxGoalBCallbackI::VrxGoalBCallbackI(QorVoraxI* s) : BranchCallbackI(s->getEnv()), solver(s) {}
QorVorax::CallbackI* VrxGoalBCallbackI::duplicateCallback() const { return new (env) VrxGoalBCallbackI(solver); }
VrxGoalNCallbackI::VrxGoalNCallbackI(QorVoraxI* s) : NodeCallbackI(s->getEnv()), solver(s) {}
QorVorax::CallbackI* VrxGoalNCallbackI::duplicateCallback() const { return new (env) VrxGoalNCallbackI(solver); }
VrxGoalICallbackI::VrxGoalICallbackI(QorVoraxI* s, double tol)
    : IncumbentCallbackI(s->getEnv()), solver(s), tolerance(tol) {}
QorVorax::CallbackI* VrxGoalICallbackI::duplicateCallback() const {
  return new (env) VrxGoalICallbackI(solver, tolerance);
}
VrxGoalUCCallbackI::VrxGoalUCCallbackI(QorVoraxI* s) : UserCutCallbackI(s->getEnv()), solver(s) {}
QorVorax::CallbackI* VrxGoalUCCallbackI::duplicateCallback() const {
  return new (env) VrxGoalUCCallbackI(solver);
}
VrxGoalLCCallbackI::VrxGoalLCCallbackI(QorVoraxI* s) : LazyConstraintCallbackI(s->getEnv()), solver(s) {}
QorVorax::CallbackI* VrxGoalLCCallbackI::duplicateCallback() const {
  return new (env) VrxGoalLCCallbackI(solver);
}

VrxGoalBCallbackI* VrxGoalBCallback(QorEnv env, QorVoraxI* solver) {
  return new (env.getImpl()) VrxGoalBCallbackI(solver);
}
VrxGoalNCallbackI* VrxGoalNCallback(QorEnv env, QorVoraxI* solver) {
  return new (env.getImpl()) VrxGoalNCallbackI(solver);
}
VrxGoalICallbackI* VrxGoalICallback(QorEnv env, QorVoraxI* solver, double tolerance) {
  return new (env.getImpl()) VrxGoalICallbackI(solver, tolerance);
}
VrxGoalUCCallbackI* VrxGoalUCCallback(QorEnv env, QorVoraxI* solver) {
  return new (env.getImpl()) VrxGoalUCCallbackI(solver);
}
VrxGoalLCCallbackI* VrxGoalLCCallback(QorEnv env, QorVoraxI* solver) {
  return new (env.getImpl()) VrxGoalLCCallbackI(solver);
}

// ---- Solver object forwards ----

QorVorax::CallbackI* QorVoraxI::add(QorVorax::CallbackI* cb) { return callbackManager->add(cb); }

QorVorax::CallbackI* QorVoraxI::use(QorVorax::CallbackI* cb) {
  callbackManager->clear(cb->getType());
  return callbackManager->add(cb);
}

void QorVoraxI::remove(QorVorax::CallbackI* cb) { callbackManager->remove(cb); }

void QorVoraxUseGeneric(QorVoraxI* solver, QorVorax::Callback::Function* fn, long long contextMask) {
  solver->getCallbackManager()->setGeneric(fn, contextMask);
}

bool QorVoraxI::inUse(const QorVorax::CallbackI* cb) const { return callbackManager->inUse(cb); }

void QorVoraxI::clear(int callbackType) {
  callbackManager->clear(static_cast<QorVorax::Callback::Type>(callbackType));
}

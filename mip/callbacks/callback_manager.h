// Connects the legacy callbacks of one MIP solver object to the Vorax library:
// per kind and per solver thread a chain of callbacks and one per-kind manager.
#pragma once

#include "mip/callbacks/callbacks.h"
#include "modelling/env/exceptions.h"

class QorEnvI;
class QorVoraxI;
class QorMTSafeLocalEnvI;
class QorBaseEnvMutex;

class QorVoraxCallbackManager {
 public:
  struct Slot {
    QorVorax::CallbackI* head = nullptr;
    QorCallbackManager* manager = nullptr;
  };
  // One array of slots per kind, indexed by solver thread.
  class Callbacks {
   public:
    explicit Callbacks(QorEnvI* env);
    ~Callbacks();
    void addThread();
    int getNthreads() const { return static_cast<int>(count); }
    void deleteThread();
    Slot& at(int type, int thread) { return slots[type][thread]; }

   private:
    QorEnvI* env;
    Slot* slots[QorVorax::Callback::NumTypes] = {};
    long count = 0;
    long room = 0;
  };

  explicit QorVoraxCallbackManager(QorVoraxI* solver);
  ~QorVoraxCallbackManager();

  void add(QorVorax::CallbackI* cb, QorVorax::Callback::Type type, int thread);
  QorVorax::CallbackI* add(QorVorax::CallbackI* cb);
  void remove(QorVorax::CallbackI* cb);
  bool inUse(const QorVorax::CallbackI* cb);
  void clear(QorVorax::Callback::Type type);
  void makeCallback(QorVorax::Callback::Type type, int thread);
  void setGeneric(QorVorax::Callback::Function* fn, long long mask);

  void initCallbacks();
  void doneCallbacks();

  // Runs a chain; the status goes back to the library.
  int call(QorVorax::CallbackI* first);
  int getNthreads() const { return callbacks.getNthreads(); }
  Slot& slot(int type, int thread) { return callbacks.at(type, thread); }
  QorVoraxI* getSolver() const { return solver; }
  int getExceptionKind() const { return exceptionKind; }
  // Whether the thread-0 chain of a kind has a member.
  bool hasChain(int type) { return callbacks.at(type, 0).head != nullptr; }

  // Stored by a failing callback, raised again by doneCallbacks in the caller's thread.
  void storeException(const QorVorax::Exception& e);
  void storeException(const QorException& e);
  void storeUnknownException() { exceptionKind = 3; }

  struct Handle {
    QorEnvI* env = nullptr;
    void* object = nullptr;
    QorVoraxCallbackManager* manager = nullptr;
    QorVoraxI* solver = nullptr;
  };

 private:
  bool solverHasGoal() const;
  // Puts the solver object's goal callbacks into the thread-0 chains, and takes them out.
  void installGoalCallbacks();
  void removeGoalCallbacks();
  bool goalCallbacksIn = false;
  Callbacks callbacks;
  QorVoraxI* solver;
  QorMTSafeLocalEnvI* localEnv = nullptr;
  int savedIntParam1167 = 0;
  QorBaseEnvMutex* savedEnvMutex = nullptr;
  QorVorax::Exception voraxException;
  QorException modelException;
  int exceptionKind = 0;
  int savedIntParam1057 = 0;
  QorVorax::Callback::Function* genericFunction = nullptr;
  long long genericContextMask = 0;
  Handle genericHandle;
  void* modelAsstCallback = nullptr;
  Handle modelAsstHandle;
};

// Goal-search callbacks of the solver object (their main is in mip/goals/goal_search.cpp).
class VrxGoalBCallbackI : public QorVorax::BranchCallbackI {
 public:
  explicit VrxGoalBCallbackI(QorVoraxI* s);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorVoraxI* solver;
};
class VrxGoalNCallbackI : public QorVorax::NodeCallbackI {
 public:
  explicit VrxGoalNCallbackI(QorVoraxI* s);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorVoraxI* solver;
};
class VrxGoalICallbackI : public QorVorax::IncumbentCallbackI {
 public:
  VrxGoalICallbackI(QorVoraxI* s, double tol);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorVoraxI* solver;
  double tolerance;
};
class VrxGoalUCCallbackI : public QorVorax::UserCutCallbackI {
 public:
  explicit VrxGoalUCCallbackI(QorVoraxI* s);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorVoraxI* solver;
};
class VrxGoalLCCallbackI : public QorVorax::LazyConstraintCallbackI {
 public:
  explicit VrxGoalLCCallbackI(QorVoraxI* s);
  void main() override;
  QorVorax::CallbackI* duplicateCallback() const override;
  QorVoraxI* solver;
};

// Factories of the goal callbacks: each object is allocated from the environment.
VrxGoalBCallbackI* VrxGoalBCallback(QorEnv env, QorVoraxI* solver);
VrxGoalNCallbackI* VrxGoalNCallback(QorEnv env, QorVoraxI* solver);
VrxGoalICallbackI* VrxGoalICallback(QorEnv env, QorVoraxI* solver, double tolerance);
VrxGoalUCCallbackI* VrxGoalUCCallback(QorEnv env, QorVoraxI* solver);
VrxGoalLCCallbackI* VrxGoalLCCallback(QorEnv env, QorVoraxI* solver);

// Callback bridge and goal callbacks of the MIP solver object.
// TEMPORARY: the smallest form the solver object needs; the callbacks themselves come later.
#pragma once

class QorEnvI;
class QorVoraxI;

class QorVoraxCallbackManager {
 public:
  QorVoraxCallbackManager(QorEnvI* env, QorVoraxI* solver) : env(env), solver(solver) {}
  // Registers the library callbacks in use; none yet.
  void initCallbacks() { installed = true; }
  // Removes them again; re-raises nothing while no callback exists.
  void doneCallbacks() { installed = false; }
  bool isInstalled() const { return installed; }
  QorEnvI* env;
  QorVoraxI* solver;

 private:
  bool installed = false;
};

// Goal-search callbacks: each remembers its solver; goal search comes later.
class VrxGoalCallbackI {
 public:
  explicit VrxGoalCallbackI(QorVoraxI* s) : solver(s) {}
  virtual ~VrxGoalCallbackI() {}
  QorVoraxI* solver;
};
class VrxGoalBCallbackI : public VrxGoalCallbackI {
  using VrxGoalCallbackI::VrxGoalCallbackI;
};
class VrxGoalNCallbackI : public VrxGoalCallbackI {
  using VrxGoalCallbackI::VrxGoalCallbackI;
};
class VrxGoalICallbackI : public VrxGoalCallbackI {
 public:
  VrxGoalICallbackI(QorVoraxI* s, double tol) : VrxGoalCallbackI(s), tolerance(tol) {}
  double tolerance;
};
class VrxGoalUCCallbackI : public VrxGoalCallbackI {
  using VrxGoalCallbackI::VrxGoalCallbackI;
};
class VrxGoalLCCallbackI : public VrxGoalCallbackI {
  using VrxGoalCallbackI::VrxGoalCallbackI;
};

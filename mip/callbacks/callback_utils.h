// What the generic callback context shares between the many forms of one
// query: getters of one shape, a vector getter over variable arrays and a
// branch builder.
#pragma once

#include "mip/solver/solver.h"

class QorNumArray;
class QorIntArray;
class QorNumVarArray;
class QorIntVarArray;
class QorConstraintArray;

// Point getters of the library with the common getter shape.
int VRXXcallbackgetcandidatepoint(vrxcallbackcontext* context, double* x, int first, int last, double* obj);
int VRXXcallbackgetrelaxationpoint(vrxcallbackcontext* context, double* x, int first, int last, double* obj);
int VRXXcallbackgetincumbent(vrxcallbackcontext* context, double* x, int first, int last, double* obj);

class QorCallbackUtils {
 public:
  typedef int (*Getter)(vrxcallbackcontext* context, double* x, int first, int last, double* obj);

  // Bound getters with the common shape; the objective address is not used.
  static int wrapGetLocalLB(vrxcallbackcontext* context, double* x, int first, int last, double* obj);
  static int wrapGetLocalUB(vrxcallbackcontext* context, double* x, int first, int last, double* obj);
  static int wrapGetGlobalLB(vrxcallbackcontext* context, double* x, int first, int last, double* obj);
  static int wrapGetGlobalUB(vrxcallbackcontext* context, double* x, int first, int last, double* obj);

  // One library call over all columns; one value per variable, 0 for a variable at a negative column.
  static void getVector(QorNumVarArray vars, QorNumArray& out, QorVoraxI* solver, vrxcallbackcontext* context,
                        Getter getter, QorVorax::VoraxStatus* status);
  static void getVector(QorIntVarArray vars, QorNumArray& out, QorVoraxI* solver, vrxcallbackcontext* context,
                        Getter getter, QorVorax::VoraxStatus* status);

  // One child: the variables' bound changes (direction 1 raises the lower bound, any other lowers
  // the upper bound) and the rows of the ranges; answers the child's node number.
  static long long makeBranch(const QorNumVarArray* vars, const QorNumArray* bounds, const QorIntArray* dirs,
                              const QorConstraintArray* ranges, double estimate, vrxcallbackcontext* context,
                              QorVoraxI* solver);
  static long long makeBranch(const QorIntVarArray* vars, const QorNumArray* bounds, const QorIntArray* dirs,
                              const QorConstraintArray* ranges, double estimate, vrxcallbackcontext* context,
                              QorVoraxI* solver);
};

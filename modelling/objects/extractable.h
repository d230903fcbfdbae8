// Base of every model object an algorithm can extract, its handle, the
// visitor over sub-objects and the base of change notices.
#pragma once

#include <iosfwd>

#include "modelling/env/exceptions.h"
#include "modelling/env/rtti.h"

class QorAlgorithm;
class QorEnvI;
class QorEnv;
class QorModelI;
class QorExtension;
class QorNamedPropertyI;
class QorNamedPropertySetI;
class QorParameterExtractableLinkI;
class QorExtractableVisitor;
class QorExtractableArray;
class QorChangeVisitor;
class QorChange;
class QorNumVarI;
class QorConstraintI;
class QorIntExprI;
class QorNumExprI;
class QorObjectiveI;

// ---------------------------------------------------------------------------
// Engine hooks: one static function pointer per class and operation, null
// unless a loaded component fills it. With the slot empty the operation raises.
// ---------------------------------------------------------------------------

// Declares the three extraction hooks of X and overrides its operations.
#define QOR_CP_HOOKS_DECL(X)                                                   \
 public:                                                                       \
  typedef void* (*ExtractCPHook)(QorAlgorithm, const X*);                      \
  typedef void* (*UnextractCPHook)(QorAlgorithm, const X*, void*);             \
  inline static ExtractCPHook _extractCP = nullptr;                            \
  inline static UnextractCPHook _unextractCP = nullptr;                        \
  inline static UnextractCPHook _modifyCP = nullptr;                           \
  void* extractToCP(QorAlgorithm alg) const override;                          \
  void* unextractFromCP(QorAlgorithm alg, void* data) const override;          \
  void* modifyCP(QorAlgorithm alg, void* data) const override;

// Defines them (in a .cpp file that includes modelling/env/algorithm.h).
#define QOR_CP_HOOKS_IMPL(X)                                                   \
  void* X::extractToCP(QorAlgorithm alg) const {                               \
    if (X::_extractCP) return X::_extractCP(alg, this);                        \
    throw QorAlgorithm::ExtractFailure(nullptr);                                      \
  }                                                                            \
  void* X::unextractFromCP(QorAlgorithm alg, void* data) const {               \
    if (X::_unextractCP) return X::_unextractCP(alg, this, data);              \
    throw QorAlgorithm::RemoveFailure();                                       \
  }                                                                            \
  void* X::modifyCP(QorAlgorithm alg, void* data) const {                      \
    if (X::_modifyCP) return X::_modifyCP(alg, this, data);                    \
    throw QorAlgorithm::RemoveFailure();                                       \
  }

// The apply hook of a change notice class X.
#define QOR_CHANGE_HOOK_DECL(X)                                                \
 public:                                                                       \
  typedef void* (*ApplyCPHook)(QorAlgorithm, const X*, void*);                 \
  inline static ApplyCPHook _applyCP = nullptr;                                \
  void* applyToCP(QorAlgorithm alg, void* data) const override;

#define QOR_CHANGE_HOOK_IMPL(X)                                                \
  void* X::applyToCP(QorAlgorithm alg, void* data) const {                     \
    if (X::_applyCP) return X::_applyCP(alg, this, data);                      \
    QorRaiseCannotChange(alg);                                                 \
    return nullptr;                                                            \
  }

// Raises QorAlgorithm::CannotChangeException made for the algorithm.
[[noreturn]] void QorRaiseCannotChange(const QorAlgorithm& alg);

// ---------------------------------------------------------------------------
// QorExtractableI
// ---------------------------------------------------------------------------

class QorExtractableI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorExtractableI, QorRttiEnvObjectI)
 public:
  QorExtractableI(QorEnvI* env, const char* name = nullptr);
  ~QorExtractableI() override;

  // Identifier: dense, given by the environment; -1 once the object is ended.
  long getId() const { return _id; }
  void setId(long id) { _id = id; }
  bool isEnded() const { return _id < 0; }
  QorExtension* getExtension() const { return _extension; }

  // Clone into env; classes without a clone mechanism refuse.
  virtual QorExtractableI* makeClone(QorEnvI* env) const;
  virtual void* extractToCP(QorAlgorithm alg) const = 0;
  virtual void* unextractFromCP(QorAlgorithm alg, void* data) const = 0;
  virtual void* modifyCP(QorAlgorithm alg, void* data) const = 0;
  // Called on every live object while a removal runs.
  virtual void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr);
  virtual void visitSubExtractables(QorExtractableVisitor* v) = 0;
  virtual bool isRefCountedExpr() const { return false; }
  virtual void end();
  virtual void expandTo(QorModelI* model, const char* a, const char* b) const;
  virtual void display(std::ostream& os) const;
  virtual void* whenAddedToCP(QorAlgorithm alg, void* data) const;
  virtual void* whenRemovedFromCP(QorAlgorithm alg, void* data) const;
  virtual void changeParameter(const QorParameterExtractableLinkI*) {}
  virtual void endParameter(const QorParameterExtractableLinkI*) {}
  virtual bool hasNongroundType() const { return false; }
  virtual bool isGround() const;
  virtual bool isDecisionExpr() const;
  virtual bool isAggregate() const { return false; }
  virtual bool isGenerator() const { return false; }
  virtual bool isComprehension() const { return false; }
  virtual bool isAnyExpr() const { return false; }
  virtual bool isNumExpr() const { return false; }
  virtual bool isNumVar() const { return false; }
  virtual bool isDExpr() const { return false; }
  virtual bool isConstraint() const { return false; }
  virtual bool isModel() const { return false; }
  virtual void resetExprUsed() {}
  virtual long getExprUsed() const { return -1; }

  // Removal and change notification.
  void removeFromAll();
  void notify(const QorChange& change);

  // Name, user object, location.
  const char* getName() const;
  void setName(const char* name);
  void setNameNoNotif(const char* name);
  void* getObject() const;
  void setObject(void* object);
  void setLocation(const char* file, int line);

  // Named properties.
  bool hasProperty(const char* name) const;
  QorNamedPropertyI* getProperty(const char* name) const;
  void addProperty(QorNamedPropertyI* p);
  void addClonedProperty(QorNamedPropertyI* p);
  void addProperties(QorNamedPropertySetI* set);
  void setProperties(QorNamedPropertySetI* set);
  QorNamedPropertySetI* getProperties() const;
  void removeProperty(const char* name);
  void removeProperty(QorNamedPropertyI* p);
  void removeAllProperties() { setProperties(nullptr); }
  long getIntProperty(const char* name) const;
  void setIntProperty(const char* name, long value);
  double getNumProperty(const char* name) const;
  void setNumProperty(const char* name, double value);
  void* getAnyProperty(const char* name) const;
  void setAnyProperty(const char* name, void* value);
  const char* getStringProperty(const char* name) const;
  void setStringProperty(const char* name, const char* value);

  // True while the identifier slot carries the mark of a running removal,
  // or the object is already ended.
  bool isMarkedForRemoval() const;

 protected:
  long _id;
  QorExtension* _extension;
};

// The handle.
class QorExtractable {
 public:
  class NoCloneMechanismException : public QorException {
   public:
    explicit NoCloneMechanismException(const QorExtractableI* x)
        : QorException("Extractable do not have clone mechanism", 0), _extractable(x) {}
    void print(std::ostream& os) const override;
    const QorExtractableI* getExtractable() const { return _extractable; }

   private:
    const QorExtractableI* _extractable;
  };

  QorExtractable(QorExtractableI* impl = nullptr) : _impl(impl) {}
  QorExtractableI* getImpl() const { return _impl; }
  QorExtractableI* operator->() const { return _impl; }
  QorEnvI* getEnvI() const;
  long getId() const;
  const char* getName() const;
  void setName(const char* name) const;
  void end();
  void removeFromAll() const;

  bool isVariable() const;
  bool isConstraint() const;
  bool isIntExpr() const;
  bool isNumExpr() const;
  bool isModel() const;
  bool isObjective() const;
  // Handles of the matching kinds hold the same pointer (empty when the kind differs).
  QorExtractableI* asVariable() const;
  QorExtractableI* asConstraint() const;
  QorExtractableI* asIntExpr() const;
  QorExtractableI* asNumExpr() const;
  QorExtractableI* asModel() const;
  QorExtractableI* asObjective() const;

 protected:
  QorExtractableI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorExtractable& x);

// ---------------------------------------------------------------------------
// Visitors over direct sub-extractables
// ---------------------------------------------------------------------------

class QorExtractableVisitor {
 public:
  virtual ~QorExtractableVisitor() {}
  virtual void beginVisit(QorExtractableI*) {}
  virtual void visitChildren(QorExtractableI*, QorExtractableI*) {}
  virtual void endVisit(QorExtractableI*) {}
  virtual void visitChildren(QorExtractableI* parent, QorExtractableArray children);
  virtual bool stop() const { return false; }
};

// Finds a child that is null, ended or marked by a running removal; never descends.
class QorFindMarkedVisitor : public QorExtractableVisitor {
 public:
  QorFindMarkedVisitor() : _found(0) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
  bool stop() const override { return _found != 0; }
  bool found() const { return _found != 0; }

 protected:
  long _found;
};

// Depth-first finder: subclasses say which object counts as found.
class QorDescendingFinder : public QorExtractableVisitor {
 public:
  QorDescendingFinder() : _found(0) {}
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
  bool stop() const override { return _found != 0; }
  bool found() const { return _found != 0; }

 protected:
  long _found;
};

class QorFindNongroundTerm : public QorDescendingFinder {
 public:
  void beginVisit(QorExtractableI* x) override;
};

class QorFindAggregate : public QorDescendingFinder {
 public:
  void beginVisit(QorExtractableI* x) override;
};

class QorFindDecisionVar : public QorDescendingFinder {
 public:
  void beginVisit(QorExtractableI* x) override;
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
};

// Identity of interval variables, for the decision-variable finder; set by the
// scheduling objects once they exist.
extern QorTypeInfo QorIntervalVarTypeInfo;

// ---------------------------------------------------------------------------
// Change notices
// ---------------------------------------------------------------------------

class QorChange : public QorRtti {
  QOR_RTTI_DECL(QorChange, QorRtti)
 public:
  ~QorChange() override {}
  virtual void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const = 0;
  virtual void* applyToCP(QorAlgorithm alg, void* data) const = 0;
  virtual bool isApplyingOnArray() const { return false; }
  virtual QorExtractableArray getChangedExtractableArray() const;
  virtual QorExtractableI* getChangedExtractable() const;
};

class QorChangeVisitor {
 public:
  virtual ~QorChangeVisitor() {}
  virtual void addSubExtractable(QorExtractableI*, QorExtractableI*) {}
  virtual void removeSubExtractable(QorExtractableI*, QorExtractableI*) {}
  void addSubExtractable(QorExtractableI* parent, QorExtractableArray children);
  void removeSubExtractable(QorExtractableI* parent, QorExtractableArray children);
};

// The compiled form of one model: its syntax tree, element definitions and
// what the tree records about the model. Parsing and checking run once, lazily.
#pragma once

#include <vector>

#include "language/messages/exceptions.h"
#include "language/typecheck/outline.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalAst;
class QorKalElementDefinitionTable;
class QorKalElementDefinitionI;
class QorKalElementDefinitionIteratorI;
class QorKalErrorHandlerI;
class QorKalModelSourceI;
class QorKalSettingsI;
struct QorKalSrcLoc;

// Forwards every outline event to the registered listeners, in slot order.
class DispatchingOutlineListener : public QorKalOutlineListenerI {
 public:
  explicit DispatchingOutlineListener(QorEnvI* env) : _env(env) {}
  bool isVerbose() const override;
  void notifyElementDefinition(const QorKalElementDefinitionI& definition) override;
  void notifyClosePreProcessing() override;
  void notifyPushConstraint(const char* name, const QorKalSrcLoc& location) override;
  void notifyPopConstraint() override;
  void notifyExecute(const char* name, const QorKalSrcLoc& location) override;
  void notifyAssert(const char* name, const QorKalSrcLoc& location) override;
  void notifyObjective(long simple, long minimize, const QorKalSrcLoc& location) override;

  void add(QorKalOutlineListenerI& listener);
  void remove(QorKalOutlineListenerI& listener);
  const std::vector<QorKalOutlineListenerI*>& getSlots() const { return _listeners; }

 private:
  template <class F>
  void forward(F f) {
    for (size_t i = 0; i < _listeners.size(); ++i)  // size read again: a listener may register another
      if (QorKalOutlineListenerI* l = _listeners[i]) f(*l);
  }
  QorEnvI* _env;
  std::vector<QorKalOutlineListenerI*> _listeners;
};

class QorKalModelDefinitionI : public QorRtti {
  QOR_RTTI_DECL(QorKalModelDefinitionI, QorRtti)
 public:
  enum AlgorithmType { KAL = 0, VORAX_DEFAULT = 1, VORAX = 2, CP = 3 };

  class CannotParse : public QorKalExceptionImpl {
   public:
    CannotParse();
  };
  class CannotCheck : public QorKalExceptionImpl {
   public:
    CannotCheck();
  };
  class CannotReflect : public QorKalExceptionImpl {
   public:
    CannotReflect();
  };

  QorKalModelDefinitionI(const QorKalModelSourceI& source, QorKalErrorHandlerI& handler);
  // With the run settings: their error handler, and includes through their resource resolver.
  QorKalModelDefinitionI(const QorKalModelSourceI& source, QorKalSettingsI& settings);
  // A sub-model over a tree that the parent's parse built.
  QorKalModelDefinitionI(const QorKalModelDefinitionI& parent, const QorKalAst& tree);
  virtual ~QorKalModelDefinitionI();
  QorKalModelDefinitionI(const QorKalModelDefinitionI&) = delete;
  QorKalModelDefinitionI& operator=(const QorKalModelDefinitionI&) = delete;

  QorEnvI* getEnv() const { return _env; }
  virtual const QorKalModelSourceI* getModelSource() const { return _source; }
  virtual const char* getName() const;
  virtual bool read();
  virtual void parse();
  virtual void check();

  QorKalErrorHandlerI* getErrorHandler() const { return _handler; }
  QorKalSettingsI* getSettings() const { return _settings; }
  QorKalAst* getAst();
  bool hasMain();
  bool isNonLinear();
  int getObjectiveType();
  const QorKalSrcLoc& getObjectiveLocation();
  int getAlgorithmType();
  const char* getAlgorithmName() { return GetAlgorithmName(getAlgorithmType()); }
  bool isUsingVorax() { return IsVorax(getAlgorithmType()); }
  bool isUsingCP() { return IsCP(getAlgorithmType()); }
  // Over the element definitions of a model that reads without error.
  QorKalElementDefinitionIteratorI makeElementDefinitionIterator();
  const QorKalElementDefinitionI* getElementDefinition(const char* name);
  bool hasElementDefinition(const char* name);
  QorKalElementDefinitionTable* getElementDefinitionTable() const;
  bool checkUsing(int type);

  void addOutlineListener(QorKalOutlineListenerI& listener);
  void removeOutlineListener(QorKalOutlineListenerI& listener);

  static const char* GetAlgorithmName(int type);
  static bool IsEqual(int a, int b) { return a == b || (a == 1 && b == 2) || (a == 2 && b == 1); }
  static bool IsVorax(int type) { return IsEqual(type, 2); }
  static bool IsCP(int type) { return IsEqual(type, 3); }

 private:
  QorEnvI* _env;
  const QorKalModelSourceI* _source = nullptr;
  const char* _locationContext = nullptr;
  QorKalSettingsI* _settings = nullptr;
  QorKalErrorHandlerI* _handler = nullptr;
  QorKalAst* _ownedAst = nullptr;
  QorKalAst* _ast = nullptr;
  bool _checked = false;
  bool _ok = false;
  QorKalElementDefinitionTable* _definitions = nullptr;
  DispatchingOutlineListener* _dispatcher = nullptr;
};

// The definition of a template declared inside a model, over the tree that
// the model's parse built; it is never parsed or checked by itself.
// The model instance is named by its name until that class exists.
class QorKalTemplateDefinitionI : public QorKalModelDefinitionI {
  QOR_RTTI_DECL(QorKalTemplateDefinitionI, QorKalModelDefinitionI)
 public:
  QorKalTemplateDefinitionI(const QorKalModelDefinitionI& parent, const char* modelName, const QorKalAst& tree,
                            const char* name);
  const QorKalModelSourceI* getModelSource() const override;
  const char* getName() const override { return _fullName; }
  bool read() override { return true; }
  void parse() override;
  void check() override;
  const char* getTemplateName() const { return _name; }

 private:
  const char* _name;
  const char* _fullName;
};


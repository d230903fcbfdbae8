#include "language/elements/model_definition.h"

#include "language/compiler/ast_builder.h"
#include "language/compiler/parser.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/typecheck/type_checker.h"
#include "language/types/element_definition.h"
#include "language/elements/front_support.h"
#include "language/util/kal_utils.h"

// ---- outline dispatch ----

bool DispatchingOutlineListener::isVerbose() const {
  for (QorKalOutlineListenerI* l : _listeners)
    if (l && l->isVerbose()) return true;
  return false;
}
void DispatchingOutlineListener::notifyElementDefinition(const QorKalElementDefinitionI& d) {
  forward([&](QorKalOutlineListenerI& l) { l.notifyElementDefinition(d); });
}
void DispatchingOutlineListener::notifyClosePreProcessing() {
  forward([&](QorKalOutlineListenerI& l) { l.notifyClosePreProcessing(); });
}
void DispatchingOutlineListener::notifyPushConstraint(const char* name, const QorKalSrcLoc& loc) {
  forward([&](QorKalOutlineListenerI& l) { l.notifyPushConstraint(name, loc); });
}
void DispatchingOutlineListener::notifyPopConstraint() {
  forward([&](QorKalOutlineListenerI& l) { l.notifyPopConstraint(); });
}
void DispatchingOutlineListener::notifyExecute(const char* name, const QorKalSrcLoc& loc) {
  forward([&](QorKalOutlineListenerI& l) { l.notifyExecute(name, loc); });
}
void DispatchingOutlineListener::notifyAssert(const char* name, const QorKalSrcLoc& loc) {
  forward([&](QorKalOutlineListenerI& l) { l.notifyAssert(name, loc); });
}
void DispatchingOutlineListener::notifyObjective(long simple, long minimize, const QorKalSrcLoc& loc) {
  forward([&](QorKalOutlineListenerI& l) { l.notifyObjective(simple, minimize, loc); });
}

void DispatchingOutlineListener::add(QorKalOutlineListenerI& listener) {
  for (auto& slot : _listeners) {
    if (!slot) {
      slot = &listener;
      return;
    }
    if (slot == &listener) return;
  }
  _listeners.push_back(&listener);
}

void DispatchingOutlineListener::remove(QorKalOutlineListenerI& listener) {
  for (auto& slot : _listeners)
    if (slot == &listener) {
      slot = nullptr;
      return;
    }
}

// ---- model definition ----

QorKalModelDefinitionI::CannotParse::CannotParse() : QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_PARSE) {}
QorKalModelDefinitionI::CannotCheck::CannotCheck() : QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_CHECK) {}
QorKalModelDefinitionI::CannotReflect::CannotReflect()
    : QorKalExceptionImpl(QorKalMessages::MODEL_CANNOT_REFLECT) {}

QorKalModelDefinitionI::QorKalModelDefinitionI(const QorKalModelSourceI& source, QorKalErrorHandlerI& handler)
    : _env(source.getEnv()), _source(&source), _handler(&handler) {}

QorKalModelDefinitionI::QorKalModelDefinitionI(const QorKalModelSourceI& source, QorKalSettingsI& settings)
    : _env(source.getEnv()), _source(&source), _settings(&settings), _handler(&settings.getErrorHandler()) {}

QorKalModelDefinitionI::QorKalModelDefinitionI(const QorKalModelDefinitionI& parent, const QorKalAst& tree)
    : _env(parent._env),
      _settings(parent._settings),
      _handler(parent._handler),
      _ast(const_cast<QorKalAst*>(&tree)),
      _definitions(tree.getElementDefinitions()) {}

QorKalModelDefinitionI::~QorKalModelDefinitionI() {
  if (_locationContext) QorKalLocationI::PopLocations(_env, _locationContext);
  delete _ownedAst;
  delete _dispatcher;
}

const char* QorKalModelDefinitionI::GetAlgorithmName(int type) {
  switch (type) {
    case 0: return "KAL";
    case 1: return "VORAX(default)";
    case 2: return "VORAX";
    case 3: return "CP";
    default: return "";
  }
}

const char* QorKalModelDefinitionI::getName() const {
  return _source ? QorKalBaseName(_env, _source->getName()) : "";
}

bool QorKalModelDefinitionI::read() {
  if (!_checked) {
    parse();
    check();
  }
  return _ok;
}

void QorKalModelDefinitionI::parse() {
  if (_ast) {
    if (_ok) return;
    throw CannotParse();
  }
  _ok = false;
  _ownedAst = new QorKalAst(_env);
  _ownedAst->setElementDefinitions(new QorKalElementDefinitionTable(_env),
                                   [](QorKalElementDefinitionTable* t) { delete t; });
  _ast = _ownedAst;
  {
    QorKalAstBuilder builder(_env, *_ast);
    QorKalParser parser(builder, *this);
    parser.parse(_source);
  }
  _locationContext = _source->getName();
  QorKalLocationI::PushLocations(_env, _locationContext);
  _source->close();
  _ok = _handler->ok();
}

void QorKalModelDefinitionI::check() {
  if (_checked) {
    if (_ok) return;
    throw CannotCheck();
  }
  if (!_ok) return;
  KAL_TREE_ASSERT(_ast);
  _ok = false;
  _checked = true;
  _definitions = _ast->getElementDefinitions();
  {
    QorKalTypeChecker checker(*_ast, *_definitions, _handler);
    checker.setSettings(_settings);
    if (_dispatcher) checker.checkModelDefinition(*_dispatcher);
    else checker.checkModelDefinition();
  }
  _ok = _handler->ok();
}

QorKalAst* QorKalModelDefinitionI::getAst() {
  if (!_ast) parse();
  return _ast;
}

bool QorKalModelDefinitionI::hasMain() {
  read();
  return _ast && _ast->hasMain();
}

bool QorKalModelDefinitionI::isNonLinear() {
  read();
  return _ast && _ast->isNonLinear();
}

int QorKalModelDefinitionI::getObjectiveType() {
  read();
  return _ast ? _ast->getObjectiveType() : 0;
}

const QorKalSrcLoc& QorKalModelDefinitionI::getObjectiveLocation() {
  read();
  return _ast ? _ast->getObjectiveLocation() : QorKalSrcLoc::UNKNOWN;
}

int QorKalModelDefinitionI::getAlgorithmType() {
  read();
  return _ast ? _ast->getAlgorithmType() : 1;
}

QorKalElementDefinitionIteratorI QorKalModelDefinitionI::makeElementDefinitionIterator() {
  if (!read()) throw CannotReflect();
  return _definitions->makeElementDefinitionIterator();
}

const QorKalElementDefinitionI* QorKalModelDefinitionI::getElementDefinition(const char* name) {
  if (!read()) throw CannotReflect();
  return _definitions->getElementDefinition(name);
}

bool QorKalModelDefinitionI::hasElementDefinition(const char* name) {
  if (!read()) throw CannotReflect();
  return _definitions->getElementDefinitionOrNull(name) != nullptr;
}

QorKalElementDefinitionTable* QorKalModelDefinitionI::getElementDefinitionTable() const {
  KAL_TREE_ASSERT(_definitions);
  return _definitions;
}

bool QorKalModelDefinitionI::checkUsing(int type) {
  int mine = getAlgorithmType();
  if (IsEqual(type, mine)) return true;
  throw QorKalExceptionImpl(QorKalMessages::MODEL_ALGORITHM_MISMATCH, GetAlgorithmName(type), GetAlgorithmName(mine));
}

void QorKalModelDefinitionI::addOutlineListener(QorKalOutlineListenerI& listener) {
  if (!_dispatcher) _dispatcher = new DispatchingOutlineListener(_env);
  _dispatcher->add(listener);
}

void QorKalModelDefinitionI::removeOutlineListener(QorKalOutlineListenerI& listener) {
  if (_dispatcher) _dispatcher->remove(listener);
}

// ---- template definition ----

QorKalTemplateDefinitionI::QorKalTemplateDefinitionI(const QorKalModelDefinitionI& parent, const char* modelName,
                                                     const QorKalAst& tree, const char* name)
    : QorKalModelDefinitionI(parent, tree),
      _name(name),
      _fullName(kalfront::intern(parent.getEnv(), std::string(modelName ? modelName : "") + "." + name)) {}

const QorKalModelSourceI* QorKalTemplateDefinitionI::getModelSource() const {
  throw QorKalInternal("wrong template method", __FILE__, __LINE__);
}

void QorKalTemplateDefinitionI::parse() { throw QorKalInternal("wrong template method", __FILE__, __LINE__); }

void QorKalTemplateDefinitionI::check() { throw QorKalInternal("wrong template method", __FILE__, __LINE__); }

#pragma once

#include "language/builder/loader.h"
#include "modelling/expr/generator.h"

// Pops the scope a visit pushed, on every path.
struct QorKalScopeGuard {
  QorKalLoader& loader;
  explicit QorKalScopeGuard(QorKalLoader& l, int phase = QorKalLoader::INHERIT) : loader(l) { loader.pushScope(phase); }
  ~QorKalScopeGuard() { loader.popScope(); }
  QorKalScopeGuard(const QorKalScopeGuard&) = delete;
  QorKalScopeGuard& operator=(const QorKalScopeGuard&) = delete;
};

// The generator swap that brackets the qualifiers of every iterating visit:
// the qualifiers fill a new array, then a locked copy of the enclosing list is
// current while the body is visited. The enclosing list is put back at the end.
class QorKalGeneratorSwap {
 public:
  using GeneratorArray = QorKalLoader::GeneratorArray;
  explicit QorKalGeneratorSwap(QorKalLoader& loader) : _loader(loader), _outer(loader.getCurrentGenerators()) {
    if (_outer) {
      _copy = new GeneratorArray(*_outer);
      for (QorGeneratorI* g : *_copy) g->incrExprUsed();
    }
  }
  ~QorKalGeneratorSwap() {
    _loader.setCurrentGenerators(_outer);
    delete _copy;
    delete _own;
  }
  QorKalGeneratorSwap(const QorKalGeneratorSwap&) = delete;
  QorKalGeneratorSwap& operator=(const QorKalGeneratorSwap&) = delete;
  // Visits the qualifiers into a new array; the copy becomes current.
  GeneratorArray& visit(const QorKalCompositeNode* qualifiers) {
    _own = new GeneratorArray;
    _loader.setCurrentGenerators(_own);
    if (qualifiers) qualifiers->acceptVisitor(static_cast<QorKalAstVisitor&>(_loader));
    _loader.setCurrentGenerators(_copy);
    return *_own;
  }
  GeneratorArray* own() const { return _own; }
  // Leaves no current generators instead of putting the enclosing list back.
  void clearOnExit() { _outer = nullptr; }

 private:
  QorKalLoader& _loader;
  GeneratorArray* _outer;
  GeneratorArray* _copy = nullptr;
  GeneratorArray* _own = nullptr;
};

// Queries on cumul functions and cumul atoms. The engine converts no
// scheduling objects, so there is never a cumul function or a demand to
// answer: a variable atom raises what the conversion lookup raises, and a
// cumul function is reported as not extracted, by name when it has one.
#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/node.h"

namespace {

[[noreturn]] void QacThrowNotExtractedException(const QacLaObject* node) {
  const QacLaModel* model = node->getModel();
  const char* name = model ? model->getName(node) : nullptr;
  throw QacLaErrorReporter::exceptionNotExtracted(name && *name ? name : QacLaGetTypeName(node->getType()));
}

// Nothing of the engine answers for f.
[[noreturn]] void unresolved(const QacLaObject* f) {
  if (f->isType(QacLaType::VarCumulAtom)) throw QacException(-1, "Engine object was not created.");
  QacThrowNotExtractedException(f);
}

}  // namespace

bool QacCPEngineI::isCumulFixed(const QacLaObject* f) const { unresolved(f); }
long QacCPEngineI::getNumberOfSegments(const QacLaObject* f) const { unresolved(f); }
bool QacCPEngineI::isValidSegment(const QacLaObject* f, long i) const {
  if (i < 0) return false;
  unresolved(f);
}
bool QacCPEngineI::isValidAbscissa(const QacLaObject* f, long) const { unresolved(f); }
long QacCPEngineI::getSegmentStart(const QacLaObject* f, long) const { unresolved(f); }
long QacCPEngineI::getSegmentEnd(const QacLaObject* f, long) const { unresolved(f); }
long QacCPEngineI::getSegmentValue(const QacLaObject* f, long) const { unresolved(f); }
long QacCPEngineI::getValue(const QacLaObject* f, long) const { unresolved(f); }
void QacCPEngineI::getHeightBounds(const QacLaObject* f, long&, long&) const { unresolved(f); }
long QacCPEngineI::getHeightAtFoo(const QacLaObject*, const QacLaObject*, long) const {
  // The interval is looked up first, and no interval is converted.
  throw QacException(-1, "Engine object was not created.");
}
long QacCPEngineI::getCumulAtomHeight(const QacLaObject* atom) const { unresolved(atom); }
void QacCPEngineI::getCumulAtomBounds(const QacLaObject* atom, long&, long&) const { unresolved(atom); }

// What the builders of one node's engine object share: the converter, its
// manager, the node and its signature, the operands' conversions and the
// engine error for a kind without an engine object.
#pragma once

#include "engine/model/catalog/signature.h"
#include "engine/model/convert/converter.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/node.h"

class QacLaNodeBuilderBase {
 public:
  QacLaNodeBuilderBase(QacLaCPConverter* c, const QacLaObject* node, const QacLaSignature* signature)
      : c(c), m(c->getManager()), node(node), signature(signature) {}

 protected:
  [[noreturn]] void notBuilt() const {
    throw QacLaErrorReporter::exceptionNotImplemented(signature ? signature->getName()
                                                                : QacLaGetTypeName(node->getType()));
  }
  template <class T>
  T* need(T* object) const {
    if (!object) notBuilt();
    return object;
  }
  const QacLaObject* child(long i) const { return node->getChild(i); }
  QacZTRConstraintI* ct(long i) const { return need(c->getConvertedConstraint(child(i))); }

  QacLaCPConverter* c;
  QacZTRManagerI* m;
  const QacLaObject* node;
  const QacLaSignature* signature;
};

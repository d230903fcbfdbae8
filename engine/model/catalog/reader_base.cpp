#include "engine/model/catalog/reader_base.h"

#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"

QacLaErrorReporter* QacLaModelReaderBase::getErrorReporter() const { return _model->getErrorReporter(); }

QacLaObject* QacLaModelReaderBase::getAsObject(const QacLaParameter& p) const {
  switch (p.kind) {
    case QacLaParameter::Node:
      return p.getNode();
    case QacLaParameter::Number:
      return _model->createConstant(p.getNumber());
    default:
      return nullptr;
  }
}

QacLaObject** QacLaModelReaderBase::getAsFlavoredArray(const QacLaParamList* list, QacLaFlavor flavor,
                                                       const char* name) const {
  const int64_t n = list->getCount();
  QacLaObject** nodes = new QacLaObject*[n > 0 ? n : 1];
  for (int64_t i = 0; i < n; ++i) {
    const QacLaParameter& p = (*list)[i];
    QacLaObject* node = getAsObject(p);
    if (!node || !node->isKindOf(flavor)) {
      if (node && node->getFlavor() != QacLaFlavor::Unknown) {
        getErrorReporter()->errorCantConvertElement(p.location, long(i + 1), name,
                                                    QacLaGetFlavorName(node->getFlavor()),
                                                    QacLaGetFlavorName(flavor));
      } else if (!node) {
        getErrorReporter()->errorCantConvertElement(p.location, long(i + 1), name, p.getFlavorName(),
                                                    QacLaGetFlavorName(flavor));
      }
      delete[] nodes;
      return nullptr;
    }
    nodes[i] = node;
  }
  return nodes;
}

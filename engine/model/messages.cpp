#include "engine/model/messages.h"

#include <ostream>

#include "engine/model/model.h"
#include "engine/model/nodes.h"

std::ostream& operator<<(std::ostream& out, const QacZTRExtArray<long>& array) {
  out << "[ ";
  for (long i = 0; i < array.getSize(); ++i) {
    if (i) out << ", ";
    out << array[i];
  }
  return out << " ]";
}

void QacLaModel::dump(std::ostream& out, const QacLaObject* node) const {
  out << (node->isAdded() ? "A " : "  ") << node->getId() << " : " << QacLaGetTypeName(node->getType()) << "\n";
  if (node->getType() == QacLaType::Constant)
    out << "   Value = " << static_cast<const QacLaConstant*>(node)->getValue() << "\n";
  if (node->getNbParents() == 0) {
    out << "\t0 parents\n";
  } else {
    out << "\t" << node->getNbParents() << " parents: ";
    for (long i = 0; i < node->getNbParents(); ++i) out << node->getParent(i)->getId() << " ";
    out << "\n";
  }
  out << "\t" << node->getNbChildren() << " childs: ";
  for (long i = 0; i < node->getNbChildren(); ++i) out << node->getChild(i)->getId() << " ";
  out << "\n";
}

void QacLaModel::dump(std::ostream& out) const {
  for (QacLaObject* n : _nodes)
    if (n) dump(out, n);
}

#include "engine/model/int_var_tags.h"

#include <iostream>

#include "engine/model/model.h"
#include "engine/model/node.h"
#include "engine/presolve/presolver.h"

namespace {

const char* const TagNames[] = {"REFERENT",     "PIVOT",          "DEPENDENT", "AUXILIARY",
                                "TableElement", "AllowedAssignments", "ForbiddenAssignments",
                                "Alldiff",      "DistributeCard", "PackItem",  "Inverse",
                                "Subcircuit",   "Objective",      "Domain",    "Index",
                                "Count",        "UnaryAsExpression", "DiffAsExpression"};

void writeNode(std::ostream& out, const QacLaObject* node) {
  if (node)
    node->write(out);
  else
    out << "(null object)";
}

}  // namespace

long QacIntVarTags::nodeId(const QacLaObject* node) { return node ? node->getId() : -1; }

const char* QacIntVarTags::getTagName(long id) {
  if (id == NONE) return "NONE";
  return id >= 0 && id < NumberOfTags ? TagNames[id] : nullptr;
}

void QacIntVarTags::useIndex(long nodeId) { _tags.useIndex(nodeId, 0L); }

void QacIntVarTags::tagId(long nodeId, long id) {
  if (nodeId < 0) return;
  useIndex(nodeId);
  if (id >= 0 && id < 64) _tags[nodeId] |= static_cast<long>(1UL << id);
}

void QacIntVarTags::addWord(long nodeId, long word) {
  if (nodeId < 0) return;
  useIndex(nodeId);
  _tags[nodeId] |= word;
}

bool QacIntVarTags::hasTagId(long nodeId, long id) const {
  if (nodeId < 0 || nodeId >= _tags.getSize() || id < 0 || id >= 64) return false;
  return (static_cast<unsigned long>(_tags[nodeId]) >> id) & 1UL;
}

double QacIntVarTags::getIdValuation(long nodeId) const {
  if (nodeId < 0 || nodeId >= _tags.getSize()) return -1;
  double best = -1;
  for (long id = 0; id < NumberOfTags; ++id)
    if (hasTagId(nodeId, id) && getTagValuation(id) > best) best = getTagValuation(id);
  return best;
}

void QacIntVarTags::displayVarTags(std::ostream& out, const QacLaObject* node) const {
  const long id = nodeId(node);
  if (id < 0 || id >= _tags.getSize()) return;
  out << " Role : ";
  bool any = false;
  for (long t = REFERENT; t <= AUXILIARY; ++t)
    if (hasTagId(id, t)) out << TagNames[t], any = true;
  if (!any) out << " NONE ";
  out << std::endl;
  out << " . Constraints = {";
  for (long t = TableElement; t <= Objective; ++t)
    if (hasTagId(id, t)) out << TagNames[t];
  out << " }" << std::endl;
  out << " . Expression = {";
  for (long t = Domain; t <= DiffAsExpression; ++t)
    if (hasTagId(id, t)) out << TagNames[t];
  out << " }" << std::endl;
}

void QacIntVarTags::displayTaggedVariables(std::ostream& out, const QacLaModel* model) const {
  out << " [TAGS] Variables" << std::endl;
  for (QacLaObject* node : model->getNodeTable()) {
    if (!node || !node->isType(QacLaType::IntVar)) continue;
    if (getWord(node->getId()) == 0) continue;
    out << " . ";
    node->write(out);
    displayVarTags(out, node);
  }
}

void QacIntVarTags::displayVarByConstraintType(std::ostream& out, const QacLaModel* model) const {
  out << " [TAGS] Constraints" << std::endl;
  for (long t = TableElement; t <= DiffAsExpression; ++t) {
    long count = 0;
    for (long i = 0; i < _tags.getSize(); ++i)
      if (hasTagId(i, t)) ++count;
    if (count == 0) continue;
    out << " > " << TagNames[t] << " (" << count << " occurrences)" << std::endl;
    for (long i = 0; i < _tags.getSize(); ++i) {
      if (!hasTagId(i, t)) continue;
      out << "   . ";
      writeNode(out, model->getObject(i));
      out << std::endl;
    }
  }
}

void QacIntVarTags::display(std::ostream& out, const QacLaModel* model) const {
  displayTaggedVariables(out, model);
  displayVarByConstraintType(out, model);
}

// ---------------------------------------------------------------------------
// The table in the presolve results

QacIntVarTags* QacLaPresolveFruit::createIntVarTags() {
  if (!_intVarTags) _intVarTags = new (_allocator.allocBlock(sizeof(QacIntVarTags))) QacIntVarTags(&_allocator);
  return _intVarTags;
}

void QacLaPresolveFruit::releaseIntVarTags() {
  if (!_intVarTags) return;
  _intVarTags->~QacIntVarTags();
  _allocator.freeBlock(_intVarTags, sizeof(QacIntVarTags));
  _intVarTags = nullptr;
}

void QacLaPresolveFruit::tag(const QacLaObject* node, long id) { createIntVarTags()->tag(node, id); }

bool QacLaPresolveFruit::hasTag(const QacLaObject* node, long id) const {
  return _intVarTags && _intVarTags->hasTag(node, id);
}

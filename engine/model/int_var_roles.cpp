#include "engine/model/int_var_roles.h"

#include <chrono>
#include <iostream>

#include "engine/model/int_var_tags.h"
#include "engine/model/traversal.h"
#include "engine/model/var_nodes.h"

namespace {

bool isIntVar(const QacLaObject* node) { return node && node->getType() == QacLaType::IntVar; }

const QacLaIntVar* asIntVar(const QacLaObject* node) {
  return isIntVar(node) ? static_cast<const QacLaIntVar*>(node) : nullptr;
}

bool isFreeIntVar(const QacLaObject* node) {
  const QacLaIntVar* v = asIntVar(node);
  return v && v->getLB() < v->getUB();
}

long domainSize(const QacLaObject* node) {
  const QacLaIntVar* v = asIntVar(node);
  if (!v) return 0;
  return v->hasList() ? v->getValueCount() : v->getUB() - v->getLB() + 1;
}

void writeNode(std::ostream& out, const QacLaObject* node) {
  if (node)
    node->write(out);
  else
    out << "(null object)";
}

// Remembers the first two distinct free integer variables met and counts
// distinct ones up to three.
class TwoIntVarSeeker : public QacLaTraverser {
public:
  void reset() { count = 0, first = second = nullptr; }
  bool condition(QacLaObject*, QacLaObject*) override { return count <= 2; }
  void visit(QacLaObject* node) override {
    if (!isFreeIntVar(node)) return;
    if (count == 0) {
      first = node, count = 1;
    } else if (count == 1) {
      if (node != first) second = node, count = 2;
    } else if (node != first && node != second) {
      ++count;
    }
  }
  long count = 0;
  QacLaObject* first = nullptr;
  QacLaObject* second = nullptr;
};

// Collects the free integer variables below a node, each once.
class AllIntVarSeeker : public QacLaTraverser {
public:
  void visit(QacLaObject* node) override {
    if (isFreeIntVar(node) && !found.isIn(node)) found.add(node), order.push_back(node);
  }
  QacLaObjectSet found;
  std::vector<QacLaObject*> order;
};

}  // namespace

QacLaIntVarSingleAnalyser::QacLaIntVarSingleAnalyser(QacLaModelPresolver* presolver, QacIntVarTags* tags)
    : QacLaModelTransformer(presolver, "QacLaIntVarSingleAnalyser"), _tags(tags), _referents(&_allocator) {
  if (presolver) {
    _parameters.IntVarAnalysis = getIntParameter(1135);
    _parameters.IntVarAnalysisDetectRole = getIntParameter(1136);
    _parameters.IntVarAnalysisLookAtObjective = getIntParameter(1140);
    _parameters.IntVarAnalysisSymbolicSizePoint = getIntParameter(1142);
  }
}

QacLaIntVarSingleAnalyser::~QacLaIntVarSingleAnalyser() { _referents.reset(); }

std::ostream& QacLaIntVarSingleAnalyser::out() const { return _out ? *_out : std::cout; }

void QacLaIntVarSingleAnalyser::process(QacLaModel* model) {
  setModel(model);
  if (!_tags) return;
  detectHelpers(model);
  if (_parameters.IntVarAnalysis == 1) tagVarOccurrences(model);
  if (_parameters.IntVarAnalysisDetectRole == 1) detectRole(model);
}

// ---------------------------------------------------------------------------
// Helpers

long QacLaIntVarSingleAnalyser::addHelpers(QacLaObject* node) {
  long added = 0;
  for (QacLaDownPrefixIterator it(node); it.ok(); it.advance()) {
    QacLaObject* n = *it;
    if (isIntVar(n) && n->isPersistent() && !_tags->hasTag(n, QacIntVarTags::AUXILIARY)) {
      _tags->tag(n, QacIntVarTags::AUXILIARY);
      ++added;
    }
  }
  return added;
}

long QacLaIntVarSingleAnalyser::addHelpersOfArray(QacLaObject* array) {
  long added = 0;
  for (long i = 0; array && i < array->getNbChildren(); ++i) added += addHelpers(array->getChild(i));
  return added;
}

long QacLaIntVarSingleAnalyser::detectHelpers(QacLaModel* model) {
  long total = 0;
  for (QacLaModel::AddedObjectIterator it(model); it.ok(); ++it) {
    QacLaObject* n = *it;
    if ((n->isType(QacLaType::Pack) || n->isType(QacLaType::Distribute)) && n->getNbChildren() > 0)
      total += addHelpersOfArray(n->getChild(0));
  }
  _helpers = total;
  return total;
}

// ---------------------------------------------------------------------------
// Occurrences

void QacLaIntVarSingleAnalyser::tagNode(QacLaObject* node, long tagId) {
  if (node) _tags->tag(node, tagId);
}

void QacLaIntVarSingleAnalyser::tagElements(QacLaObject* array, long tagId) {
  for (long i = 0; array && i < array->getNbChildren(); ++i) tagNode(array->getChild(i), tagId);
}

void QacLaIntVarSingleAnalyser::tagVarOccurrences(QacLaModel* model) {
  out() << " Entering QacLaIntVarSingleAnalyser - TAGS" << std::endl;
  const auto start = std::chrono::steady_clock::now();
  parseOccurrencesInAddedConstraints(model);
  if (_parameters.IntVarAnalysisLookAtObjective == 1) parseOccurrencesInObjective(model);
  parseOccurrencesInExpressions(model);
  parseIntegerVariables(model);
  propagateTags(model);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out() << " Leaving (" << elapsed << "s)" << std::endl;
}

void QacLaIntVarSingleAnalyser::parseOccurrencesInAddedConstraints(QacLaModel* model) {
  for (QacLaModel::AddedObjectIterator it(model); it.ok(); ++it) {
    QacLaObject* n = *it;
    const long k = n->getNbChildren();
    auto child = [&](long i) { return i < k ? n->getChild(i) : nullptr; };
    switch (n->getType()) {
      case QacLaType::AllDiff: tagElements(child(0), QacIntVarTags::Alldiff); break;
      case QacLaType::AllowedAssignments: tagElements(child(0), QacIntVarTags::AllowedAssignments); break;
      case QacLaType::ForbiddenAssignments: tagElements(child(0), QacIntVarTags::ForbiddenAssignments); break;
      case QacLaType::SubCircuit: tagElements(child(0), QacIntVarTags::Subcircuit); break;
      case QacLaType::Inverse:
        tagElements(child(0), QacIntVarTags::Inverse);
        tagElements(child(1), QacIntVarTags::Inverse);
        break;
      case QacLaType::Pack: tagElements(child(1), QacIntVarTags::PackItem); break;
      case QacLaType::Distribute: tagElements(k == 2 ? child(1) : child(2), QacIntVarTags::DistributeCard); break;
      case QacLaType::Diff:
        if (isIntVar(child(0)) && isIntVar(child(1))) {
          tagNode(child(0), QacIntVarTags::Alldiff);
          tagNode(child(1), QacIntVarTags::Alldiff);
        }
        break;
      case QacLaType::TableElement:
        tagNode(child(2), QacIntVarTags::Index);
        tagNode(child(0), QacIntVarTags::TableElement);
        break;
      default: break;
    }
  }
}

void QacLaIntVarSingleAnalyser::parseOccurrencesInObjective(QacLaModel* model) {
  QacLaObject* objective = nullptr;
  for (QacLaModel::AddedObjectIterator it(model, QacLaType::Objective); it.ok(); ++it) objective = *it;
  if (!objective) return;
  AllIntVarSeeker seeker;
  seeker.process(objective, 0, 1);
  for (QacLaObject* v : seeker.order) tagNode(v, QacIntVarTags::Objective);
}

void QacLaIntVarSingleAnalyser::parseOccurrencesInExpressions(QacLaModel* model) {
  for (QacLaObject* n : model->getNodeTable()) {
    if (!n || n->getNbParents() == 0) continue;
    switch (n->getType()) {
      case QacLaType::Count:
        if (n->getNbChildren() > 0) tagElements(n->getChild(0), QacIntVarTags::Count);
        break;
      case QacLaType::Equal:
      case QacLaType::Diff: parseEqualOrDiffAsExpression(n); break;
      case QacLaType::FloatElement:
      case QacLaType::IntElement:
      case QacLaType::ObjectElement:
      case QacLaType::ShiftedIntElement:
        if (n->getNbChildren() > 1) tagNode(n->getChild(1), QacIntVarTags::Index);
        break;
      default: break;
    }
  }
}

void QacLaIntVarSingleAnalyser::parseEqualOrDiffAsExpression(QacLaObject* node) {
  if (node->getNbChildren() < 2) return;
  QacLaObject* left = node->getChild(0);
  QacLaObject* right = node->getChild(1);
  const bool isDiff = node->isType(QacLaType::Diff);
  if (isIntVar(left) && isIntVar(right)) {
    if (isDiff) {
      tagNode(left, QacIntVarTags::DiffAsExpression);
      tagNode(right, QacIntVarTags::DiffAsExpression);
    }
    return;
  }
  // The variables a side holds: 0, 1, or 2 for two or more.
  auto side = [](QacLaObject* s, QacLaObject*& var) -> long {
    if (isIntVar(s)) {
      var = s;
      return 1;
    }
    if (s->isType(QacLaType::Constant)) return 0;
    QacLaOneIntVarSeeker seeker;
    seeker.process(s);
    var = reinterpret_cast<QacLaObject*>(seeker.getVar());
    return seeker.getCount();
  };
  QacLaObject* lv = nullptr;
  QacLaObject* rv = nullptr;
  const long lc = side(left, lv);
  const long rc = side(right, rv);
  if (left->isType(QacLaType::Constant) && rc == 1) {
    tagNode(rv, QacIntVarTags::UnaryAsExpression);
  } else if (right->isType(QacLaType::Constant) && lc == 1) {
    tagNode(lv, QacIntVarTags::UnaryAsExpression);
  } else if (isDiff && lc == 1 && rc == 1) {
    tagNode(left, QacIntVarTags::DiffAsExpression);
    tagNode(right, QacIntVarTags::DiffAsExpression);
  }
}

void QacLaIntVarSingleAnalyser::parseIntegerVariables(QacLaModel* model) {
  const long point = _parameters.IntVarAnalysisSymbolicSizePoint;
  for (QacLaObject* n : model->getNodeTable()) {
    const QacLaIntVar* v = asIntVar(n);
    if (!v || !n->isPersistent()) continue;
    bool small;
    if (v->hasList()) {
      const long count = v->getValueCount();
      small = count <= point ||
              static_cast<double>(count) / (static_cast<double>(v->getUB()) - static_cast<double>(v->getLB()) + 1) <= 0.5;
    } else {
      small = v->getUB() - v->getLB() < point;
    }
    if (small) tagNode(n, QacIntVarTags::Domain);
  }
}

void QacLaIntVarSingleAnalyser::propagateTags(QacLaModel* model) {
  for (QacLaModel::AddedObjectIterator it(model, QacLaType::AllEqual); it.ok(); ++it) {
    QacLaObject* array = (*it)->getNbChildren() > 0 ? (*it)->getChild(0) : nullptr;
    if (!array) continue;
    long word = 0;
    for (long i = 0; i < array->getNbChildren(); ++i) word |= _tags->getWord(array->getChild(i)->getId());
    for (long i = 0; i < array->getNbChildren(); ++i) _tags->addWord(array->getChild(i)->getId(), word);
  }
}

// ---------------------------------------------------------------------------
// Roles

long QacLaIntVarSingleAnalyser::rootId(long id) const {
  while (id >= 0 && id < _referents.getSize() && _referents[id] >= 0) id = _referents[id];
  return id;
}

QacLaObject* QacLaIntVarSingleAnalyser::getReferent(QacLaObject* var) const {
  QacLaModel* model = getModel() ? getModel() : var->getModel();
  const long id = rootId(var->getId());
  return id < model->getNodeTableSize() ? model->getObject(id) : nullptr;
}

void QacLaIntVarSingleAnalyser::setReferent(QacLaObject* var, QacLaObject* referent) {
  // A link between two nodes of one class would close a cycle: none is made.
  if (rootId(var->getId()) == rootId(referent->getId())) return;
  if (!_dependentSet.isIn(var)) {
    _dependentSet.add(var);
    _dependents.push_back(var);
  }
  out() << " . New Reference : ";
  writeNode(out(), var);
  out() << " -> ";
  writeNode(out(), referent);
  out() << std::endl;
  const long top = var->getId() > referent->getId() ? var->getId() : referent->getId();
  if (top >= _referents.getSize()) _referents.useIndex(top, -1L);
  _referents[var->getId()] = referent->getId();
}

void QacLaIntVarSingleAnalyser::displayTopAddedParents(QacLaObject* node, std::ostream& os) {
  QacLaTopParentSeeker seeker(node->getModel());
  seeker.process(node);
  seeker.seek();
  long k = 0;
  for (QacLaObject* top : seeker.getRoots().members()) {
    os << "  ." << k << " : ";
    writeNode(os, top);
    os << std::endl;
    if (k == 5) {
      os << " ... " << std::endl;
      break;
    }
    ++k;
  }
}

void QacLaIntVarSingleAnalyser::newPivot(QacLaObject* equal, QacLaObject* var, QacLaObject* expr) {
  out() << " ------------------------------------------------" << std::endl;
  out() << " * Found equation (PIVOT) : ";
  writeNode(out(), equal);
  out() << std::endl << " Pivot var = ";
  writeNode(out(), var);
  out() << std::endl << " Occurrences : " << std::endl;
  displayTopAddedParents(var, out());
  _pivots.push_back(Pivot{var, expr});
}

void QacLaIntVarSingleAnalyser::newEquivalence(QacLaObject* equal, QacLaObject* first, QacLaObject* second) {
  std::ostream& os = out();
  os << " ------------------------------------------------" << std::endl;
  os << " * Found equation (EQUIVALENCE) : ";
  writeNode(os, equal);
  os << std::endl << " 1 first var = ";
  writeNode(os, first);
  os << std::endl << " 2 second var = ";
  writeNode(os, second);
  os << std::endl << " Occurrences for ";
  writeNode(os, first);
  os << std::endl;
  displayTopAddedParents(first, os);
  os << " Occurrences for ";
  writeNode(os, second);
  os << std::endl;
  displayTopAddedParents(second, os);
  ++_equivalences;
  QacLaObject* a = getReferent(first);
  QacLaObject* b = getReferent(second);
  if (!a || !b) return;
  const long sa = domainSize(a), sb = domainSize(b);
  QacLaObject* l = equal->getChild(0);
  QacLaObject* r = equal->getChild(1);
  if (sb < sa)
    setReferent(b, a);
  else if (sb > sa)
    setReferent(a, b);
  else if (a == l)
    setReferent(b, a);
  else if (b == l)
    setReferent(a, b);
  else if (a == r)
    setReferent(b, a);
  else if (b == r)
    setReferent(a, b);
  else
    setReferent(b, a);
}

void QacLaIntVarSingleAnalyser::detectRole(QacLaModel* model) {
  _equivalences = 0;
  _pivots.clear();
  _referents.clear();
  for (QacLaModel::AddedObjectIterator it(model, QacLaType::AllEqual); it.ok(); ++it) {
    QacLaObject* array = (*it)->getNbChildren() > 0 ? (*it)->getChild(0) : nullptr;
    for (long i = 1; array && i < array->getNbChildren(); ++i) setReferent(array->getChild(i), array->getChild(0));
  }
  TwoIntVarSeeker left, right;
  for (QacLaModel::AddedObjectIterator it(model, QacLaType::Equal); it.ok(); ++it) {
    QacLaObject* equal = *it;
    if (equal->getNbChildren() < 2) continue;
    QacLaObject* l = equal->getChild(0);
    QacLaObject* r = equal->getChild(1);
    left.reset();
    right.reset();
    left.process(l, 0, 0);
    right.process(r, 0, 0);
    const long cl = left.count, cr = right.count;
    if (cl == 1) {
      if (left.first->isPersistent()) {
        if (cr == 1 && right.first->isPersistent())
          newEquivalence(equal, left.first, right.first);
        else if (cr != 1)
          newPivot(equal, left.first, r);
      }
    } else if (cr == 1) {
      if (right.first->isPersistent()) newPivot(equal, right.first, l);
    } else if (cl == 2 && cr == 0 && left.first->isPersistent() && left.second->isPersistent()) {
      newEquivalence(equal, left.first, left.second);
    } else if (cl == 0 && cr == 2 && right.first->isPersistent() && right.second->isPersistent()) {
      newEquivalence(equal, right.first, right.second);
    }
  }
  for (Pivot& p : _pivots) {
    if (QacLaObject* root = getReferent(p.var)) p.var = root;
    tagNode(p.var, QacIntVarTags::PIVOT);
  }
  for (QacLaObject* d : _dependents) {
    tagNode(d, QacIntVarTags::DEPENDENT);
    tagNode(getReferent(d), QacIntVarTags::REFERENT);
  }
}

void QacLaIntVarSingleAnalyser::printRoles(std::ostream& os) {
  QacLaModel* model = getModel();
  os << " ---- QacRankVarDetector Summary --------------------------- " << std::endl;
  os << " Model contains " << (model ? model->getNbOfType(QacLaType::Equal) : 0) << " equations." << std::endl;
  os << " . " << _equivalences << " equivalence found." << std::endl;
  os << " . " << _pivots.size() << " pivot found." << std::endl;
  os << " Dependent set has " << _dependents.size() << " variables" << std::endl;
  std::vector<long> refCount;
  QacLaObjectSet roots;
  for (size_t i = 0; i < _dependents.size(); ++i) {
    QacLaObject* root = getReferent(_dependents[i]);
    os << " ." << i << " : ";
    writeNode(os, _dependents[i]);
    os << " -> ";
    writeNode(os, root);
    os << std::endl;
    if (!root) continue;
    roots.add(root);
    if (root->getId() >= static_cast<long>(refCount.size())) refCount.resize(size_t(root->getId() + 1), 0);
    ++refCount[size_t(root->getId())];
  }
  os << " Reference set has " << roots.getSize() << " variables" << std::endl;
  long k = 0;
  for (QacLaObject* root : roots.members()) {
    os << " ." << k++ << " : ";
    writeNode(os, root);
    os << " (#ref = " << refCount[size_t(root->getId())] << ", #parents = " << root->getNbParents() << ")" << std::endl;
  }
  os << " Pivot set has " << _pivots.size() << " variables" << std::endl;
  for (size_t i = 0; i < _pivots.size(); ++i) {
    os << " ." << i << " : ";
    writeNode(os, _pivots[i].var);
    os << " == ";
    writeNode(os, _pivots[i].expr);
    os << std::endl;
  }
}

void QacLaIntVarSingleAnalyser::newTagDive(QacLaObject* node, long tagId) {
  if (isIntVar(node)) {
    if (node->isPersistent()) tagNode(node, tagId);
    return;
  }
  AllIntVarSeeker seeker;
  seeker.process(node, 0, 1);
  for (QacLaObject* v : seeker.order)
    if (v->isPersistent()) tagNode(v, tagId);
}

bool QacLaIntVarSingleAnalyser::isASymbolicConstraint(const QacLaObject* node) {
  switch (node->getType()) {
    case QacLaType::AllDiff:
    case QacLaType::AllowedAssignments:
    case QacLaType::ForbiddenAssignments:
    case QacLaType::SubCircuit:
    case QacLaType::Inverse:
    case QacLaType::Pack:
    case QacLaType::Distribute:
    case QacLaType::Diff:
    case QacLaType::TableElement:
    case QacLaType::Count:
    case QacLaType::IntElement:
    case QacLaType::FloatElement:
    case QacLaType::ObjectElement:
    case QacLaType::ShiftedIntElement: return true;
    default: return false;
  }
}

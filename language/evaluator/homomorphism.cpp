// The comprehension search and the homomorphism engine's runs.
#include "language/evaluator/homomorphism.h"

#include <iostream>

#include "modelling/collections/collection.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/substitution.h"

const QorHomomorphismErrorHandlerI* QorHomomorphismErrorHandlerI::current = nullptr;

// --- integer collection generator ---

QorEvalIntCollectionGenI::QorEvalIntCollectionGenI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* index,
                                                   const QorIntCollectionI* collection)
    : QorEvalIntGeneratorI(ev, index,
                           static_cast<QorIntDataIterator*>(collection->iterator(ev->getEnv()->getGeneralAllocator()))),
      collection(collection) {}

QorEvalIntCollectionGenI::~QorEvalIntCollectionGenI() { delete iterator; }

// --- comprehension node ---

void QorEvalComprehensionNodeI::metaPostFilters(QorEvalExprI* observer) {
  for (long i = 0; i < size; ++i) generator(i)->metaPostFilters(observer);
}

void QorEvalComprehensionNodeI::attachHomomorphism(QorEvalHomomorphismI* hom) {
  for (long i = 0; i < size; ++i) generator(i)->attachHomomorphism(hom);
}

void QorEvalComprehensionNodeI::append(const QorEvalComprehensionNodeI* other) {
  if (other->size == 0) return;
  long total = size + other->size;
  auto** merged =
      static_cast<QorEvalGeneratorI**>(evaluator->workAllocator->allocate(sizeof(QorEvalGeneratorI*) * total));
  for (long i = 0; i < size; ++i) merged[i] = generators[i];
  for (long i = 0; i < other->size; ++i) merged[size + i] = other->generators[i];
  generators = merged;
  size = total;
}

bool QorEvalComprehensionNodeI::findInstantiation(long a, long b) {
  QorEnvI* env = evaluator->getEnv();
  if (env->isAbortRequested()) throw QorEnv::AbortException();
  const long n = size;
  for (;;) {
    if (b >= n) {
      ++evaluator->instantiationCounter;
      return true;
    }
    if (b < 0) return false;
    if (a == b) {
      QorEvalGeneratorI* g = generator(a);
      g->next();
      if (g->substitute()) {
        b = a + 1;
      } else {
        a = a - 1;
        b = a;
        g->pop();
      }
    } else {
      QorEvalGeneratorI* g = generator(b);
      g->push();
      if (g->substitute()) {
        a = b;
        b = b + 1;
      } else {
        g->pop();
        b = b - 1;
      }
    }
  }
}

// --- engine ---

QorEvalHomomorphismI::QorEvalHomomorphismI(QorAdvModelEvaluatorI* ev, QorEvalComprehensionNodeI* node,
                                           QorExtractableI* owner, const QorExtractableI* body,
                                           QorEvalExprI* bodyNode)
    : QorEvalExprI(ev, owner),
      comprehension(node->getExtractable()),
      comprehensionNode(node),
      body(body),
      bodyNode(bodyNode),
      failed(0),
      running(0) {
  activate();
}

void QorEvalHomomorphismI::activate() { comprehensionNode->attachHomomorphism(this); }

bool QorEvalHomomorphismI::execute() {
  failed = 0;
  running = 1;
  QorSubstitutionState substitutions;
  evaluator->saveSubstitutionState(substitutions);
  QorEvalState state = evaluator->pushState(comprehensionNode);
  try {
    if (state.level == 0 && !bodyNormalized) {
      normalizeBody();
      bodyNormalized = 1;
    }
    const long n = comprehensionNode->getGeneratorCount();
    if (comprehensionNode->findInstantiation(-1, 0))
      while (comprehensionNode->findInstantiation(n - 1, n - 1)) {
      }
  } catch (...) {
    evaluator->restoreState(state);
    evaluator->restoreSubstitutionState(substitutions);
    running = 0;
    throw;
  }
  evaluator->restoreState(state);
  evaluator->restoreSubstitutionState(substitutions);
  running = 0;
  return true;
}

bool QorEvalHomomorphismI::execute(QorEvalHomomorphismOperatorI* op, long substituteBody, long) {
  failed = 0;
  running = 1;
  if (!op) return execute();
  if (op->algorithm == evaluator) return internalEvaluate(op, 0);
  // Other algorithms get, per instantiation, the body extracted into them.
  return run(op, nullptr, false, substituteBody != 0);
}

bool QorEvalHomomorphismI::internalEvaluate(QorEvalHomomorphismOperatorI* op, long) {
  running = 1;
  failed = 0;
  if (!op) throw QorWrongUsage("QorEvalHomomorphismI::internalEvaluate", 0);
  return run(op, bodyNode, true, false);
}

void QorEvalHomomorphismI::overflowNotice(QorEvalHomomorphismOperatorI* op) {
  if (evaluator->overflowSeen != 1) return;
  const QorHomomorphismErrorHandlerI* h = QorHomomorphismErrorHandlerI::current;
  if (h && h->handleExecuteOverflow(this, op->algorithm)) return;
  std::cout << "Overflow occurred" << std::endl;
}

bool QorEvalHomomorphismI::run(QorEvalHomomorphismOperatorI* op, void* data, bool ownRoad, bool copyBody) {
  QorSubstitutionState substitutions;
  evaluator->saveSubstitutionState(substitutions);
  QorEvalState state = evaluator->pushState(comprehensionNode);
  if (state.level == 0 && !bodyNormalized) {
    try {
      normalizeBody();
    } catch (...) {
      evaluator->restoreState(state);
      evaluator->restoreSubstitutionState(substitutions);
      running = 0;
      throw;
    }
    bodyNormalized = 1;
  }
  op->initialize();
  auto cleanup = [&] {
    op->terminate();
    evaluator->restoreState(state);
    evaluator->restoreSubstitutionState(substitutions);
    running = 0;
  };
  const long n = comprehensionNode->getGeneratorCount();
  try {
    bool found = comprehensionNode->findInstantiation(-1, 0);
    while (found) {
      overflowNotice(op);
      op->apply(copyBody && body ? evaluator->substitute(op->algorithm, body) : data, body, extractable);
      if (op->stop) break;
      found = comprehensionNode->findInstantiation(n - 1, n - 1);
    }
  } catch (const QorEnv::AbortException&) {
    cleanup();
    throw;
  } catch (const QorAlgorithm::ExtractFailure&) {
    cleanup();
    if (!ownRoad) throw;
    return acceptError(op);
  } catch (const QorAdvModelEvaluator::Overflow&) {
    cleanup();
    if (!ownRoad) {
      QorExpanderI* expander = evaluator->getEnv()->getExpander();
      if (expander && expander->getModelEvaluator() == evaluator) throw;
    }
    return acceptError(op);
  } catch (const QorException&) {
    cleanup();
    return acceptError(op);
  }
  cleanup();
  return true;
}

// Called inside a handler: the current exception is accepted by the
// environment's handler (the run then fails) or rethrown.
bool QorEvalHomomorphismI::acceptError(QorEvalHomomorphismOperatorI* op) {
  const QorHomomorphismErrorHandlerI* h = QorHomomorphismErrorHandlerI::current;
  if (h && h->handleExecuteException(this, op->algorithm)) {
    failed = 1;
    return false;
  }
  throw;
}

// --- normalisation ---

QorEvalExprI* QorEvalHomomorphismI::getBodyNode() const {
  if (bodyNode) return bodyNode;
  return body ? evaluator->getExpr(body) : nullptr;
}

void QorEvalHomomorphismI::normalizeBody() {
  QorEvalExprI* node = getBodyNode();
  if (!node) return;
  QorEvalNormalizer* n = evaluator->getNormalizer();
  long savedBody = n->bodyFlag;
  n->bodyFlag = 1;
  QorEvalNormalizer::State state = n->pushState(comprehensionNode);
  try {
    // A constant aggregate body has nothing left to place.
    if (!node->isConst()) node->normalize(*n);
  } catch (...) {
    n->popState(state);
    n->bodyFlag = savedBody;
    throw;
  }
  n->popState(state);
  n->bodyFlag = savedBody;
}

void QorEvalHomomorphismI::normalize() {
  QorEvalNormalizer* n = evaluator->getNormalizer();
  n->reset(comprehension);
  comprehensionNode->normalize(*n);
}

void QorEvalHomomorphismI::normalize(QorEvalNormalizer& n) {
  if (n.bodyFlag || n.lenientScope)
    normalizeBody();
  else
    comprehensionNode->normalize(n);
}

// Outline listeners and the constraint outline of a checked model: labelled
// constraints under their labels, assignments under their targets, each
// "forall" under the text of its qualifiers.
#pragma once

#include <sstream>

class QorKalAst;
class QorKalElementDefinitionI;
struct QorKalSrcLoc;

// Receives, while a model is checked, its definitions, constraint tree,
// script blocks, asserts and objective.
class QorKalOutlineListenerI {
public:
  virtual ~QorKalOutlineListenerI() = default;
  virtual bool isVerbose() const { return false; }
  virtual void notifyElementDefinition(const QorKalElementDefinitionI& definition) = 0;
  virtual void notifyClosePreProcessing() = 0;
  virtual void notifyPushConstraint(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void notifyPopConstraint() = 0;
  virtual void notifyExecute(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void notifyAssert(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void notifyObjective(long simple, long minimize, const QorKalSrcLoc& location) = 0;
};

// Receiver of the outline: properly nested pushes and pops.
class QorKalConstraintOutlineI {
public:
  explicit QorKalConstraintOutlineI(const QorKalAst& ast) : ast(ast) {}
  virtual ~QorKalConstraintOutlineI() = default;
  virtual void pushNode(const char* name, const QorKalSrcLoc& location) = 0;
  virtual void popNode() = 0;

  // Walks the tree once; unlabelled constraints get "unnamed#" names when asked.
  void generateOutline(long nameUnlabeled);

private:
  const QorKalAst& ast;
};

// Forwards outline pushes and pops to a listener, balancing what is left open.
class ConstraintOutlineBridge : public QorKalConstraintOutlineI {
public:
  ConstraintOutlineBridge(const QorKalAst& ast, QorKalOutlineListenerI& listener)
      : QorKalConstraintOutlineI(ast), listener(listener) {}
  ~ConstraintOutlineBridge() override {
    while (open > 0) {
      listener.notifyPopConstraint();
      --open;
    }
  }
  void pushNode(const char* name, const QorKalSrcLoc& location) override {
    ++open;
    listener.notifyPushConstraint(name, location);
  }
  void popNode() override {
    listener.notifyPopConstraint();
    --open;
  }
  int getOpen() const { return open; }

private:
  QorKalOutlineListenerI& listener;
  int open = 0;
};

// Engine-model nodes of search phases: variable and value evaluators, the
// host-provided evaluators and choosers, selectors and the phases.
#pragma once

#include "engine/model/nodes.h"

// A node class of its type code, over the shared node template.
#define QAC_LA_PHASE_NODE(Name, HashK, EqK, ...)                                                        \
  class QacLa##Name final                                                                              \
      : public QacLaNodeT<QacLa##Name, QacLaType::Name, QacLaKey::HashK, QacLaKey::EqK, ##__VA_ARGS__> { \
   public:                                                                                             \
    using QacLaNodeT::QacLaNodeT;                                                                      \
  };

// Built-in evaluators: the subtype is the evaluator kind.
QAC_LA_PHASE_NODE(IntVarEval, NoChild, NoChild)
QAC_LA_PHASE_NODE(IntValueEval, NoChild, NoChild)
// Random selectors: nothing but their type.
QAC_LA_PHASE_NODE(SelectRandomVar, NoChild, NoChild)
QAC_LA_PHASE_NODE(SelectRandomValue, NoChild, NoChild)
// Field 0: the default evaluation.
QAC_LA_PHASE_NODE(VarIndex, All, All, double, 1)
QAC_LA_PHASE_NODE(ValueIndex, All, All, double, 1)
QAC_LA_PHASE_NODE(ExplicitVarEval, All, All, double, 1)
QAC_LA_PHASE_NODE(ExplicitValueEval, All, All, double, 1)
// Field 0: the effort.
QAC_LA_PHASE_NODE(VarLocalImpact, NoChild, NoChild, long, 1)
// Field 0: the selection parameter; the subtype is the selection type.
QAC_LA_PHASE_NODE(SelectSmallest, First, First, double, 1)
QAC_LA_PHASE_NODE(SelectLargest, First, First, double, 1)
// The subtype is the phase kind: 0 integer, 1 set times, 2 rank, 3 set statuses.
QAC_LA_PHASE_NODE(SearchPhase, All, All)

#undef QAC_LA_PHASE_NODE

// Host-provided evaluators and choosers: the handle is kept, never read.
template <class D, QacLaType T>
class QacLaCustomNode : public QacLaNodeT<D, T, QacLaKey::NoChild, QacLaKey::NoChild, long, 1> {
 public:
  using QacLaNodeT<D, T, QacLaKey::NoChild, QacLaKey::NoChild, long, 1>::QacLaNodeT;
  void* getHandle() const { return reinterpret_cast<void*>(this->getField(0)); }
};
class QacLaCustomVarEval final : public QacLaCustomNode<QacLaCustomVarEval, QacLaType::CustomVarEval> {
 public:
  using QacLaCustomNode::QacLaCustomNode;
};
class QacLaCustomValueEval final : public QacLaCustomNode<QacLaCustomValueEval, QacLaType::CustomValueEval> {
 public:
  using QacLaCustomNode::QacLaCustomNode;
};
class QacLaCustomVarChooser final : public QacLaCustomNode<QacLaCustomVarChooser, QacLaType::CustomVarChooser> {
 public:
  using QacLaCustomNode::QacLaCustomNode;
};
class QacLaCustomValueChooser final : public QacLaCustomNode<QacLaCustomValueChooser, QacLaType::CustomValueChooser> {
 public:
  using QacLaCustomNode::QacLaCustomNode;
};

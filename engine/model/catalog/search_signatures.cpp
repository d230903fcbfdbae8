// Search phases, variable and value evaluators and selectors read from
// calls. Their nodes tell the search what to do: they have no engine object
// and take the default value of their flavor on a solution.
#include "engine/model/catalog/arith_signature.h"
#include "engine/presolve/model_evaluator.h"

namespace {

using M = QacLaModel;
using A = const QacLaCallArgs&;

void defaultValue(const QacLaObject* node, QacLaModelEvaluator* ev) { ev->setDefaultEval(node); }

// Built by F; converting one records nothing.
template <QacLaObject* (*F)(A, unsigned variant)>
class SearchSignature : public QacLaChildCheckedSignature {
 public:
  using QacLaChildCheckedSignature::QacLaChildCheckedSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return F(QacLaCallArgs{reader, args}, variant);
  }
  void convert(QacLaCPConverter*, const QacLaObject*) const override {}
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override {
    defaultValue(node, evaluator);
  }
};

// The old selectors name their selection type, which the node keeps as its
// subtype: written back as (evaluator, type, tolerance).
template <QacLaObject* (*F)(A, unsigned variant)>
class TypedSelectorSignature final : public SearchSignature<F> {
 public:
  using SearchSignature<F>::SearchSignature;
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    list->append(QacLaParameter::node(node->getNbChildren() ? node->getChild(0) : nullptr));
    list->append(QacLaParameter::number(double(node->getSubtype())));
    list->append(QacLaParameter::number(node->getNbNumbers() ? node->getNumber(0) : 0.0));
    return list;
  }
};

QacLaObject* varEval(A a, unsigned code) { return a.model()->createIntVarEval(long(code)); }
QacLaObject* valueEval(A a, unsigned code) { return a.model()->createIntValueEval(long(code)); }
QacLaObject* varIndex(A a, unsigned) { return a.model()->createVarIndex(a.exprs(0), a.number(1)); }
QacLaObject* ownVarIndex(A a, unsigned) { return a.model()->createVarIndex(a.number(0)); }
QacLaObject* varLocalImpact(A a, unsigned) { return a.model()->createVarLocalImpact(a.integer(0)); }
QacLaObject* explicitVarEval(A a, unsigned) {
  return a.model()->createExplicitVarEval(a.exprs(0), a.floats(1), a.number(2));
}
QacLaObject* ownExplicitVarEval(A a, unsigned) { return a.model()->createExplicitVarEval(a.floats(0), a.number(1)); }
QacLaObject* valueIndex(A a, unsigned) { return a.model()->createValueIndex(a.node(0), a.number(1)); }
QacLaObject* explicitValueEval(A a, unsigned) {
  return a.model()->createExplicitValueEval(a.node(0), a.floats(1), a.number(2));
}
// (tolerance, evaluator) builds selection type 2, (evaluator, tolerance) type 0.
template <bool Smallest>
QacLaObject* toleranceFirst(A a, unsigned) {
  return Smallest ? a.model()->createSelectSmallestFromCatalog(2, a.number(0), a.node(1))
                  : a.model()->createSelectLargestFromCatalog(2, a.number(0), a.node(1));
}
template <bool Smallest>
QacLaObject* evalFirst(A a, unsigned) {
  return Smallest ? a.model()->createSelectSmallestFromCatalog(0, a.node(0), a.number(1))
                  : a.model()->createSelectLargestFromCatalog(0, a.node(0), a.number(1));
}
template <bool Smallest>
QacLaObject* typed(A a, unsigned) {
  return Smallest ? a.model()->createSelectSmallest(a.node(0), a.integer(1), a.number(2))
                  : a.model()->createSelectLargest(a.node(0), a.integer(1), a.number(2));
}
QacLaObject* randomVar(A a, unsigned) { return a.model()->createSelectRandomVar(); }
QacLaObject* randomValue(A a, unsigned) { return a.model()->createSelectRandomValue(); }
QacLaObject* phaseOver(A a, unsigned) { return a.model()->createIntegerSearchPhase(a.exprs(0), nullptr); }
QacLaObject* phaseOfChoosers(A a, unsigned) {
  return a.model()->createIntegerSearchPhase(a.node(0), a.node(1), nullptr);
}
QacLaObject* fullPhase(A a, unsigned) {
  return a.model()->createIntegerSearchPhase(a.exprs(0), a.node(1), a.node(2), nullptr);
}
QacLaObject* setTimesPhase(A a, unsigned) { return a.model()->createSetTimesSearchPhase(a.node(0)); }
QacLaObject* rankPhase(A a, unsigned) { return a.model()->createRankSearchPhase(a.node(0)); }

}  // namespace

void QacLaRegisterSearchSignatures(QacLaSignatureFamilies& f) {
  for (const char* name :
       {"QacLaDomainSizeSignature", "QacLaDomainMaxSignature", "QacLaDomainMinSignature", "QacLaVarImpactSignature",
        "QacLaVarSuccessRateSignature", "QacLaImpactOfLastBranchSignature", "QacLaInternalVarLowerObjVariationSignature",
        "QacLaInternalVarUpperObjVariationSignature", "QacLaInternalRegretOnMinSignature",
        "QacLaInternalRegretOnMaxSignature", "QacLaInternalValuePruningSignature", "QacLaInternalBoundPruningSignature",
        "QacLaInternalDegreeSignature", "QacLaInternalSizeOverDegreeSignature", "QacLaInternalDichotomySignature",
        "QacLaInternalMaxSizeVarEvaluatorSignature", "QacLaInternalRandomVarSignature"})
    f.add<SearchSignature<varEval>>(name);
  for (const char* name :
       {"QacLaValueSignature", "QacLaValueImpactSignature", "QacLaValueSuccessRateSignature",
        "QacLaInternalValueLowerObjVariationSignature", "QacLaInternalValueUpperObjVariationSignature",
        "QacLaInternalValueLocalImpactSignature", "QacLaInternalRandomValueSignature", "QacLaUpcaseValueSignature",
        "QacLaUpcaseValueImpactSignature", "QacLaUpcaseValueSuccessRateSignature",
        "QacLaUpcaseValueLowerObjVariationSignature", "QacLaUpcaseValueUpperObjVariationSignature",
        "QacLaUpcaseValueLocalImpactSignature", "QacLaUpcaseRandomValueSignature"})
    f.add<SearchSignature<valueEval>>(name);
  for (const char* name : {"QacLaVarIndexSignature", "QacLaUpcaseVarIndexEvalSignature", "QacLaVarIndexEvalSignature"})
    f.add<SearchSignature<varIndex>>(name);
  f.add<SearchSignature<ownVarIndex>>("QacLaInternalVarIndexSignature");
  f.add<SearchSignature<varLocalImpact>>("QacLaVarLocalImpactSignature");
  f.add<SearchSignature<explicitVarEval>>("QacLaExplicitVarEvalSignature");
  f.add<SearchSignature<ownExplicitVarEval>>("QacLaInternalExplicitVarEvalSignature");
  f.add<SearchSignature<valueIndex>>("QacLaValueIndexSignature");
  f.add<SearchSignature<valueIndex>>("QacLaValueIndexEvalSignature");
  f.add<SearchSignature<explicitValueEval>>("QacLaExplicitValueEvalSignature");
  for (const char* name : {"QacLaSelectSmallest1Signature", "QacLaSelectSmallest3Signature"})
    f.add<SearchSignature<toleranceFirst<true>>>(name);
  for (const char* name : {"QacLaSelectSmallest2Signature", "QacLaSelectSmallest4Signature"})
    f.add<SearchSignature<evalFirst<true>>>(name);
  for (const char* name : {"QacLaSelectLargest1Signature", "QacLaSelectLargest3Signature"})
    f.add<SearchSignature<toleranceFirst<false>>>(name);
  for (const char* name : {"QacLaSelectLargest2Signature", "QacLaSelectLargest4Signature"})
    f.add<SearchSignature<evalFirst<false>>>(name);
  for (const char* name : {"QacLaSelectSmallest5Signature", "QacLaSelectSmallest6Signature"})
    f.add<TypedSelectorSignature<typed<true>>>(name);
  for (const char* name : {"QacLaSelectLargest5Signature", "QacLaSelectLargest6Signature"})
    f.add<TypedSelectorSignature<typed<false>>>(name);
  f.add<SearchSignature<randomVar>>("QacLaSelectRandomVarSignature");
  f.add<SearchSignature<randomValue>>("QacLaSelectRandomValueSignature");
  for (const char* name : {"QacLaSearchPhase1Signature", "QacLaPhase1Signature", "QacLaSearchPhaseInt1Signature"})
    f.add<SearchSignature<phaseOver>>(name);
  for (const char* name : {"QacLaSearchPhase2Signature", "QacLaSearchPhaseInt2Signature"})
    f.add<SearchSignature<phaseOfChoosers>>(name);
  for (const char* name : {"QacLaSearchPhase3Signature", "QacLaSearchPhaseInt3Signature"})
    f.add<SearchSignature<fullPhase>>(name);
  for (const char* name : {"QacLaSearchPhase4Signature", "QacLaPhase2Signature", "QacLaSearchPhaseSetTimesSignature"})
    f.add<SearchSignature<setTimesPhase>>(name);
  for (const char* name : {"QacLaSearchPhase5Signature", "QacLaSearchPhaseRankSignature"})
    f.add<SearchSignature<rankPhase>>(name);
}

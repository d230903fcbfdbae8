// Facts carried from the modelling side to the engine model: the forall
// ranges of generated constraints, constraint labels, source locations, and
// the link table kept right when the engine renumbers its nodes.
#include "engine/api/laextract.h"

#include "engine/core/engine/allocators.h"
#include "engine/model/model.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/arrays.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/properties.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

namespace {
const char* const kLabelCallbackProperty = "__ForAll_Callback";
const char* const kLabelProperty = "__KAL_label";
const char* const kLocationProperty = "QorLocationI";

long capacityFor(long i) {
  long capacity = 1;
  while (capacity <= i) capacity <<= 1;
  return capacity;
}

QorModelEvaluatorI* evaluatorOf(QorAlgorithmI* algorithm) {
  return dynamic_cast<QorModelEvaluatorI*>(algorithm->getModelEvaluator());
}
}  // namespace

// ---------------------------------------------------------------------------
// Forall ranges

void QorLaExtractorI::initForAllRangesContainer() {
  if (forAllRanges) {
    endForAllRanges();
    return;
  }
  forAllRanges = QacNewIn<ForAllRangesTable>(persistent, persistent, 1, 2.0);
  forAllRanges->init();
}

void QorLaExtractorI::endForAllRanges() {
  if (!forAllRanges) return;
  forAllRanges->forEach([](const ForAllRangesTable::Entry& entry) {
    QorArrayI* ranges = entry.value;
    if (!ranges) return;
    for (long i = 0; i < ranges->getSize(); ++i)
      if (QorExtractableI* range = ranges->at<QorExtractableI*>(i)) range->end();
    delete ranges;
  });
  forAllRanges->clear();
}

void QorLaExtractorI::setForAllRanges(const QorExtractableI* ct, QorArrayI* ranges) {
  forAllRanges->unsafeAdd(ct, ranges);
}

QorExtractableArray QorLaExtractorI::getForAllRanges(QorExtractableArray result, const QorConstraintI* ct) const {
  if (!forAllRanges) return result;
  const auto* entry = forAllRanges->find(ct);
  if (!entry || !entry->value || entry->value->getSize() == 0) return result;
  QorArrayI* ranges = entry->value;
  for (long i = 0; i < ranges->getSize(); ++i) result.add(ranges->at<QorExtractableI*>(i));
  return result;
}

// ---------------------------------------------------------------------------
// Labels

QorLabelCallbackI* QorLaExtractorI::getCPLabelCallback() const {
  if (!algorithm->hasProperty(kLabelCallbackProperty)) return nullptr;
  return static_cast<QorLabelCallbackI*>(algorithm->getAnyProperty(kLabelCallbackProperty));
}

long QorLaExtractorI::initializeLabelCallback() {
  if (!algorithm->hasProperty(kLabelCallbackProperty)) {
    labelCallback = nullptr;
    return 0;
  }
  labelCallback = static_cast<QorLabelCallbackI*>(algorithm->getAnyProperty(kLabelCallbackProperty));
  if (!labelCallback) return 0;
  labelCallback->initialize(evaluatorOf(algorithm));
  return 1;
}

void QorLaExtractorI::callLabelCallback(QorConstraintI* ct) {
  if (!labelCallback && !initializeLabelCallback()) return;
  if (!labelCallbackEnabled || !ct->hasProperty(kLabelProperty)) return;
  const char* label = ct->getStringProperty(kLabelProperty);
  labelCallback->initializeConstraint(ct);
  labelCallback->callmain(label ? label : "");
}

// ---------------------------------------------------------------------------
// Locations and renumbering

void QorLaExtractorI::importLocations() {
  QacLaModel* layer = getLayerModel();
  for (long id = 0; id < linkTable.getSize(); ++id) {
    const QorExtractableI* e = linkTable[id];
    if (!e || !e->getExtension()) continue;
    QorNamedPropertySetI* properties = e->getExtension()->getProperties();
    if (!properties) continue;
    QorNamedPropertyI* p = properties->getPropertyOrNull(kLocationProperty);
    if (!p || !p->isType(QorNamedLocationPropertyI::GetTypeInfo())) continue;
    const QorLocationI& where = static_cast<QorNamedLocationPropertyI*>(p)->getValue();
    layer->setLocation(id, QacLaLocation(nullptr, -1, -1, layer->copyFileName(where.file), where.line));
  }
}

void QorLaExtractorI::remapIds(const QacZTRExtArray<long>* map) {
  QacZTRExtArray<const QorExtractableI*> fresh(&allocator);
  const long oldSize = linkTable.getSize();
  for (long oldId = 0; oldId < map->getSize(); ++oldId) {
    const long newId = (*map)[oldId];
    if (oldId >= oldSize || newId < 0 || !linkTable[oldId]) continue;
    const long size = fresh.getSize();
    if (newId >= size) {
      if (newId >= fresh.getCapacity()) fresh.reallocToSize(capacityFor(newId));
      for (long i = size; i <= newId; ++i) fresh.add(nullptr);
    }
    fresh[newId] = linkTable[oldId];
  }
  linkTable.reset();
  if (fresh.getSize() > 0) {
    linkTable.reallocToSize(fresh.getSize());
    for (long i = 0; i < fresh.getSize(); ++i) linkTable.add(fresh[i]);
  }
  fresh.reset();
}

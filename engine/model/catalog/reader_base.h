// What the catalog and the signatures need of the model text reader: its
// model, and its reading of arguments as nodes. The reader derives from it.
#pragma once

#include "engine/model/catalog/parsed_args.h"

class QacLaErrorReporter;
class QacLaModel;

class QacLaModelReaderBase {
 public:
  explicit QacLaModelReaderBase(QacLaModel* model) : _model(model) {}
  QacLaModel* getModel() const { return _model; }
  QacLaErrorReporter* getErrorReporter() const;
  // Where an expression is expected: a node argument's node, the model's
  // shared constant for a number, null for anything else.
  QacLaObject* getAsObject(const QacLaParameter& p) const;
  // The arguments as nodes of kind `flavor` (delete[] by the caller), or null
  // after error 37 for the first element of another kind; an empty list gives
  // an empty array.
  QacLaObject** getAsFlavoredArray(const QacLaParamList* list, QacLaFlavor flavor, const char* name) const;

 protected:
  QacLaModel* _model;
};

// The built-in serializers of a context, family by family.
#include "modelling/xml/serial/serial_common.h"

void QorXmlContextI::registerAll() {
  releaseSerializers();
  QorXmlRegisterArrays(this);
  QorXmlRegisterModels(this);
  QorXmlRegisterVariables(this);
  QorXmlRegisterLinear(this);
  QorXmlRegisterComparisons(this);
  QorXmlRegisterExpressions(this);
  QorXmlRegisterArrayExpressions(this);
  QorXmlRegisterLogical(this);
  QorXmlRegisterGlobals(this);
  QorXmlRegisterSets(this);
  QorXmlRegisterBoxesAndTables(this);
}

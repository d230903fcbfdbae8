// What the class serializers share: the serializer shape and the
// registration entry points of each family.
#pragma once

#include <cstring>

#include "modelling/xml/xml_context.h"
#include "modelling/xml/xml_vocabulary.h"

// A serializer with its own tag and nothing else of its own.
#define QOR_XML_SERIALIZER_TAG(Tag)                          \
 public:                                                     \
  static const char* getTagName() { return Tag; }            \
  const char* getTag() const override { return getTagName(); }

inline bool QorXmlSameTag(const QorXmlElement* e, const char* tag) { return std::strcmp(e->getTag(), tag) == 0; }

// Registration of each family (single serializers, then their variant tags).
void QorXmlRegisterArrays(QorXmlContextI* context);
void QorXmlRegisterModels(QorXmlContextI* context);
void QorXmlRegisterVariables(QorXmlContextI* context);
void QorXmlRegisterLinear(QorXmlContextI* context);
void QorXmlRegisterComparisons(QorXmlContextI* context);
void QorXmlRegisterExpressions(QorXmlContextI* context);
void QorXmlRegisterLogical(QorXmlContextI* context);
void QorXmlRegisterGlobals(QorXmlContextI* context);
void QorXmlRegisterSets(QorXmlContextI* context);
void QorXmlRegisterArrayExpressions(QorXmlContextI* context);
void QorXmlRegisterBoxesAndTables(QorXmlContextI* context);

// Registers a new serializer of class Info for the modelling class Class.
template <class Info, class Class>
void QorXmlRegisterSingle(QorXmlContextI* context) {
  context->registerXML(Class::GetTypeIndex(), new Info(context));
}
// Registers a new serializer of class Info under a tag of its own only.
template <class Info>
void QorXmlRegisterVariant(QorXmlContextI* context, const char* tag) {
  Info* info = new Info(context);
  try {
    context->registerTag(info, tag);
  } catch (...) {
    delete info;
    throw;
  }
}

// Data given on the command line with -D name=value: one extra data source
// that feeds each scalar element through the data handler, overriding the
// values of the data files.
#include "runner/override_data.h"

#include <string>

#include "language/elements/model_definition.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/types/element_definition.h"
#include "language/types/value.h"
#include "modelling/env/exceptions.h"
#include "src/data/data_handler.h"

OverrideDataSource::OverrideDataSource(QorEnvI* env, QorKalModelDefinitionI& definition,
                                       const std::vector<std::string>& definitions)
    : QorKalDataSourceI(env), definition(definition), definitions(definitions) {}

void OverrideDataSource::read() const { deliver(&getDataHandler()); }

void OverrideDataSource::check() const { deliver(nullptr); }

void OverrideDataSource::deliver(QorKalDataHandlerI* handler) const {
  for (const std::string& d : definitions) {
    const std::string::size_type eq = d.find('=');
    const std::string name = d.substr(0, eq);
    const std::string text = eq == std::string::npos ? std::string() : d.substr(eq + 1);
    if (handler) handler->startElement(name.c_str(), 0);
    // An unknown name is the user's mistake, not a missing object: say so.
    if (!definition.hasElementDefinition(name.c_str()))
      throw QorKalExceptionImpl(QorKalMessages::ELEMENT_UNDEFINED, name);
    const QorKalElementDefinitionI* element = definition.getElementDefinition(name.c_str());
    const int kind = element->getKind();
    QorKalValue value;
    // A value of the wrong kind is refused like a wrong data item.
    auto refuse = [&]() { throw QorKalExceptionImpl(QorKalMessages::DATA_LOADER_ITEM_UNEXPECTED, name, text); };
    // A text that is no number at all is refused the same way; the parser's
    // own exception would outlive the text it points at.
    auto parse = [&](void (QorKalValue::*parser)(const char*)) {
      try {
        (value.*parser)(text.c_str());
      } catch (const QorParsingNumberMismatch&) {
        refuse();
      }
    };
    switch (element->isDecisionVariable() || element->isDecisionExpression() ? -1 : kind) {
      case QorKalElementDefinitionType::INT:
        parse(&QorKalValue::ParseInt);
        if (value.getTag() != QorKalValue::LONG) refuse();
        if (handler) handler->addIntItem(value.getLong());
        break;
      case QorKalElementDefinitionType::FLOAT:
        parse(&QorKalValue::ParseNum);
        if (value.getTag() != QorKalValue::LONG && value.getTag() != QorKalValue::DOUBLE) refuse();
        if (handler)
          handler->addNumItem(value.getTag() == QorKalValue::LONG ? static_cast<double>(value.getLong())
                                                                  : value.getDouble());
        break;
      case QorKalElementDefinitionType::STRING:
        if (handler) handler->addStringItem(text.c_str());
        break;
      case QorKalElementDefinitionType::BOOLEAN:
        value.ParseBool(text.c_str());
        if (value.getTag() != QorKalValue::LONG) refuse();
        if (handler) handler->addIntItem(value.getLong());
        break;
      default:
        throw QorKalExceptionImpl(QorKalMessages::KALRUN_OVERRIDE_NOT_PRIMITIVE, name,
                                  QorKalElementDefinitionType::ToString(kind));
    }
    if (handler) handler->endElement();
  }
}

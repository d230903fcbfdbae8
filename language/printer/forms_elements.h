// Declaration-like forms: element definitions and the elements of a loaded
// instance with their current values. Each form writes whole lines.
#pragma once

class QorKalPrinterI;
class QorKalElementTableElementI;
class QorKalElementDefinitionI;
class QorKalArrayDefinitionI;
class QorKalSetDefinitionI;
class QorKalRangeDefinitionI;
class QorKalConstraintDefinitionI;
class QorKalDecisionExprDefinitionI;
class QorKalTupleSchemaDefinitionI;

// An element with its value or its dimensions, ended by QorKalPrintElementEnd.
void QorKalPrintElement(QorKalPrinterI& printer, const QorKalElementTableElementI& element);
// ";" when asked, the data comments and a line break.
void QorKalPrintElementEnd(QorKalPrinterI& printer, const QorKalElementTableElementI& element, long semicolon);

// Any definition, by its class and type.
void QorKalPrintElementDefinition(QorKalPrinterI& printer, const QorKalElementDefinitionI& definition);
void QorKalPrintArrayDefinition(QorKalPrinterI& printer, const QorKalArrayDefinitionI& definition);
void QorKalPrintSetDefinition(QorKalPrinterI& printer, const QorKalSetDefinitionI& definition);
void QorKalPrintRangeDefinition(QorKalPrinterI& printer, const QorKalRangeDefinitionI& definition);
void QorKalPrintConstraintDefinition(QorKalPrinterI& printer, const QorKalConstraintDefinitionI& definition);
void QorKalPrintDecisionExprDefinition(QorKalPrinterI& printer, const QorKalDecisionExprDefinitionI& definition);
void QorKalPrintTupleSchemaDefinition(QorKalPrinterI& printer, const QorKalTupleSchemaDefinitionI& definition);

// A definition's name, or "lower..upper" for an anonymous simple range, else "?".
void QorKalPrintElementDefinitionName(QorKalPrinterI& printer, const QorKalElementDefinitionI& definition);
// A definition's type as a declaration writes it.
void QorKalPrintElementDefinitionType(QorKalPrinterI& printer, const QorKalElementDefinitionI& definition);
// The block comments of a decision-expression definition.
void QorKalPrintDecisionExprInfo(QorKalPrinterI& printer, const QorKalDecisionExprDefinitionI& definition);

class QorKalModelDefinitionI;
class QorKalTemplateDefinitionI;
class QorKalModelSourceI;

// "// MODEL DEFINITION" and its facts as line comments, the source, then every definition.
void QorKalPrintModelDefinition(QorKalPrinterI& printer, QorKalModelDefinitionI& model);
// "// TEMPLATE DEFINITION name", the objective and linearity lines, then its definitions.
void QorKalPrintTemplateDefinition(QorKalPrinterI& printer, QorKalTemplateDefinitionI& definition);
// "// MODEL SOURCE name".
void QorKalPrintModelSource(QorKalPrinterI& printer, const QorKalModelSourceI& source);

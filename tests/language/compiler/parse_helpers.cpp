#include "parse_helpers.h"

#include <fstream>
#include <typeinfo>

#include "kalmodel_parser.hpp"

namespace kaltest {

std::string Report::line() const {
  std::ostringstream o;
  o << severity << " " << key << " " << firstLine << "." << firstColumn << "-" << lastLine << "." << lastColumn
    << " " << file << ": " << text;
  return o.str();
}

bool CollectingHandler::add(const char* severity, const QorKalMessage& m, const QorKalLocationI& l) {
  Report r;
  r.severity = severity;
  const auto* impl = dynamic_cast<const QorKalMessageImpl*>(&m);
  r.key = impl ? impl->getKey().getKey() : "";
  r.text = m.getLocalized();
  r.firstLine = l.getFirstLine();
  r.firstColumn = l.getFirstColumn();
  r.lastLine = l.getLastLine();
  r.lastColumn = l.getLastColumn();
  r.file = l.getFile() ? l.getFile() : "";
  reports.push_back(r);
  return true;
}

std::string CollectingHandler::all() const {
  std::string s;
  for (const Report& r : reports) s += r.line() + "\n";
  return s;
}

Parse::Parse(const std::string& text, const char* name) {
  std::istringstream in(text);
  QorKalInputSourceI source(&env, in, name);
  run(source);
}

void Parse::run(const QorKalInputSourceI& source) {
  ast = std::make_unique<QorKalAst>(&env);
  QorKalAstBuilder builder(&env, *ast);
  QorKalParser parser(builder, handler);
  parser.parse(&source);
}

QorKalNode* Parse::decl(long i) const { return root()->getDeclarations()->getNode(i); }

namespace {

std::string idOf(const QorKalNode* n) {
  auto* id = dynamic_cast<const QorKalIdNode*>(n);
  return id ? id->getId() : "?";
}

std::string children(const QorKalCompositeNode* c) {
  std::string s;
  for (long i = 0; i < c->getSize(); ++i) s += " " + show(c->getNodeInternal(i));
  return s;
}

}  // namespace

std::string show(const QorKalExpression* e) {
  if (!e) return "null";
  const QorKalExpressionNode* n = e->getNode();
  if (auto* x = dynamic_cast<const QorKalLiteralExpression*>(e)) return x->getText();
  if (auto* x = dynamic_cast<const QorKalLocationExpression*>(e)) return x->getId();
  if (auto* x = dynamic_cast<const QorKalLabeledExpression*>(e)) {
    std::string label = x->getLabel() ? x->getLabel() : show(x->getLabelNode());
    return "(label " + label + " " + show(x->getExpression()) + ")";
  }
  if (auto* x = dynamic_cast<const QorKalRangeCtExpression*>(e))
    return std::string("(") + kalfront::opName(x->getOpCode()) + " " + show(n->getNodeInternal(0)) + " " +
           show(n->getNodeInternal(1)) + " " + show(n->getNodeInternal(2)) + ")";
  if (auto* x = dynamic_cast<const QorKalOperatorExpression*>(e)) {
    std::string head = kalfront::opName(x->getOpCode());
    if (dynamic_cast<const QorKalForallAssignExpression*>(e)) head = "forall=";
    if (dynamic_cast<const QorKalNaryExpression*>(e)) head = "block";
    return "(" + head + children(n) + ")";
  }
  if (auto* x = dynamic_cast<const QorKalArraySlotExpression*>(e))
    return show(n->getNodeInternal(0)) + (x->isPartial() ? "[~" : "[") + show(n->getNodeInternal(1)) + "]";
  if (dynamic_cast<const QorKalTupleLocationExpression*>(e))
    return show(n->getNodeInternal(1)) + "." + idOf(n->getNodeInternal(0));
  std::string kind = typeid(*e).name();
  if (dynamic_cast<const QorKalParenthesisExpression*>(e)) kind = "paren";
  else if (dynamic_cast<const QorKalRangeExpression*>(e)) kind = "..";
  else if (dynamic_cast<const QorKalTupleExpression*>(e)) kind = "tuple";
  else if (dynamic_cast<const QorKalSetExtensionExpression*>(e)) kind = "set";
  else if (dynamic_cast<const QorKalArrayExtensionExpression*>(e)) kind = "array";
  else if (dynamic_cast<const QorKalSetComprehensionExpression*>(e)) kind = "setof";
  else if (dynamic_cast<const QorKalArrayComprehensionExpression*>(e)) kind = "arrayof";
  else if (dynamic_cast<const QorKalFunctionCallExpression*>(e)) kind = "call";
  else if (dynamic_cast<const QorKalPiecewiseExpression*>(e)) kind = "piecewise";
  else if (dynamic_cast<const QorKalPiecewiseAggregateExpression*>(e)) kind = "piecewise-agg";
  else if (dynamic_cast<const QorKalStepwiseExpression*>(e)) kind = "stepwise";
  else if (dynamic_cast<const QorKalStepwiseAggregateExpression*>(e)) kind = "stepwise-agg";
  return "(" + kind + children(n) + ")";
}

std::string show(const QorKalNode* n) {
  if (!n) return "null";
  if (auto* x = dynamic_cast<const QorKalExpressionNode*>(n)) return show(x->getExpressionOrNull());
  if (auto* x = dynamic_cast<const QorKalIdNode*>(n)) return x->getId();
  if (auto* x = dynamic_cast<const QorKalUsingNode*>(n)) return std::string("(using ") + x->getAlgorithm() + ")";
  if (auto* x = dynamic_cast<const QorKalIncludeNode*>(n)) return std::string("(include ") + x->getFileName() + ")";
  auto* c = dynamic_cast<const QorKalCompositeNode*>(n);
  std::string kind = typeid(*n).name();
  if (dynamic_cast<const QorKalTypeUsageNode*>(n)) kind = "type";
  else if (dynamic_cast<const QorKalArrayTypeNode*>(n)) kind = "array-type";
  else if (auto* t = dynamic_cast<const QorKalSetTypeNode*>(n)) kind = "set-type/" + std::to_string(t->getModifier());
  else if (auto* t = dynamic_cast<const QorKalTypeNode*>(n)) return kalfront::typeName(t->getTypeCode());
  else if (auto* d = dynamic_cast<const QorKalDimensionNode*>(n))
    kind = std::string("dim") + (d->isQualifier() ? "/q" : "") + (d->isCompat() ? "/c" : "");
  else if (auto* q = dynamic_cast<const QorKalSequenceQualifierNode*>(n)) kind = q->isOrdered() ? "seq-ordered" : "seq";
  else if (dynamic_cast<const QorKalQualifierNode*>(n)) kind = "in";
  else if (dynamic_cast<const QorKalPatternNode*>(n)) kind = "pattern";
  else if (dynamic_cast<const QorKalConstraintNode*>(n)) kind = "ct";
  else if (dynamic_cast<const QorKalConstraintsNode*>(n)) kind = "constraints";
  else if (auto* o = dynamic_cast<const QorKalObjectiveNode*>(n)) kind = o->isMinimize() ? "minimize" : "maximize";
  else if (dynamic_cast<const QorKalAssertNode*>(n)) kind = "assert";
  else if (dynamic_cast<const QorKalPieceNode*>(n)) kind = "piece";
  else if (dynamic_cast<const QorKalStepNode*>(n)) kind = "step";
  else if (dynamic_cast<const QorKalOffsetNode*>(n)) kind = "offset";
  else if (dynamic_cast<const QorKalReferenceNode*>(n)) kind = "ref";
  else if (dynamic_cast<const QorKalIntervalPropsNode*>(n)) kind = "props";
  else if (dynamic_cast<const QorKalVariableDeclaratorNode*>(n)) kind = "decl";
  else if (auto* t = dynamic_cast<const QorKalTemplateNode*>(n))
    kind = std::string("template ") + (t->getName() ? t->getName()->getId() : "-");
  else if (auto* x = dynamic_cast<const QorKalExecuteNode*>(n))
    kind = std::string(x->isMain() ? "main" : "execute") + " <" + x->getScript() + ">";
  else if (dynamic_cast<const QorKalTupleDeclarationNode*>(n)) kind = "tuple";
  else if (auto* k = dynamic_cast<const QorKalTupleComponentNode*>(n)) kind = k->isKey() ? "key" : "field";
  else if (dynamic_cast<const QorKalParameterNode*>(n)) kind = "param";
  else if (dynamic_cast<const QorKalInitializedVarNode*>(n)) kind = "init";
  else if (dynamic_cast<const QorKalUninitializedVarNode*>(n)) kind = "var";
  else if (dynamic_cast<const QorKalDecisionVarNode*>(n)) kind = "dvar";
  else if (dynamic_cast<const QorKalDecisionExprNode*>(n)) kind = "dexpr";
  else if (dynamic_cast<const QorKalRootNode*>(n)) kind = "root";
  else if (dynamic_cast<const QorKalDynamicCompositeNode*>(n)) kind = "list";
  if (!c) return "(" + kind + ")";
  return "(" + kind + children(c) + ")";
}

std::string dump(const QorKalAst& ast) {
  std::string s;
  if (!ast.getRoot()) return "<no root>\n";
  auto* decls = ast.getRoot()->getDeclarations();
  for (long i = 0; i < decls->getSize(); ++i) {
    const QorKalNode* d = decls->getNodeInternal(i);
    const QorKalSrcLoc& l = d ? d->getLoc() : QorKalSrcLoc::UNKNOWN;
    s += std::to_string(l.firstLine) + "." + std::to_string(l.firstColumn) + "-" + std::to_string(l.lastLine) +
         "." + std::to_string(l.lastColumn) + " " + show(d) + "\n";
  }
  return s;
}

std::string tokens(const std::string& text, bool withLocations) {
  QorEnvI env;
  CollectingHandler handler(&env);
  QorKalAst ast(&env);
  QorKalAstBuilder builder(&env, ast);
  QorKalParser parser(builder, handler);
  std::istringstream in(text);
  QorKalInputSourceI source(&env, in, "t.mod");
  parser.getScanner().restart(&source);
  QorKalYYLTYPE loc{1, 1, 1, 1};
  std::string out;
  for (int guard = 0; guard < 10000; ++guard) {
    QorKalYYSTYPE value{};
    int code = parser.lex(&value, &loc);
    if (code <= 0) break;
    if (!out.empty()) out += " ";
    std::string name = QorKalParser::GetTokenName(code);
    if (code == IDENTIFIER || code == INTEGER_LITERAL || code == FLOAT_LITERAL || code == STRING_LITERAL ||
        code == EXECUTE_BLOCK || code == BOOLEAN_LITERAL)
      out += name.substr(2, name.size() > 4 ? 3 : 1) + ":" + value.text;
    else
      out += name;
    if (withLocations)
      out += "@" + std::to_string(loc.first_line) + "." + std::to_string(loc.first_column) + "-" +
             std::to_string(loc.last_line) + "." + std::to_string(loc.last_column);
  }
  for (const Report& r : handler.reports) out += (out.empty() ? "!" : " !") + r.key + "(" + r.text + ")";
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

}  // namespace kaltest

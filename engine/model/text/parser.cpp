#include "engine/model/text/parser.h"

#include "engine/model/transition_matrix.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"

namespace {

// Binding levels, loosest first; 0 for a token that is no binary operator.
int levelOf(int token) {
  switch (token) {
    case QacLaTokDotDot: return 1;
    case QacLaTokOr: return 2;
    case QacLaTokAnd: return 3;
    case QacLaTokEq:
    case QacLaTokNe:
    case QacLaTokImplies: return 4;
    case '<':
    case '>':
    case QacLaTokLe:
    case QacLaTokGe: return 5;
    case '+':
    case '-': return 6;
    case '*':
    case '/':
    case '%':
    case QacLaTokDiv: return 7;
    case '^': return 8;
    default: return 0;
  }
}

// What may stand after a complete expression: the parser checks it before
// running the expression's action, as an LALR parser would.
bool canFollowExpression(int t) { return t == ';' || t == ',' || t == ')' || t == ']' || levelOf(t) > 0; }

bool isSearchFlavor(QacLaFlavor f) { return f >= QacLaFlavor::IntValueEval && f <= QacLaFlavor::SearchPhase; }

}  // namespace

QacLaParser::QacLaParser(QacLaModelReader* reader, QacLaScanner* scanner) : _reader(reader), _scanner(scanner) {}

const QacLaParser::Token& QacLaParser::peek() {
  if (!_hasToken) {
    QacLaTokenValue v;
    _token.type = _scanner->lex(v, _token.where);
    _token.text = v.text ? v.text : "";
    _token.number = v.number;
    _token.yesno = v.yesno;
    _hasToken = true;
  }
  return _token;
}

QacLaParser::Token QacLaParser::take() {
  peek();
  _hasToken = false;
  return _token;
}

void QacLaParser::syntaxError(std::initializer_list<int> expected) {
  const Token& t = peek();
  std::vector<int> sorted(expected);
  std::sort(sorted.begin(), sorted.end(),
            [](int a, int b) { return QacLaTokenTableIndex(a) < QacLaTokenTableIndex(b); });
  std::string text = "syntax error, unexpected ";
  text += QacLaTokenDisplayName(t.type);
  if (!sorted.empty() && sorted.size() <= 4) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      text += i == 0 ? ", expecting " : " or ";
      text += QacLaTokenDisplayName(sorted[i]);
    }
  }
  _reader->reporter()->errorFromBison(t.location(), text.c_str());
  throw Recovery{};
}

QacLaParser::Token QacLaParser::expect(int type, std::initializer_list<int> expected) {
  if (!at(type)) syntaxError(expected);
  return take();
}

void QacLaParser::checkFollow() {
  if (!canFollowExpression(peek().type)) syntaxError({});
}

void QacLaParser::skipToSemicolon() {
  while (true) {
    int t = peek().type;
    if (t == QacLaTokEnd) throw Abandon{};
    take();
    if (t == ';') return;
  }
}

template <class F>
void QacLaParser::guarded(F&& statement) {
  try {
    statement();
  } catch (const Recovery&) {
    skipToSemicolon();
  }
}

template <class F>
void QacLaParser::sectionBody(F&& statement) {
  while (!at('}')) guarded(statement);
  take();
}

int QacLaParser::parse() {
  try {
    while (!at(QacLaTokEnd)) guarded([this] { statement(); });
  } catch (const Abandon&) {
    return 1;
  }
  return 0;
}

QacLaObject* QacLaParser::object(const QacLaParameter& p) {
  if (p.kind == QacLaParameter::Node || p.kind == QacLaParameter::Number) {
    QacLaObject* node = _reader->getAsNode(p);
    if (node) return node;
  }
  _reader->reporter()->errorInvalidExpression(p.location);
  recover();
}

void QacLaParser::statement() {
  const Token& first = peek();
  if (first.type == QacLaTokLet || first.type == QacLaTokSet) {
    backCompatibilityStatement();
    return;
  }
  QacLaParameter p;
  if (first.type == QacLaTokIdentifier) {
    Token name = take();
    int next = peek().type;
    if (next == '=' || next == ':') {
      declaration(name, next, false);
      return;
    }
    if (next == '{') {
      take();
      section(name);
      return;
    }
    p = binaryRest(identifierPrimary(name), 1);
  } else {
    p = expression(1);
  }
  QacLaObject* node = object(p);
  expect(';', {});
  if (isSearchFlavor(node->getFlavor())) {
    _reader->reporter()->errorMustBeInSearchSection(p.location);
    return;
  }
  _reader->addConstraint(p.location, node, !_reader->isCompatibilityWindow());
}

void QacLaParser::declaration(const Token& name, int separator, bool inSearch) {
  take();
  QacLaParameter p = expression(1);
  QacLaObject* node = object(p);
  expect(';', {});
  QacLaLocation nameLocation = name.location();
  if (inSearch) {
    if (separator == '=') {
      _reader->setName(nameLocation, node, name.text.c_str());
    } else if (node->isType(QacLaType::SearchPhase)) {
      _reader->setName(nameLocation, node, name.text.c_str());
      _reader->addSearchPhase(node);
    } else {
      _reader->reporter()->errorNotPhaseInSearchSection(p.location);
    }
    return;
  }
  if (isSearchFlavor(node->getFlavor())) {
    _reader->reporter()->errorMustBeInSearchSection(p.location);
    return;
  }
  _reader->setName(nameLocation, node, name.text.c_str());
  if (separator == ':') {
    _reader->addConstraint(p.location, node, true);
  } else if (_reader->isCompatibilityWindow()) {
    _reader->addConstraint(p.location, node, false);
  }
}

void QacLaParser::backCompatibilityStatement() {
  Token keyword = take();
  if (keyword.type == QacLaTokLet) {
    Token name = expect(QacLaTokIdentifier, {QacLaTokIdentifier});
    expect('=', {'='});
    QacLaParameter p = expression(1);
    QacLaObject* node = object(p);
    expect(';', {});
    _reader->setName(keyword.location(), node, name.text.c_str());
    return;
  }
  int what = peek().type;
  if (what != QacLaTokObjectIDs && what != QacLaTokZTRVersion && what != QacLaTokArchBits)
    syntaxError({QacLaTokObjectIDs, QacLaTokArchBits, QacLaTokZTRVersion});
  Token item = take();
  expect('=', {'='});
  if (what == QacLaTokArchBits) {
    QacLaLocation where;
    double v = constant(&where);
    expect(';', {';'});
    if (QacIsExactInteger(v)) {
      _reader->checkArchBits(keyword.location(), long(v));
    } else {
      _reader->reporter()->errorIntegerExpected(keyword.location());
    }
    return;
  }
  expect('[', {'['});
  std::vector<long> list = uintList(']');
  expect(']', {']'});
  expect(';', {';'});
  if (what == QacLaTokObjectIDs) _reader->setObjectIDs(item.location(), list);
}

void QacLaParser::section(const Token& name) {
  const std::string& n = name.text;
  long version = _reader->getCompatibilityVersion();
  QacLaLocation opener = name.location();
  if (n == "search" || (n == "phases" && version >= 12500 && version <= 12619)) {
    searchSection(opener);
  } else if (n == "parameters") {
    parametersSection();
  } else if (n == "internals") {
    internalsSection();
  } else if (n == "startingPoint") {
    startingPointSection(opener);
  } else if (n == "KPIs") {
    kpisSection();
  } else {
    _reader->reporter()->errorNoSuchSection(opener, n.c_str());
    recover();
  }
}

double QacLaParser::constant(QacLaLocation* where) {
  bool negative = false;
  if (at('-')) {
    Token minus = take();
    if (where) *where = minus.location();
    negative = true;
    Token c = expect(QacLaTokConstant, {QacLaTokConstant});
    return -c.number;
  }
  if (!at(QacLaTokConstant)) syntaxError({QacLaTokConstant, '-'});
  Token c = take();
  if (where) *where = c.location();
  return negative ? -c.number : c.number;
}

long QacLaParser::integralConstant() {
  QacLaLocation where;
  double v = constant(&where);
  if (!QacIsExactInteger(v)) {
    _reader->reporter()->errorIntegerExpected(where);
    recover();
  }
  return long(v);
}

std::vector<long> QacLaParser::uintList(int closer) {
  std::vector<long> list;
  if (at(closer)) return list;
  while (true) {
    long lo = integralConstant();
    if (at(QacLaTokDotDot)) {
      take();
      long hi = integralConstant();
      for (long v = lo; v <= hi; ++v) {
        list.push_back(v);
        if (v == hi) break;
      }
    } else {
      list.push_back(lo);
    }
    if (!at(',')) {
      if (!at(closer)) syntaxError({QacLaTokDotDot, ',', closer});
      return list;
    }
    take();
  }
}

void QacLaParser::parametersSection() {
  sectionBody([this] {
    if (!at(QacLaTokIdentifier)) syntaxError({QacLaTokIdentifier, '}'});
    Token name = take();
    expect('=', {'='});
    if (at(QacLaTokIdentifier)) {
      Token value = take();
      expect(';', {';'});
      _reader->setZTRParameter(name.location(), name.text.c_str(), value.location(), value.text.c_str());
      return;
    }
    if (!at(QacLaTokConstant) && !at('-')) syntaxError({QacLaTokIdentifier, QacLaTokConstant, '-'});
    double v = constant();
    expect(';', {';'});
    _reader->setZTRParameter(name.location(), name.text.c_str(), v);
  });
}

void QacLaParser::internalsSection() {
  QacLaScanSwitches& switches = _reader->getSwitches();
  switches.inInternals = true;
  try {
    while (true) {
      if (at('}')) {
        take();
        switches.inInternals = false;
        return;
      }
      int t = peek().type;
      if (t == QacLaTokIds) {
        Token ids = take();
        expect('(', {'('});
        std::vector<long> list = uintList(')');
        expect(')', {')'});
        expect(';', {';'});
        _reader->setObjectIDs(ids.location(), list);
      } else if (t == QacLaTokVersion) {
        Token version = take();
        switches.versionNumbers = true;
        expect('(', {'('});
        if (at(QacLaTokVersionNumber)) {
          Token v = take();
          switches.versionNumbers = false;
          expect(')', {')'});
          expect(';', {';'});
          _reader->checkVersion(version.location(), v.text.c_str());
        } else {
          if (!at(QacLaTokConstant) && !at('-')) syntaxError({QacLaTokConstant, QacLaTokVersionNumber, '-'});
          double v = constant();
          switches.versionNumbers = false;
          expect(')', {')'});
          expect(';', {';'});
          _reader->checkVersion(version.location(), v);
        }
      } else if (t == QacLaTokArchitecture) {
        take();
        expect('(', {'('});
        expect(QacLaTokIdentifier, {QacLaTokIdentifier});
        expect(',', {','});
        QacLaLocation where;
        double v = constant(&where);
        expect(')', {')'});
        expect(';', {';'});
        if (QacIsExactInteger(v)) {
          _reader->checkArchBits(where, long(v));
        } else {
          _reader->reporter()->errorIntegerExpected(where);
        }
      } else {
        syntaxError({QacLaTokIds, QacLaTokArchitecture, QacLaTokVersion, '}'});
      }
    }
  } catch (const Recovery&) {
    // The section has no recovery point of its own: the statement list
    // around it takes the error.
    switches.versionNumbers = false;
    throw;
  }
}

void QacLaParser::searchSection(const QacLaLocation& opener) {
  if (!_reader->startSearchSection(opener)) recover();
  sectionBody([this] {
    QacLaParameter p;
    if (at(QacLaTokIdentifier)) {
      Token name = take();
      int next = peek().type;
      if (next == '=' || next == ':') {
        declaration(name, next, true);
        return;
      }
      p = binaryRest(identifierPrimary(name), 1);
    } else {
      if (at(QacLaTokEnd)) syntaxError({});
      p = expression(1);
    }
    QacLaObject* node = object(p);
    expect(';', {});
    if (node->isType(QacLaType::SearchPhase)) {
      _reader->addSearchPhase(node);
    } else {
      _reader->reporter()->errorNotPhaseInSearchSection(p.location);
    }
  });
}

void QacLaParser::startingPointSection(const QacLaLocation& opener) {
  if (!_reader->startStartingPointSection(opener)) recover();
  sectionBody([this] { solutionValue(); });
}

void QacLaParser::solutionValue() {
  if (!at(QacLaTokIdentifier)) syntaxError({QacLaTokIdentifier, '}'});
  Token name = take();
  if (at('{')) {
    take();
    if (name.text != "expressions") {
      _reader->reporter()->errorOnlyExpressionSectionAllowed(name.location(), name.text.c_str());
      recover();
    }
    _scanner->skipExpressionsSubsection();
    return;
  }
  expect('=', {'=', '{'});
  const QacLaLocation valueLocation = peek().location();
  QacLaModelReader::SolutionForm form = QacLaModelReader::ParenthesisedForm;
  std::string function;
  std::unique_ptr<QacLaParamList> list;
  if (at('(')) {
    take();
    list = paramList(')', true);
    expect(')', {')'});
  } else if (at('[')) {
    take();
    list = paramList(']', true);
    expect(']', {']'});
    form = QacLaModelReader::BracketedForm;
  } else if (at(QacLaTokIdentifier)) {
    function = take().text;
    expect('(', {'('});
    list = paramList(')', true);
    expect(')', {')'});
    form = QacLaModelReader::FunctionForm;
  } else if (at(QacLaTokAbsent)) {
    const Token absent = take();
    list = std::make_unique<QacLaParamList>();
    list->append(QacLaParameter::keyword("absent", absent.location()));
  } else {
    if (!at(QacLaTokConstant) && !at('-')) syntaxError({});
    list = std::make_unique<QacLaParamList>();
    list->append(constExpression());
  }
  expect(';', {';'});
  _reader->setSolutionValue(name.location(), name.text.c_str(), valueLocation, form, function.c_str(), *list);
}

void QacLaParser::kpisSection() {
  sectionBody([this] {
    if (!at(QacLaTokIdentifier)) syntaxError({QacLaTokIdentifier, '}'});
    Token name = take();
    if (at(';')) {
      take();
      _reader->addKPI(name.location(), name.text.c_str());
      return;
    }
    expect('=', {';', '='});
    QacLaParameter p = expression(1);
    QacLaObject* node = object(p);
    expect(';', {});
    _reader->addKPI(name.location(), node, name.text.c_str());
  });
}

const QacLaOperation* QacLaParser::operatorFor(int token) const {
  const QacLaCatalog* c = _reader->model()->getCatalog();
  switch (token) {
    case '!': return &c->notOp;
    case '^': return &c->powerOp;
    case '*': return &c->timesOp;
    case '/': return &c->floatDivOp;
    case QacLaTokDiv: return &c->intDivOp;
    case '%': return &c->modOp;
    case '+': return &c->plusOp;
    case '-': return &c->minusOp;
    case '<': return &c->lessOp;
    case QacLaTokLe: return &c->lessOrEqualOp;
    case '>': return &c->greaterOp;
    case QacLaTokGe: return &c->greaterOrEqualOp;
    case QacLaTokEq: return &c->equalOp;
    case QacLaTokNe: return &c->diffOp;
    case QacLaTokImplies: return &c->ifThenOp;
    case QacLaTokAnd: return &c->andOp;
    case QacLaTokOr: return &c->orOp;
    default: return nullptr;
  }
}

QacLaParameter QacLaParser::expression(int minLevel) { return binaryRest(unary(), minLevel); }

QacLaParameter QacLaParser::binaryRest(QacLaParameter left, int minLevel) {
  while (true) {
    int op = peek().type;
    int level = levelOf(op);
    if (level == 0 || level < minLevel) return left;
    Token opToken = take();
    QacLaParameter right = binaryRest(unary(), level + 1);
    QacLaParameter result;
    bool ok;
    if (op == QacLaTokDotDot) {
      ok = _reader->createRange(left.location, left, right, result);
    } else {
      ok = _reader->parseOperator(opToken.location(), operatorFor(op), left, &right, result);
    }
    if (!ok) recover();
    left = result;
  }
}

QacLaParameter QacLaParser::unary() {
  // Every nesting passes here; a text nested deeper than any model needs
  // is refused before it exhausts the stack.
  struct Depth {
    long& depth;
    explicit Depth(long& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(_depth);
  if (_depth > kMaxDepth) {
    const Token& t = peek();
    _reader->reporter()->errorParserOutOfMemory(t.location(), t.where.fileName ? t.where.fileName : "stream");
    throw Abandon{};
  }
  if (at('-') || at('!')) {
    Token op = take();
    QacLaParameter operand = unary();
    if (op.type == '-' && operand.kind == QacLaParameter::Number && !operand.isNamed()) {
      operand.first = QacLaParameter::bitsOf(-operand.getNumber());
      operand.location = op.location();
      return operand;
    }
    QacLaParameter result;
    if (!_reader->parseOperator(op.location(), operatorFor(op.type), operand, nullptr, result)) recover();
    return result;
  }
  return primary();
}

QacLaParameter QacLaParser::primary() {
  int t = peek().type;
  if (t == QacLaTokConstant) {
    Token c = take();
    return QacLaParameter::number(c.number, c.location());
  }
  if (t == QacLaTokIdentifier) return identifierPrimary(take());
  if (t == '(') {
    Token open = take();
    QacLaParameter a = expression(1);
    if (at(')')) {
      take();
      return a;
    }
    if (!at(',')) syntaxError({});
    take();
    QacLaParameter b = expression(1);
    QacLaParameter result;
    if (at(')')) {
      take();
      checkFollow();
      if (!_reader->createPair(open.location(), a, b, result)) recover();
      return result;
    }
    expect(',', {});
    QacLaParameter c = expression(1);
    expect(')', {});
    checkFollow();
    if (!_reader->createTriplet(open.location(), a, b, c, result)) recover();
    return result;
  }
  if (t == '[') {
    Token open = take();
    std::unique_ptr<QacLaParamList> list = paramList(']', false);
    expect(']', {});
    checkFollow();
    QacLaParameter result;
    if (!_reader->createArray(open.location(), list.release(), result)) recover();
    return result;
  }
  if (t == QacLaTokTransitionMatrix) return transitionMatrix();
  syntaxError({});
}

namespace {

bool isMatrixModifier(int t) { return t >= QacLaTokMatrixSize && t <= QacLaTokMapping; }

}  // namespace

// "transitionMatrix" "(" then either modifiers or a plain list of values.
QacLaParameter QacLaParser::transitionMatrix() {
  Token keyword = take();
  expect('(', {'('});
  _reader->startTMatrix();
  QacLaObject* matrix = nullptr;
  try {
    if (isMatrixModifier(peek().type)) {
      for (;;) {
        matrixModifier();
        if (!at(',')) break;
        take();
      }
    } else {
      std::unique_ptr<QacLaParamList> list = paramList(')', false);
      if (!_reader->readSimpleTMatrix(list.release())) recover();
    }
    Token close = expect(')', {')', ','});
    matrix = _reader->finishTMatrix(close.location());
    if (!matrix) recover();
    // Built before its call was complete: it takes the call's place now.
    _reader->model()->setLocation(matrix->getId(), keyword.location());
  } catch (...) {
    _reader->destroyTMatrix();
    throw;
  }
  checkFollow();
  return QacLaParameter::node(matrix, keyword.location());
}

void QacLaParser::matrixModifier() {
  if (!isMatrixModifier(peek().type))
    syntaxError({QacLaTokMatrixSize, QacLaTokCompacted, QacLaTokSemiConvex, QacLaTokLMinForTI,
                 QacLaTokLMinForTIUsingWildcard, QacLaTokWildcardIndex, QacLaTokMatrix, QacLaTokMapping});
  Token modifier = take();
  expect('=', {'='});
  QacLaLocation where;
  bool ok = true;
  switch (modifier.type) {
    case QacLaTokCompacted:
    case QacLaTokSemiConvex: {
      Token yesNo = expect(QacLaTokYesNo, {QacLaTokYesNo});
      ok = modifier.type == QacLaTokCompacted ? _reader->setTMatrixCompacted(yesNo.location(), yesNo.yesno)
                                              : _reader->setTMatrixSemiConvexity(yesNo.location(), yesNo.yesno);
      break;
    }
    case QacLaTokMatrix: {
      Token open = expect('[', {'['});
      if (!_reader->startTMatrixValues(open.location())) recover();
      while (!at(']')) {
        const double v = constant(&where);
        if (!_reader->setNextTMatrixValue(where, v)) recover();
        if (!at(',')) break;
        take();
      }
      Token close = expect(']', {']', ','});
      ok = _reader->endTMatrixValues(close.location());
      break;
    }
    case QacLaTokMapping: {
      Token open = expect('[', {'['});
      if (!_reader->startTMatrixMapping(open.location())) recover();
      while (!at(']')) {
        expect('(', {'('});
        QacLaLocation typeAt, indexAt;
        const double type = constant(&typeAt);
        expect(',', {','});
        const double index = constant(&indexAt);
        expect(')', {')'});
        if (!_reader->setTMatrixMapping(typeAt, type, indexAt, index)) recover();
        if (!at(',')) break;
        take();
      }
      expect(']', {']', ','});
      break;
    }
    default: {
      const double c = constant(&where);
      switch (modifier.type) {
        case QacLaTokMatrixSize: ok = _reader->setTMatrixSize(where, c); break;
        case QacLaTokLMinForTI: ok = _reader->setTMatrixLMinTI(where, c); break;
        case QacLaTokLMinForTIUsingWildcard: ok = _reader->setTMatrixLMinTIWildcard(where, c); break;
        default: ok = _reader->setTMatrixWildcardIndex(where, c); break;
      }
    }
  }
  if (!ok) recover();
}

QacLaParameter QacLaParser::identifierPrimary(const Token& name) {
  QacLaLocation where = name.location();
  QacLaParameter result;
  if (at('(') || at('[')) {
    int closer = take().type == '(' ? ')' : ']';
    std::unique_ptr<QacLaParamList> list = paramList(closer, false);
    expect(closer, {});
    checkFollow();
    bool ok = closer == ')' ? _reader->parseFunction(where, name.text.c_str(), list.release(), result)
                            : _reader->parseTypedArray(where, name.text.c_str(), list.release(), result);
    if (!ok) recover();
    return result;
  }
  checkFollow();
  if (!_reader->parseIdentifier(where, name.text.c_str(), result)) recover();
  return result;
}

QacLaParameter QacLaParser::parameter() {
  int t = peek().type;
  if (t == QacLaTokPresent || t == QacLaTokAbsent || t == QacLaTokOptional) {
    Token k = take();
    return QacLaParameter::keyword(t == QacLaTokPresent  ? "present"
                                   : t == QacLaTokAbsent ? "absent"
                                                         : "optional",
                                   k.location());
  }
  if (t == QacLaTokIdentifier) {
    Token name = take();
    if (at('=')) {
      take();
      const char* attribute = _reader->getAttribute(name.location(), name.text.c_str());
      if (!attribute) recover();
      QacLaParameter p = expression(1);
      p.setAttribute(name.location(), attribute);
      return p;
    }
    return binaryRest(identifierPrimary(name), 1);
  }
  return expression(1);
}

QacLaParameter QacLaParser::constExpression() {
  QacLaLocation where;
  double lo = constant(&where);
  if (!at(QacLaTokDotDot)) return QacLaParameter::number(lo, where);
  take();
  QacLaLocation hiWhere;
  double hi = constant(&hiWhere);
  QacLaParameter result;
  if (!_reader->createRange(where, QacLaParameter::number(lo, where), QacLaParameter::number(hi, hiWhere), result))
    recover();
  return result;
}

QacLaParameter QacLaParser::constParameter() {
  int t = peek().type;
  if (t == QacLaTokPresent || t == QacLaTokAbsent || t == QacLaTokOptional) return parameter();
  if (t == QacLaTokIdentifier) {
    Token name = take();
    if (at('=')) {
      take();
      const char* attribute = _reader->getAttribute(name.location(), name.text.c_str());
      if (!attribute) recover();
      QacLaParameter p = constExpression();
      p.setAttribute(name.location(), attribute);
      return p;
    }
    QacLaParameter p;
    if (!_reader->parseIdentifier(name.location(), name.text.c_str(), p)) recover();
    return p;
  }
  if (t == '(') {
    Token open = take();
    QacLaLocation second;
    double a = constant();
    expect(',', {','});
    double b = constant(&second);
    expect(')', {')'});
    return QacLaParameter::pair(a, b, open.location(), second);
  }
  return constExpression();
}

std::unique_ptr<QacLaParamList> QacLaParser::paramList(int closer, bool constants) {
  auto list = std::make_unique<QacLaParamList>();
  if (at(closer)) return list;
  while (true) {
    list->append(constants ? constParameter() : parameter());
    if (!at(',')) return list;
    Token comma = take();
    if (at(closer)) {
      list->trailingComma = comma.location();
      return list;
    }
  }
}

// The grammar of the engine model text format: a recursive-descent parser
// over the scanner, with operator precedence climbing and recovery at ";".
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/catalog/parsed_args.h"
#include "engine/model/text/scanner.h"

class QacLaModelReader;
struct QacLaOperation;

class QacLaParser {
 public:
  QacLaParser(QacLaModelReader* reader, QacLaScanner* scanner);
  // 0 when the text was read to its end, 1 when the parse was abandoned.
  int parse();

 private:
  struct Token {
    int type = 0;
    std::string text;
    double number = 0;
    long yesno = 0;
    QacLaBisonLocation where;
    QacLaLocation location() const { return where.toLocation(); }
  };
  // Thrown to leave a statement: skip to its ";".
  struct Recovery {};
  // Thrown when the input ends during recovery.
  struct Abandon {};

  const Token& peek();
  Token take();
  bool at(int type) { return peek().type == type; }
  Token expect(int type, std::initializer_list<int> expected);
  [[noreturn]] void syntaxError(std::initializer_list<int> expected);
  [[noreturn]] void recover() { throw Recovery{}; }
  void skipToSemicolon();
  void checkFollow();

  // Runs one statement; a failed one is skipped up to its ";".
  template <class F>
  void guarded(F&& statement);
  // The statements of a section up to its closing brace.
  template <class F>
  void sectionBody(F&& statement);

  void statement();
  void declaration(const Token& name, int separator, bool inSearch);
  void backCompatibilityStatement();
  void section(const Token& name);
  void parametersSection();
  void internalsSection();
  void searchSection(const QacLaLocation& opener);
  void startingPointSection(const QacLaLocation& opener);
  void solutionValue();
  void kpisSection();
  std::vector<long> uintList(int closer);
  double constant(QacLaLocation* where = nullptr);
  long integralConstant();

  QacLaObject* object(const QacLaParameter& p);
  QacLaParameter expression(int minLevel);
  QacLaParameter binaryRest(QacLaParameter left, int minLevel);
  QacLaParameter unary();
  QacLaParameter primary();
  QacLaParameter identifierPrimary(const Token& name);
  QacLaParameter transitionMatrix();
  void matrixModifier();
  QacLaParameter parameter();
  QacLaParameter constParameter();
  QacLaParameter constExpression();
  std::unique_ptr<QacLaParamList> paramList(int closer, bool constants);
  const QacLaOperation* operatorFor(int token) const;

  QacLaModelReader* _reader;
  QacLaScanner* _scanner;
  Token _token;
  bool _hasToken = false;
  long _depth = 0;
  static constexpr long kMaxDepth = 1000;
};

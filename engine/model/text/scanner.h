// Tokens of the engine model text format: a hand-written scanner over a stack
// of inputs (the main text and the files it includes), with the directives,
// comments, quoted names and the keywords that only some states know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/location.h"

class QacLaErrorReporter;
class QacLaModel;

// Token numbers: single characters are their own codes, named tokens follow
// the parser's token table from 258 on.
enum QacLaToken : int {
  QacLaTokEnd = 0,
  QacLaTokIdentifier = 258,
  QacLaTokConstant,
  QacLaTokYesNo,
  QacLaTokVersionNumber,
  QacLaTokSearchOpen,
  QacLaTokParametersOpen,
  QacLaTokInternalsOpen,
  QacLaTokStartingPointOpen,
  QacLaTokKPIsOpen,
  QacLaTokMalformed,
  QacLaTokDiv,
  QacLaTokNe,
  QacLaTokAnd,
  QacLaTokOr,
  QacLaTokDotDot,
  QacLaTokEq,
  QacLaTokLe,
  QacLaTokGe,
  QacLaTokImplies,
  QacLaTokIds,
  QacLaTokArchitecture,
  QacLaTokVersion,
  QacLaTokPresent,
  QacLaTokAbsent,
  QacLaTokOptional,
  QacLaTokLet,
  QacLaTokSet,
  QacLaTokObjectIDs,
  QacLaTokArchBits,
  QacLaTokZTRVersion,
  QacLaTokUnaryMinus,
  QacLaTokTransitionMatrix,
  QacLaTokMatrixSize,
  QacLaTokCompacted,
  QacLaTokSemiConvex,
  QacLaTokLMinForTI,
  QacLaTokLMinForTIUsingWildcard,
  QacLaTokWildcardIndex,
  QacLaTokMatrix,
  QacLaTokMapping
};

// The display text of a token in syntax-error messages.
const char* QacLaTokenDisplayName(int token);
// Position of a token in the parser's token table (the order in which
// expected tokens are listed).
int QacLaTokenTableIndex(int token);

// Where the current token stands: first and last character, the input's
// file and the last "#line" directive.
struct QacLaBisonLocation {
  long firstLine = 1;
  long firstColumn = 0;
  long lastLine = 1;
  long lastColumn = 0;
  const char* fileName = nullptr;
  const char* lineDirectiveFile = nullptr;
  long lineDirectiveLine = -1;
  QacLaLocation toLocation() const {
    return QacLaLocation(fileName, firstLine, firstColumn, lineDirectiveFile, lineDirectiveLine);
  }
};

struct QacLaTokenValue {
  const char* text = nullptr;  // identifier or version number; valid until the next token
  double number = 0;
  long yesno = 0;
};

// The reader's switches that change what the scanner returns.
struct QacLaScanSwitches {
  long compatibilityVersion = 22120;
  bool inInternals = false;
  bool versionNumbers = false;
  bool inTransitionMatrix = false;
  bool honourLineDirectives = false;
  bool forbidIncludes = false;
  bool compatibilityKeywords() const { return compatibilityVersion >= 12500 && compatibilityVersion <= 12609; }
};

class QacLaScanner {
 public:
  QacLaScanner(QacLaErrorReporter* reporter, QacLaModel* model, QacLaScanSwitches* switches);
  // The main input: a text with an optional name (files it includes are then
  // looked for relative to the name's directory).
  void pushText(std::string text, const char* name);
  // The main input read from a file; false (with error 11 or 238) when it
  // cannot be read.
  bool pushFile(const char* name, const QacLaLocation& at, bool forced);
  int lex(QacLaTokenValue& value, QacLaBisonLocation& location);
  // Skips an "expressions" subsection up to its closing brace.
  void skipExpressionsSubsection();
  bool hasEnded() const { return _ended; }

 private:
  struct Input {
    std::string data;
    std::size_t pos = 0;
    std::size_t lineStart = 0;
    long line = 1;
    const char* name = nullptr;
    const char* lineDirectiveFile = nullptr;
    long lineDirectiveLine = -1;
  };
  Input& in() { return _inputs.back(); }
  int peekChar(std::size_t ahead = 0);
  void newLine(std::size_t breakLength);
  // Skips a line break at the current position, if any; true when skipped.
  bool skipLineBreak();
  void skipToLineEnd();
  // After "/*": false at the end of input (error 1 reported).
  bool skipBlockComment();
  QacLaLocation here();
  QacLaLocation at(std::size_t pos);
  void setLocation(QacLaBisonLocation& location, std::size_t start, std::size_t end);
  int scanNumber(QacLaTokenValue& value);
  int scanWord(QacLaTokenValue& value, std::size_t start, std::size_t end);
  // A quoted name: true with the name, false when dropped (error 3).
  bool scanQuoted(bool& atEnd);
  // The directive at the current "#"; false when the token stream ends.
  bool directive();
  bool includeDirective();
  bool lineDirective();
  bool afterDirective();
  int endOfStream();

  QacLaErrorReporter* _reporter;
  QacLaModel* _model;
  QacLaScanSwitches* _switches;
  std::vector<Input> _inputs;
  std::string _text;
  bool _ended = false;
};

// True when the name ends with ".ztr" and is longer than that ending.
bool QacLaHasZtrExtension(const char* name);

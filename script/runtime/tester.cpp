// The self-test facility.
#include "script/runtime/tester.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijCompilationTestError::~QijCompilationTestError() { delete _errors; }
QijRuntimeTestError::~QijRuntimeTestError() {
  if (_error) _error->cleanUp();
}

QijTester::~QijTester() { delete _failure; }

void QijTester::setFailure(QijTestError* f) {
  if (_failure == f) return;
  delete _failure;
  _failure = f;
}

namespace {

enum CheckKind { CHECK_NONE, CHECK_VOID, CHECK_RETURN, CHECK_FINALLY, CHECK_THROW };

bool isIdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '$'; }

CheckKind keywordAt(const std::string& line, size_t at) {
  static const struct {
    const char* word;
    CheckKind kind;
  } words[] = {{"void", CHECK_VOID}, {"return", CHECK_RETURN}, {"finally", CHECK_FINALLY},
               {"throw", CHECK_THROW}};
  for (auto& w : words) {
    size_t n = std::strlen(w.word);
    if (line.compare(at, n, w.word) == 0 && (at + n >= line.size() || !isIdentChar(line[at + n])))
      return w.kind;
  }
  return CHECK_NONE;
}

// Depth of brackets after a text, ignoring strings and comments roughly.
int bracketDepth(const std::string& t) {
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < t.size(); i++) {
    char c = t[i];
    if (quote) {
      if (c == '\\')
        i++;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') i++;
    } else if (c == '(' || c == '{' || c == '[') depth++;
    else if (c == ')' || c == '}' || c == ']') depth--;
  }
  return depth;
}

// One compiled piece of the test, run over the test's variable set.
struct Piece {
  QijCommandThunk* thunk = nullptr;
  QijErrorList* errors = nullptr;
  ~Piece() {
    delete thunk;
    delete errors;
  }
};

void compilePiece(QijVirtualMachine* vm, const std::string& text, int line,
                  const QijHExtensibleVarSetPtr& varSet, Piece& out) {
  out.errors = new QijErrorList;
  QijPositionRecord record(0, line, 0);
  QijStrInputStream stream(text.c_str(), &record);
  QijHSourceDescPtr src(new QijHGenericSource(vm));
  QijCompilerInput input(&stream, src);
  QijCommandCompContext context(vm, &input, out.errors, QIJ_INVOKER_SCRIPT, vm->getGlobalEnvironment(),
                                varSet);
  QijTokenizer tokenizer(vm, &stream);
  QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
  int empty = 0, interrupted = 0, complete = 0;
  out.thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
}

QijErrorList* singleError(QijVirtualMachine* vm, int id) {
  QijErrorList* l = new QijErrorList;
  l->add(new QijCompilerError(vm, QIJ_SEVERITY_ERROR, new QijMessage(vm->getMessageDb(), id), 0, 0));
  return l;
}

// The pending runtime error of a failed run, taken over; null for an
// interruption.
QijRuntimeError* takeError(QijVirtualMachine* vm) {
  QijException* e = vm->getException();
  if (!e || e->isInterruptException()) return nullptr;
  if (!e->isRuntimeError()) {
    QijConfig::AssertFailed("excep->isRuntimeError()", "src/tester", 120);
    return nullptr;
  }
  vm->setException(nullptr);
  return static_cast<QijRuntimeError*>(e);
}

}  // namespace

QijTestError* QijTester::test(const char* text, int firstLine) {
  std::vector<std::string> lines;
  {
    std::string cur;
    for (const char* p = text; *p; p++) {
      if (*p == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(*p);
      }
    }
    lines.push_back(cur);
  }
  if (lines[0].empty() || std::isspace((unsigned char)lines[0][0]))
    return new QijCompilationTestError(firstLine, singleError(_vm, TEST_STMT_NOT_BOL));

  // The check clause: the first later line that opens with a check keyword
  // once the statement's brackets are closed.
  size_t k = 0;
  CheckKind kind = CHECK_NONE;
  size_t keywordAtColumn = 0;
  std::string stmt = lines[0];
  for (size_t i = 1; i < lines.size(); i++) {
    const std::string& l = lines[i];
    size_t first = l.find_first_not_of(" \t");
    if (first != std::string::npos && bracketDepth(stmt) <= 0) {
      CheckKind c = keywordAt(l, first);
      if (c != CHECK_NONE) {
        k = i;
        kind = c;
        keywordAtColumn = first;
        break;
      }
    }
    stmt += "\n" + l;
  }
  if (kind == CHECK_NONE)
    return new QijCompilationTestError(firstLine, singleError(_vm, TEST_MISSING_CHECK_CLAUSE));
  if (keywordAtColumn != 0)
    return new QijCompilationTestError(firstLine, singleError(_vm, TEST_CHECK_NOT_BOL));

  std::string check;
  for (size_t i = k; i < lines.size(); i++) check += (i > k ? "\n" : "") + lines[i];
  static const char* const words[] = {"", "void", "return", "finally", "throw"};
  std::string rest = check.substr(std::strlen(words[kind]));
  int checkLine = firstLine + (int)k;

  // A throw check names what it expects.
  std::string expectedName;
  bool anyError = false;
  if (kind == CHECK_THROW) {
    size_t p = rest.find_first_not_of(" \t\n");
    if (p != std::string::npos && rest[p] == '*') {
      anyError = true;
    } else if (p != std::string::npos && (std::isalpha((unsigned char)rest[p]) || rest[p] == '_')) {
      size_t e = p;
      while (e < rest.size() && isIdentChar(rest[e])) e++;
      expectedName = rest.substr(p, e - p);
    } else {
      return new QijCompilationTestError(firstLine, singleError(_vm, TEST_MISSING_MSG_IDENT));
    }
  }

  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(_vm));
  Piece tested;
  compilePiece(_vm, stmt, firstLine, varSet, tested);
  _vm->getTempHeap()->reset();
  if (!tested.thunk) {
    if (kind == CHECK_THROW &&
        (anyError || tested.errors->containsMessage(expectedName.c_str(), (int)expectedName.size())))
      return nullptr;
    QijErrorList* e = tested.errors;
    tested.errors = nullptr;
    return new QijCompilationTestError(firstLine, e);
  }
  Piece checked;
  if (kind == CHECK_RETURN || kind == CHECK_FINALLY) {
    compilePiece(_vm, rest, checkLine, varSet, checked);
    _vm->getTempHeap()->reset();
    if (!checked.thunk) {
      QijErrorList* e = checked.errors;
      checked.errors = nullptr;
      return new QijCompilationTestError(firstLine, e);
    }
  }

  setFailure(nullptr);
  QijWithTrapErrors noTrap(_vm, 0);
  QijHValuePtr value;
  QijStatus s = tested.thunk->run(_vm, value);
  switch (kind) {
    case CHECK_VOID:
      if (s != QIJ_STAT_OK) {
        QijRuntimeError* e = takeError(_vm);
        if (e) setFailure(new QijRuntimeTestError(firstLine, e));
      }
      break;
    case CHECK_THROW:
      if (s == QIJ_STAT_OK) {
        setFailure(new QijThrowTestError(firstLine));
      } else {
        QijRuntimeError* e = takeError(_vm);
        if (e) {
          QijMessage* m = e->getMessage();
          if (!anyError && !(m && m->getDesc() && m->getDesc()->isNamed(QijString(expectedName.c_str()))))
            setFailure(new QijRuntimeTestError(firstLine, e));
          else
            e->cleanUp();
        }
      }
      break;
    default: {
      if (s != QIJ_STAT_OK) {
        QijRuntimeError* e = takeError(_vm);
        if (e) setFailure(new QijRuntimeTestError(firstLine, e));
        break;
      }
      if (!value) value = _vm->_undefined;
      // The check sees the tested value as its this value.
      if (varSet->getSlotCount() > 0) varSet->getSlots()[0] = value;
      QijHValuePtr expected;
      QijStatus cs = checked.thunk->run(_vm, expected);
      if (cs != QIJ_STAT_OK) {
        QijRuntimeError* e = takeError(_vm);
        if (e) setFailure(new QijRuntimeTestError(checkLine, e));
        break;
      }
      if (!expected) expected = _vm->_undefined;
      if (kind == CHECK_RETURN) {
        if (!value->equals(expected)) setFailure(new QijReturnTestError(firstLine, expected, value));
      } else if (!expected->isTrue()) {
        setFailure(new QijFinallyTestError(firstLine));
      }
    }
  }
  return takeFailure();
}

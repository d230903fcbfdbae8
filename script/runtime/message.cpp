// Messages and the system message table.
#include "script/runtime/message.h"

#include <ostream>

#include "script/runtime/config.h"

QijMessageDesc::QijMessageDesc(int id, const QijString& name, const QijString& format)
    : _id(id), _name(name), _format(format), _arity(format.getFormatArity()) {}

void QijMessageDesc::setFormat(const QijString& format) {
  if (format.getFormatArity() != getArity()) {
    QijConfig::AssertFailed("format->getFormatArity() == getArity()", "src/msg", 64);
    return;
  }
  _format = format;
}

int QijMessageDesc::isNamed(const QijString& name) const { return _name.equals(name); }

void QijMessageDesc::debugPrint(std::ostream& s) const {
  s << "QijMessageDesc(" << _name << "," << _id << "," << _arity << ",\"" << _format << "\")";
}

QijMessageDescDb::~QijMessageDescDb() {
  for (int i = 0; i < _descs.getCount(); i++) delete (QijMessageDesc*)_descs[i];
}

void QijMessageDescDb::defineMessage(int id, const char* name, const char* format) {
  if (findMessageDesc(id) != nullptr) {
    QijConfig::AssertFailed("findMessageDesc(id) == NULL", "src/msg", 120);
    return;
  }
  if (findMessageDesc(name) != nullptr) {
    QijConfig::AssertFailed("findMessageDesc(name) == NULL", "src/msg", 121);
    return;
  }
  defineMessageU(id, name, format);
}

void QijMessageDescDb::defineMessageU(int id, const char* name, const char* format) {
  _descs.append(new QijMessageDesc(id, QijString(name), QijString(format)));
}

QijMessageDesc* QijMessageDescDb::findMessageDesc(int id) const {
  // The system messages sit at their id; try that place first.
  if (id >= 0 && id < _descs.getCount()) {
    QijMessageDesc* d = (QijMessageDesc*)_descs[id];
    if (d->getId() == id) {
      bool earlier = false;
      for (int i = 0; i < id && !earlier; i++)
        earlier = ((QijMessageDesc*)_descs[i])->getId() == id;
      if (!earlier) return d;
    }
  }
  for (int i = 0; i < _descs.getCount(); i++) {
    QijMessageDesc* d = (QijMessageDesc*)_descs[i];
    if (d->getId() == id) return d;
  }
  return nullptr;
}

QijMessageDesc* QijMessageDescDb::findMessageDesc(const char* name) const {
  QijString n(name);
  for (int i = 0; i < _descs.getCount(); i++) {
    QijMessageDesc* d = (QijMessageDesc*)_descs[i];
    if (d->isNamed(n)) return d;
  }
  return nullptr;
}

void QijMessageDescDb::setMessageFormat(int id, const char* format) {
  QijMessageDesc* desc = findMessageDesc(id);
  if (!desc) {
    QijConfig::AssertFailed("desc != NULL", "src/msg", 150);
    return;
  }
  desc->setFormat(QijString(format));
}

QijMessageDesc* QijMessageDescDb::getMessageDesc(int index) const {
  if (!(index >= 0 && index < _descs.getCount())) {
    QijConfig::AssertFailed("(index >= 0) && (index < length)", "src/msg", 160);
    return nullptr;
  }
  return (QijMessageDesc*)_descs[index];
}

void QijMessageDescDb::debugPrint(std::ostream& s) const {
  s << "Start of database:" << std::endl;
  for (int i = 0; i < _descs.getCount(); i++) {
    ((QijMessageDesc*)_descs[i])->debugPrint(s);
    s << std::endl;
  }
  s << "End of database." << std::endl;
}

QijMessage::QijMessage(QijMessageDescDb* db, int id, const char** args, int nargs) {
  initialize(db, id, args, nargs);
}
QijMessage::QijMessage(QijMessageDescDb* db, int id) { initialize(db, id, nullptr, 0); }
QijMessage::QijMessage(QijMessageDescDb* db, int id, const char* a0) {
  const char* a[] = {a0};
  initialize(db, id, a, 1);
}
QijMessage::QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1) {
  const char* a[] = {a0, a1};
  initialize(db, id, a, 2);
}
QijMessage::QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1,
                       const char* a2) {
  const char* a[] = {a0, a1, a2};
  initialize(db, id, a, 3);
}
QijMessage::QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1,
                       const char* a2, const char* a3) {
  const char* a[] = {a0, a1, a2, a3};
  initialize(db, id, a, 4);
}

void QijMessage::initialize(QijMessageDescDb* db, int id, const char** args, int nargs) {
  _desc = db->findMessageDesc(id);
  _args = nullptr;
  _nargs = 0;
  if (!_desc) {
    QijConfig::AssertFailed("desc != NULL", "src/msg", 200);
    return;
  }
  if (_desc->getArity() != nargs) QijConfig::AssertFailed("desc->getArity() == nargs", "src/msg", 201);
  // Keep exactly arity arguments; missing or null ones read as empty texts.
  _nargs = _desc->getArity();
  if (_nargs > 0) {
    _args = new QijString[_nargs];
    for (int i = 0; i < _nargs; i++)
      _args[i] = QijString(i < nargs && args[i] ? args[i] : "");
  }
}

QijMessage::~QijMessage() { delete[] _args; }

QijString QijMessage::getText(int withName) const {
  if (!_desc) return QijString("");
  QijString text = _desc->getFormat().format(_args, _nargs);
  if (!withName && !QijConfig::GetPrintMessageId()) return text;
  QijString parts[3] = {QijString("["), _desc->getName(), QijString("] ")};
  QijString head(QijStringRepFactory::GetFactory()->catenate(parts, 3));
  return head.catenate(text);
}

void QijMessage::debugPrint(std::ostream& s) const {
  s << "QijMessage(";
  if (_desc) _desc->debugPrint(s);
  s << ",[";
  for (int i = 0; i < _nargs; i++) {
    if (i) s << ",";
    s << '"' << _args[i] << '"';
  }
  s << "])";
}

void QijInitSysMessages(QijMessageDescDb* db) {
  static const char* const table[][2] = {
      {"IO_READ_ERROR", "read error"},
      {"IO_LINE_TOO_LONG", "line too long (max %0 characters)"},
      {"TOKEN_BAD_DIGIT", "bad digit %0"},
      {"TOKEN_INT_OVERFLOW", "overflow in integral constant"},
      {"TOKEN_FLOAT_OVERFLOW", "overflow in floating-point constant"},
      {"TOKEN_FLOAT_UNDERFLOW", "underflow in floating-point constant"},
      {"TOKEN_BAD_EXPONENT", "bad floating-point number exponent"},
      {"TOKEN_NEWLINE_STRING", "newline in a string"},
      {"TOKEN_EOS_STRING", "end of stream in a string"},
      {"TOKEN_BAD_STRING_ESCAPE", "bad escape sequence '%0'"},
      {"TOKEN_BAD_CHAR", "illegal character %0"},
      {"TOKEN_EOS_COMMENT", "end of stream in a comment"},
      {"PARSE_ELSE_NO_IF", "'else' without a 'if'"},
      {"PARSE_IN_WITHOUT_FOR", "'in' can be used only in a 'for/in' loop"},
      {"PARSE_RESERVED", "illegal use of a reserved keyword"},
      {"PARSE_TOO_MANY_CPAREN", "too many ')'"},
      {"PARSE_TOO_MANY_CBRACE", "too many '}'"},
      {"PARSE_TOO_MANY_CBRACKET", "missing '['"},
      {"PARSE_MISSING_SEMI", "missing ';'"},
      {"PARSE_MISSING_COLON", "missing ':'"},
      {"PARSE_MISSING_NEWLINE_OR_SEMI", "missing ';' or newline between statements"},
      {"PARSE_MISSING_OBRACE", "missing '{'"},
      {"PARSE_MISSING_CBRACE", "missing '}'"},
      {"PARSE_MISSING_OPAREN", "missing '('"},
      {"PARSE_MISSING_CPAREN", "missing ')'"},
      {"PARSE_MISSING_CBRACKET", "missing ']'"},
      {"PARSE_MISSING_VAR_IDENT", "missing variable name"},
      {"PARSE_MISSING_FUN_IDENT", "missing function name"},
      {"PARSE_MISSING_PARAM_LIST", "missing '(' for starting parameter list"},
      {"PARSE_MISSING_PARAM_IDENT", "bad parameter name"},
      {"PARSE_MISSING_COMMA", "missing ','"},
      {"PARSE_MISSING_FOR_IN_VAR", "missing loop variable"},
      {"PARSE_MISSING_EXP", "missing expression"},
      {"PARSE_BAD_PROPNAME", "bad property name"},
      {"PARSE_MISSING_FUN_DECLARATION", "missing function declaration"},
      {"COM_VAR_REDECLARED", "multiple declarations for '%0'"},
      {"COM_REPEATED_PARAM", "repeated parameter '%0'"},
      {"COM_NOT_LVALUE", "this expression cannot be assigned"},
      {"COM_NOT_ONE_INDEX", "the '[]' operator requires one argument"},
      {"COM_RETURN_OUTSIDE_FUN", "'return' outside of a function"},
      {"COM_BREAK_OUTSIDE_LOOP", "'break' outside of a loop"},
      {"COM_CONTINUE_OUTSIDE_LOOP", "'continue' outside of a loop"},
      {"COM_BAD_DECL_SYNTAX", "bad declaration syntax"},
      {"COM_NESTED_FUNCTION_DEF", "cannot define nested functions"},
      {"COM_EVAL_FUNCTION_DEF", "cannot define functions in eval"},
      {"COM_DEBUGGER_FUNCTION_DEF", "cannot define functions in the debugger"},
      {"COM_FORBIDDEN_FUNCTION_DEF", "function definitions are not allowed"},
      {"COM_FUNCTION_DEF_ONLY", "only function definitions are allowed"},
      {"TEST_MISSING_CHECK_CLAUSE", "missing check clause in test"},
      {"TEST_MISSING_MSG_IDENT", "missing error identifier"},
      {"TEST_STMT_NOT_BOL", "statement does not start at column 0"},
      {"TEST_CHECK_NOT_BOL", "check clause does not start at column 0"},
      {"ERROR_WARNING", "Warning"},
      {"ERROR_LINE", "line"},
      {"ERROR_USER_INTERRUPTION", "User interruption!"},
      {"ERROR_IN_TOSTRING", "error when converting to a string"},
      {"RT_NOT_FUNCTION", "not a function"},
      {"RT_NOT_CONSTRUCTOR", "not a constructor"},
      {"RT_CANNOT_ADD_PROPERTIES", "cannot add properties to this value"},
      {"RT_CANNOT_SET_PROPERTY", "cannot set the '%0' property"},
      {"RT_CANNOT_DELETE_PROPERTY", "cannot delete the '%0' property"},
      {"RT_CANNOT_ADD_LOCAL_VAR", "cannot create a local variable"},
      {"RT_CANNOT_DELETE_LOCAL_VAR", "cannot delete a local variable"},
      {"RT_CANNOT_CONVERT_TO_NUMBER", "cannot convert to a number"},
      {"RT_CANNOT_CONVERT_TO_INT", "cannot convert to an integer"},
      {"RT_UNKNOWN_VAR", "unknown variable '%0'"},
      {"RT_UNKNOWN_FUNCTION", "unknown function '%0'"},
      {"RT_UNKNOWN_METHOD", "undefined method '%0'"},
      {"RT_UNKNOWN_PROPERTY", "unknown property '%0'"},
      {"RT_ARGUMENTS_OUTSIDE_FUN", "'arguments' referenced outside of a function"},
      {"RT_TOO_MANY_ARGS", "too many arguments"},
      {"RT_NOT_ENOUGH_ARGS", "not enough arguments"},
      {"RT_DISPLACED_METHOD", "method applied to the wrong object type"},
      {"RT_EVAL_COMPILATION", "parser error: %0"},
      {"RT_NOT_POSITIVE_INT", "not a positive integer"},
      {"RT_STACK_OVERFLOW", "stack overflow"},
      {"RT_BAD_DATE_SYNTAX", "incorrect date syntax"},
      {"RT_SORT_FN_BAD_RETURN", "incorrect return value for a comparison function"},
      {"RT_CANNOT_READ_FILE", "cannot open file %0"},
      {"RT_CANNOT_FIND_FILE", "cannot find file %0"},
      {"RT_LOAD_COMPILATION", "syntax error: %0"},
      {"RT_DELETED_PROXY", "reference to a deleted object"},
      {"RT_WRONG_TYPE", "not of type '%0'"},
      {"RT_UNDEFINED_MESSAGE", "undefined message '%0'"},
      {"RT_BAD_FORMAT_ARITY", "bad format arity %0 (expected %1)"},
      {"RT_OTHER", "%0"},
      {"SET_DATE_IMPOSSIBLE", "cannot call %0 (%1) on the date"},
      {"CIDE_IN_FUNCTION", "in function"},
      {"CIDE_NO_PREV_FRAME", "No previous frame."},
      {"CIDE_NO_NEXT_FRAME", "No next frame."},
      {"CIDE_HELP",
       "Debugger commands are:\n"
       "$b\tPrint a backtrace.\n"
       "$u\tUp to the previous call frame.\n"
       "$d\tDown to the next call frame.\n"
       "$w\tPrint the current location.\n"
       "$h\tPrint this help.\n"
       "$c\tContinue the execution.\n"
       "$s\tStep.\n"
       "$n\tStep over the next statement.\n"
       "$r\tStep out of the current call frame.\n"
       "$q\tQuit the debugger.\n"
       "Any other command is interpreted as a plain script command.\n"},
      {"CIDE_WELCOME", "In debugger. Type '$h' for help."},
      {"CIDE_STOPPED", "Stopped at"},
      {"CIDE_CANNOT_CONTINUE_ERROR",
       "Cannot continue after an error.\nUse $q to quit the debugger.\n"},
      {"CIDE_RUNNING_TEST_LINE", "Running test on line"},
      {"CIDE_TEST_FAILED", "Test failed at"},
      {"CIDE_COMPILATION_ERRORS", "Compilation errors"},
      {"CIDE_RUNTIME_ERROR", "Runtime error"},
      {"CIDE_VALUE_MISMATCH", "Returned value mismatch."},
      {"CIDE_EXPECTED_VALUE", "Expected value"},
      {"CIDE_RETURNED_VALUE", "Returned value"},
      {"CIDE_FINAL_CONDITION_FALSE", "Final condition is false."},
      {"CIDE_ERROR_NOT_SIGNALED", "Expected error not signaled."},
      {"GIDE_GLOBAL_ENV", "Global environment"},
      {"GIDE_STOPPING_EXECUTION", "Stopping execution."},
      {"GIDE_SYNTAX_ERROR", "Syntax error"},
      {"GIDE_DEBUGGER_LISTENER", "debugger listener"},
      {"GENERIC_SOURCE_CODE", "%0 source code"},
  };
  static_assert(sizeof(table) / sizeof(table[0]) == QIJ_SYS_MESSAGE_COUNT);
  for (int i = 0; i < QIJ_SYS_MESSAGE_COUNT; i++) db->defineMessageU(i, table[i][0], table[i][1]);
}

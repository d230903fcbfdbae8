// Messages, their descriptions and the message database.
#pragma once

#include <iosfwd>

#include "script/runtime/base.h"
#include "script/runtime/qstring.h"

enum QijSysMessageId {
  IO_READ_ERROR = 0, IO_LINE_TOO_LONG, TOKEN_BAD_DIGIT, TOKEN_INT_OVERFLOW,
  TOKEN_FLOAT_OVERFLOW, TOKEN_FLOAT_UNDERFLOW, TOKEN_BAD_EXPONENT, TOKEN_NEWLINE_STRING,
  TOKEN_EOS_STRING, TOKEN_BAD_STRING_ESCAPE, TOKEN_BAD_CHAR, TOKEN_EOS_COMMENT,
  PARSE_ELSE_NO_IF, PARSE_IN_WITHOUT_FOR, PARSE_RESERVED, PARSE_TOO_MANY_CPAREN,
  PARSE_TOO_MANY_CBRACE, PARSE_TOO_MANY_CBRACKET, PARSE_MISSING_SEMI, PARSE_MISSING_COLON,
  PARSE_MISSING_NEWLINE_OR_SEMI, PARSE_MISSING_OBRACE, PARSE_MISSING_CBRACE,
  PARSE_MISSING_OPAREN, PARSE_MISSING_CPAREN, PARSE_MISSING_CBRACKET,
  PARSE_MISSING_VAR_IDENT, PARSE_MISSING_FUN_IDENT, PARSE_MISSING_PARAM_LIST,
  PARSE_MISSING_PARAM_IDENT, PARSE_MISSING_COMMA, PARSE_MISSING_FOR_IN_VAR,
  PARSE_MISSING_EXP, PARSE_BAD_PROPNAME, PARSE_MISSING_FUN_DECLARATION,
  COM_VAR_REDECLARED, COM_REPEATED_PARAM, COM_NOT_LVALUE, COM_NOT_ONE_INDEX,
  COM_RETURN_OUTSIDE_FUN, COM_BREAK_OUTSIDE_LOOP, COM_CONTINUE_OUTSIDE_LOOP,
  COM_BAD_DECL_SYNTAX, COM_NESTED_FUNCTION_DEF, COM_EVAL_FUNCTION_DEF,
  COM_DEBUGGER_FUNCTION_DEF, COM_FORBIDDEN_FUNCTION_DEF, COM_FUNCTION_DEF_ONLY,
  TEST_MISSING_CHECK_CLAUSE, TEST_MISSING_MSG_IDENT, TEST_STMT_NOT_BOL, TEST_CHECK_NOT_BOL,
  ERROR_WARNING, ERROR_LINE, ERROR_USER_INTERRUPTION, ERROR_IN_TOSTRING,
  RT_NOT_FUNCTION, RT_NOT_CONSTRUCTOR, RT_CANNOT_ADD_PROPERTIES, RT_CANNOT_SET_PROPERTY,
  RT_CANNOT_DELETE_PROPERTY, RT_CANNOT_ADD_LOCAL_VAR, RT_CANNOT_DELETE_LOCAL_VAR,
  RT_CANNOT_CONVERT_TO_NUMBER, RT_CANNOT_CONVERT_TO_INT, RT_UNKNOWN_VAR,
  RT_UNKNOWN_FUNCTION, RT_UNKNOWN_METHOD, RT_UNKNOWN_PROPERTY, RT_ARGUMENTS_OUTSIDE_FUN,
  RT_TOO_MANY_ARGS, RT_NOT_ENOUGH_ARGS, RT_DISPLACED_METHOD, RT_EVAL_COMPILATION,
  RT_NOT_POSITIVE_INT, RT_STACK_OVERFLOW, RT_BAD_DATE_SYNTAX, RT_SORT_FN_BAD_RETURN,
  RT_CANNOT_READ_FILE, RT_CANNOT_FIND_FILE, RT_LOAD_COMPILATION, RT_DELETED_PROXY,
  RT_WRONG_TYPE, RT_UNDEFINED_MESSAGE, RT_BAD_FORMAT_ARITY, RT_OTHER, SET_DATE_IMPOSSIBLE,
  CIDE_IN_FUNCTION, CIDE_NO_PREV_FRAME, CIDE_NO_NEXT_FRAME, CIDE_HELP, CIDE_WELCOME,
  CIDE_STOPPED, CIDE_CANNOT_CONTINUE_ERROR, CIDE_RUNNING_TEST_LINE, CIDE_TEST_FAILED,
  CIDE_COMPILATION_ERRORS, CIDE_RUNTIME_ERROR, CIDE_VALUE_MISMATCH, CIDE_EXPECTED_VALUE,
  CIDE_RETURNED_VALUE, CIDE_FINAL_CONDITION_FALSE, CIDE_ERROR_NOT_SIGNALED,
  GIDE_GLOBAL_ENV, GIDE_STOPPING_EXECUTION, GIDE_SYNTAX_ERROR, GIDE_DEBUGGER_LISTENER,
  GENERIC_SOURCE_CODE,
  QIJ_SYS_MESSAGE_COUNT
};

class QijMessageDesc {
 public:
  QijMessageDesc(int id, const QijString& name, const QijString& format);
  void setFormat(const QijString& format);
  int isNamed(const QijString& name) const;
  void debugPrint(std::ostream& s) const;
  int getId() const { return _id; }
  const QijString& getName() const { return _name; }
  const QijString& getFormat() const { return _format; }
  int getArity() const { return _arity; }

 private:
  int _id;
  QijString _name;
  QijString _format;
  int _arity;
};

class QijMessageDescDb {
 public:
  QijMessageDescDb() {}
  ~QijMessageDescDb();
  void defineMessage(int id, const char* name, const char* format);
  void defineMessageU(int id, const char* name, const char* format);
  QijMessageDesc* findMessageDesc(int id) const;
  QijMessageDesc* findMessageDesc(const char* name) const;
  void setMessageFormat(int id, const char* format);
  int getLength() const { return _descs.getCount(); }
  QijMessageDesc* getMessageDesc(int index) const;
  void debugPrint(std::ostream& s) const;

 private:
  _QijFillArray _descs;
};

class QijMessage {
 public:
  QijMessage(QijMessageDescDb* db, int id, const char** args, int nargs);
  QijMessage(QijMessageDescDb* db, int id);
  QijMessage(QijMessageDescDb* db, int id, const char* a0);
  QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1);
  QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1, const char* a2);
  QijMessage(QijMessageDescDb* db, int id, const char* a0, const char* a1, const char* a2,
             const char* a3);
  ~QijMessage();
  QijMessage(const QijMessage&) = delete;
  QijMessage& operator=(const QijMessage&) = delete;
  QijString getText(int withName) const;
  void debugPrint(std::ostream& s) const;
  QijMessageDesc* getDesc() const { return _desc; }

 private:
  void initialize(QijMessageDescDb* db, int id, const char** args, int nargs);
  QijMessageDesc* _desc;
  QijString* _args;
  int _nargs;
};

void QijInitSysMessages(QijMessageDescDb* db);

// The built-in "JDBC" table plug-in: reads rows from SQL queries and
// publishes rows through prepared statements, over java.sql in the
// process's Java virtual machine.
#include <jni.h>

#include <cctype>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "language/instance/tables/table_host.h"

using QorKalTable::guard;
using QorKalTable::throwError;

namespace {

int JDBCRefCount = 0;

// Raises the pending Java exception, if any, with its message as plain text.
void CheckJava(JNIEnv* env) {
  jthrowable raised = env->ExceptionOccurred();
  if (!raised) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  std::string message;
  jclass type = env->GetObjectClass(raised);
  jmethodID getMessage = type ? env->GetMethodID(type, "getMessage", "()Ljava/lang/String;") : nullptr;
  if (getMessage) {
    auto text = static_cast<jstring>(env->CallObjectMethod(raised, getMessage));
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (text) {
      const char* chars = env->GetStringUTFChars(text, nullptr);
      if (chars) {
        message.assign(chars, static_cast<size_t>(env->GetStringUTFLength(text)));
        env->ReleaseStringUTFChars(text, chars);
      }
      env->DeleteLocalRef(text);
    }
  } else if (env->ExceptionCheck()) {
    env->ExceptionClear();
  }
  if (type) env->DeleteLocalRef(type);
  env->DeleteLocalRef(raised);
  throwError("%s", message.c_str());
}

// A call's result, or the Java exception it raised; a local reference result
// is released when the call failed.
template <class T>
T Checked(JNIEnv* env, T result) {
  if (env->ExceptionCheck()) {
    if constexpr (std::is_convertible_v<T, jobject>) {
      if (result) env->DeleteLocalRef(result);
    }
    CheckJava(env);
  }
  return result;
}

std::string JavaString(JNIEnv* env, jstring text) {
  if (!text) return "";
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string result(chars ? chars : "", chars ? static_cast<size_t>(env->GetStringUTFLength(text)) : 0);
  if (chars) env->ReleaseStringUTFChars(text, chars);
  return result;
}

// A local reference released at the end of the scope.
template <class T>
struct Local {
  JNIEnv* env;
  T ref;
  Local(JNIEnv* e, T r) : env(e), ref(r) {}
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  ~Local() {
    if (ref) env->DeleteLocalRef(ref);
  }
  operator T() const { return ref; }
};

jmethodID Method(JNIEnv* env, jclass type, const char* name, const char* signature) {
  return Checked(env, env->GetMethodID(type, name, signature));
}

jclass Class(JNIEnv* env, const char* name) { return Checked(env, env->FindClass(name)); }

void ClearQuietly(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

struct Connection : QorKalTableConnectionS {
  struct InputRows;
  struct OutputRows;
  JNIEnv* env = nullptr;
  jobject database = nullptr;  // global reference
  jmethodID close = nullptr;
  jmethodID setAutoCommit = nullptr;
  long long maxbatch = 1;
  bool initialAutoCommit = false;
  bool currentAutoCommit = false;
  bool named = false;
};

struct Connection::InputRows : QorKalTableInputRowsS {
  InputRows();
  virtual ~InputRows();
  JNIEnv* env = nullptr;
  jobject statement = nullptr;
  jobject results = nullptr;
  jmethodID statementClose = nullptr, resultsClose = nullptr, next = nullptr, getLong = nullptr,
            getDouble = nullptr, getString = nullptr;
  int count = 0;
  std::vector<std::string> names;
  std::vector<const char*> namePointers;
  std::string buffer;
};

struct Connection::OutputRows : QorKalTableOutputRowsS {
  OutputRows();
  virtual ~OutputRows();
  JNIEnv* env = nullptr;
  jobject database = nullptr;
  jobject statement = nullptr;
  jmethodID addBatch = nullptr, executeBatch = nullptr, setLong = nullptr, setDouble = nullptr,
            setString = nullptr, close = nullptr, rollback = nullptr, commit = nullptr;
  int failureCode = -3;
  long long pending = 0;
  long long maxbatch = 1;
  bool needsRollback = true;
};

Connection* Conn(QorKalTableConnectionS* c) { return static_cast<Connection*>(c); }
Connection::InputRows* In(QorKalTableInputRowsS* r) { return static_cast<Connection::InputRows*>(r); }
Connection::OutputRows* Out(QorKalTableOutputRowsS* r) { return static_cast<Connection::OutputRows*>(r); }

// ---- input rows ----

void CheckColumn(int column, int count) {
  if (column < 0 || column >= count)
    throwError("column %lld index out of range [0,%lld]", static_cast<long long>(column),
               static_cast<long long>(count) - 1);
}

QorKalTableErrorS* JDBCInGetColumnCount(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* count) {
  return guard(error, [&] { *count = In(rows)->count; });
}

QorKalTableErrorS* JDBCInGetSelectedTupleFields(QorKalTableInputRowsS* rows, QorKalTableErrorS* error,
                                                char* separator, const char* const** names) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    if (separator) *separator = '.';
    *names = r.namePointers.empty() ? nullptr : r.namePointers.data();
  });
}

QorKalTableErrorS* JDBCInRreadInt(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                  long long* value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckColumn(column, r.count);
    *value = Checked(r.env, r.env->CallLongMethod(r.results, r.getLong, column + 1));
  });
}

QorKalTableErrorS* JDBCInReadNum(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column, double* value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckColumn(column, r.count);
    *value = Checked(r.env, r.env->CallDoubleMethod(r.results, r.getDouble, column + 1));
  });
}

QorKalTableErrorS* JDBCInReadString(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                    const char** value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckColumn(column, r.count);
    Local<jstring> text(r.env, Checked(r.env, static_cast<jstring>(
                                                  r.env->CallObjectMethod(r.results, r.getString, column + 1))));
    r.buffer = JavaString(r.env, text);
    *value = r.buffer.c_str();
  });
}

QorKalTableErrorS* JDBCInNext(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* hasRow) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    *hasRow = Checked(r.env, r.env->CallBooleanMethod(r.results, r.next)) ? 1 : 0;
  });
}

Connection::InputRows::InputRows()
    : QorKalTableInputRowsS{JDBCInGetColumnCount, JDBCInGetSelectedTupleFields, JDBCInRreadInt,
                            JDBCInReadString,     JDBCInReadNum,                JDBCInNext} {}

Connection::InputRows::~InputRows() {
  if (!env) return;
  if (results) {
    if (resultsClose) env->CallVoidMethod(results, resultsClose);
    ClearQuietly(env);
    env->DeleteGlobalRef(results);
  }
  if (statement) {
    if (statementClose) env->CallVoidMethod(statement, statementClose);
    ClearQuietly(env);
    env->DeleteGlobalRef(statement);
  }
}

// ---- output rows ----

void ExecuteBatch(Connection::OutputRows& r) {
  Local<jintArray> results(r.env, Checked(r.env, static_cast<jintArray>(
                                                     r.env->CallObjectMethod(r.statement, r.executeBatch))));
  if (!results.ref) return;
  jsize n = r.env->GetArrayLength(results);
  jint* codes = r.env->GetIntArrayElements(results, nullptr);
  bool failed = false;
  for (jsize i = 0; i < n && codes; ++i) failed = failed || codes[i] == r.failureCode;
  if (codes) r.env->ReleaseIntArrayElements(results, codes, JNI_ABORT);
  if (failed) throwError("sql update failed");
}

QorKalTableErrorS* JDBCOutGetSelectedTupleFields(QorKalTableOutputRowsS*, QorKalTableErrorS* error,
                                                 char* separator, int* count, const char* const** names) {
  return guard(error, [&] {
    if (separator) *separator = '.';
    if (count) *count = 0;
    *names = nullptr;
  });
}

QorKalTableErrorS* JDBCOutWriteInt(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                   long long value) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    r.env->CallVoidMethod(r.statement, r.setLong, column + 1, static_cast<jlong>(value));
    CheckJava(r.env);
  });
}

QorKalTableErrorS* JDBCOutWriteNum(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                   double value) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    r.env->CallVoidMethod(r.statement, r.setDouble, column + 1, static_cast<jdouble>(value));
    CheckJava(r.env);
  });
}

QorKalTableErrorS* JDBCOutWriteString(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                      const char* value) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    Local<jstring> text(r.env, Checked(r.env, r.env->NewStringUTF(value ? value : "")));
    r.env->CallVoidMethod(r.statement, r.setString, column + 1, text.ref);
    CheckJava(r.env);
  });
}

QorKalTableErrorS* JDBCOutEndRow(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    r.env->CallVoidMethod(r.statement, r.addBatch);
    CheckJava(r.env);
    if (++r.pending == r.maxbatch) {
      r.pending = 0;
      ExecuteBatch(r);
    }
  });
}

QorKalTableErrorS* JDBCOutCommit(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    if (r.pending) {
      r.pending = 0;
      ExecuteBatch(r);
    }
    r.env->CallVoidMethod(r.database, r.commit);
    CheckJava(r.env);
    r.needsRollback = false;
  });
}

Connection::OutputRows::OutputRows()
    : QorKalTableOutputRowsS{JDBCOutGetSelectedTupleFields, JDBCOutWriteInt, JDBCOutWriteString,
                             JDBCOutWriteNum,               JDBCOutEndRow,   JDBCOutCommit} {}

Connection::OutputRows::~OutputRows() {
  if (!env) return;
  if (needsRollback && rollback && database) {
    env->CallVoidMethod(database, rollback);
    ClearQuietly(env);
  }
  if (statement) {
    if (close) env->CallVoidMethod(statement, close);
    ClearQuietly(env);
    env->DeleteGlobalRef(statement);
  }
}

// ---- the connection ----

void JDBCDestroy(QorKalTableConnectionS* connection) {
  if (!connection) return;
  Connection* c = Conn(connection);
  if (c->database) {
    JNIEnv* env = c->env;
    if (c->setAutoCommit) env->CallVoidMethod(c->database, c->setAutoCommit, c->initialAutoCommit ? JNI_TRUE : JNI_FALSE);
    ClearQuietly(env);
    if (c->close) env->CallVoidMethod(c->database, c->close);
    ClearQuietly(env);
    env->DeleteGlobalRef(c->database);
  }
  delete c;
}

QorKalTableErrorS* JDBCOpenInputRows(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                     QorKalTableContextS* context, const char* query, QorKalTableInputRowsS** rows) {
  return guard(error, [&] {
    Connection& c = *Conn(connection);
    JNIEnv* env = c.env;
    std::string text = static_cast<QorKalTable::Context*>(context)->expandAll(query ? query : "");
    auto input = std::make_unique<Connection::InputRows>();
    input->env = env;
    Local<jclass> connectionClass(env, Class(env, "java/sql/Connection"));
    jmethodID createStatement = Method(env, connectionClass, "createStatement", "()Ljava/sql/Statement;");
    Local<jclass> statementClass(env, Class(env, "java/sql/Statement"));
    jmethodID executeQuery = Method(env, statementClass, "executeQuery", "(Ljava/lang/String;)Ljava/sql/ResultSet;");
    Local<jobject> statement(env, Checked(env, env->CallObjectMethod(c.database, createStatement)));
    input->statement = env->NewGlobalRef(statement);
    Local<jstring> sql(env, Checked(env, env->NewStringUTF(text.c_str())));
    Local<jobject> results(env, Checked(env, env->CallObjectMethod(statement, executeQuery, sql.ref)));
    input->results = env->NewGlobalRef(results);
    Local<jclass> statementType(env, env->GetObjectClass(statement));
    input->statementClose = Method(env, statementType, "close", "()V");
    Local<jclass> resultsType(env, env->GetObjectClass(results));
    input->resultsClose = Method(env, resultsType, "close", "()V");
    input->next = Method(env, resultsType, "next", "()Z");
    input->getLong = Method(env, resultsType, "getLong", "(I)J");
    input->getDouble = Method(env, resultsType, "getDouble", "(I)D");
    input->getString = Method(env, resultsType, "getString", "(I)Ljava/lang/String;");
    jmethodID getMetaData = Method(env, resultsType, "getMetaData", "()Ljava/sql/ResultSetMetaData;");
    Local<jobject> meta(env, Checked(env, env->CallObjectMethod(results, getMetaData)));
    Local<jclass> metaType(env, env->GetObjectClass(meta));
    jmethodID getColumnCount = Method(env, metaType, "getColumnCount", "()I");
    input->count = Checked(env, env->CallIntMethod(meta, getColumnCount));
    if (c.named) {
      jmethodID getColumnName = Method(env, metaType, "getColumnName", "(I)Ljava/lang/String;");
      std::vector<std::string> names;
      int empty = 0;
      for (int i = 1; i <= input->count; ++i) {
        Local<jstring> name(env, Checked(env, static_cast<jstring>(env->CallObjectMethod(meta, getColumnName, i))));
        names.push_back(JavaString(env, name));
        if (names.back().empty()) ++empty;
      }
      if (empty && empty != input->count) throwError("inconsistent result field naming");
      if (!empty && input->count) {
        input->names = std::move(names);
        for (const std::string& name : input->names) input->namePointers.push_back(name.c_str());
      }
    }
    *rows = input.release();
  });
}

void JDBCCloseInputRows(QorKalTableConnectionS*, QorKalTableInputRowsS* rows) { delete In(rows); }

QorKalTableErrorS* JDBCOpenOutputRows(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                      QorKalTableContextS* context, const char* statementText,
                                      QorKalTableOutputRowsS** rows) {
  return guard(error, [&] {
    Connection& c = *Conn(connection);
    JNIEnv* env = c.env;
    std::string text = static_cast<QorKalTable::Context*>(context)->expandAll(statementText ? statementText : "");
    if (c.currentAutoCommit) {
      env->CallVoidMethod(c.database, c.setAutoCommit, JNI_FALSE);
      CheckJava(env);
      c.currentAutoCommit = false;
    }
    auto output = std::make_unique<Connection::OutputRows>();
    output->env = env;
    output->database = c.database;
    output->maxbatch = c.maxbatch;
    Local<jclass> databaseType(env, env->GetObjectClass(c.database));
    jmethodID prepare = Method(env, databaseType, "prepareStatement", "(Ljava/lang/String;)Ljava/sql/PreparedStatement;");
    Local<jstring> sql(env, Checked(env, env->NewStringUTF(text.c_str())));
    Local<jobject> statement(env, Checked(env, env->CallObjectMethod(c.database, prepare, sql.ref)));
    output->statement = env->NewGlobalRef(statement);
    output->rollback = Method(env, databaseType, "rollback", "()V");
    output->commit = Method(env, databaseType, "commit", "()V");
    Local<jclass> statementType(env, env->GetObjectClass(statement));
    jmethodID parameters = Method(env, statementType, "getParameterMetaData", "()Ljava/sql/ParameterMetaData;");
    Local<jobject> meta(env, Checked(env, env->CallObjectMethod(statement, parameters)));
    output->addBatch = Method(env, statementType, "addBatch", "()V");
    output->executeBatch = Method(env, statementType, "executeBatch", "()[I");
    output->setLong = Method(env, statementType, "setLong", "(IJ)V");
    output->setDouble = Method(env, statementType, "setDouble", "(ID)V");
    output->setString = Method(env, statementType, "setString", "(ILjava/lang/String;)V");
    output->close = Method(env, statementType, "close", "()V");
    jfieldID failed = env->GetStaticFieldID(statementType, "EXECUTE_FAILED", "I");
    if (failed) {
      output->failureCode = env->GetStaticIntField(statementType, failed);
    } else {
      ClearQuietly(env);
      output->failureCode = -3;
    }
    *rows = output.release();
  });
}

void JDBCCloseOutputRows(QorKalTableConnectionS*, QorKalTableOutputRowsS* rows) { delete Out(rows); }

QorKalTableErrorS* JDBCConnect(const char* text1, const char* text2, int forReading, QorKalTableContextS* context,
                               QorKalTableErrorS* error, QorKalTableConnectionS** connection) {
  return guard(error, [&] {
    auto* ctx = static_cast<QorKalTable::Context*>(context);
    void* jni = nullptr;
    if (ctx->getJniPointer(&jni) == -2 || !jni) throwError("failed to create JVM");
    JNIEnv* env = static_cast<JNIEnv*>(jni);
    auto c = std::make_unique<Connection>();
    *static_cast<QorKalTableConnectionS*>(c.get()) = QorKalTableConnectionS{
        JDBCDestroy, JDBCOpenInputRows, JDBCCloseInputRows, JDBCOpenOutputRows, JDBCCloseOutputRows};
    c->env = env;
    std::string spec = text1 ? text1 : "";
    std::string url;
    std::unique_ptr<QorKalTable::Arguments> args;
    size_t question = spec.find('?');
    if (question == std::string::npos) {
      url = ctx->expandAll(spec.c_str());
      args = std::make_unique<QorKalTable::Arguments>("", '&', '%');
    } else {
      args = std::make_unique<QorKalTable::Arguments>(spec.substr(question + 1), '&', '%');
      url = ctx->expandAll(spec.substr(0, question).c_str());
      std::string rest = args->internalGetOriginal({"maxbatch", "username", "password", "named"});
      if (!rest.empty()) url += "?" + rest;
    }
    c->maxbatch = args->getIntOrDefault("maxbatch", 1);
    if (c->maxbatch == 0) c->maxbatch = 1;
    c->named = args->getBoolOrDefault("named", false);

    Local<jclass> manager(env, Class(env, "java/sql/DriverManager"));
    jmethodID getConnection = Checked(
        env, env->GetStaticMethodID(manager, "getConnection",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/sql/Connection;"));
    Local<jstring> jurl(env, Checked(env, env->NewStringUTF(url.c_str())));
    Local<jstring> user(env, args->internalContains("username")
                                 ? Checked(env, env->NewStringUTF(args->internalGet("username")))
                                 : nullptr);
    Local<jstring> password(env, args->internalContains("password")
                                     ? Checked(env, env->NewStringUTF(args->internalGet("password")))
                                     : nullptr);
    Local<jobject> database(env, Checked(env, env->CallStaticObjectMethod(manager, getConnection, jurl.ref,
                                                                           user.ref, password.ref)));
    Local<jclass> databaseType(env, env->GetObjectClass(database));
    c->close = Method(env, databaseType, "close", "()V");
    c->setAutoCommit = Method(env, databaseType, "setAutoCommit", "(Z)V");
    jmethodID getAutoCommit = Method(env, databaseType, "getAutoCommit", "()Z");
    c->initialAutoCommit = c->currentAutoCommit = Checked(env, env->CallBooleanMethod(database, getAutoCommit));
    // From here on `destroy` releases the database connection if a later step fails.
    c->database = env->NewGlobalRef(database);
    try {
      std::string init = text2 ? text2 : "";
      if (!forReading && !init.empty()) {
        jmethodID createStatement = Method(env, databaseType, "createStatement", "()Ljava/sql/Statement;");
        Local<jclass> statementClass(env, Class(env, "java/sql/Statement"));
        jmethodID execute = Method(env, statementClass, "execute", "(Ljava/lang/String;)Z");
        jmethodID closeStatement = Method(env, statementClass, "close", "()V");
        size_t start = 0;
        while (start <= init.size()) {
          size_t end = init.find(';', start);
          if (end == std::string::npos) end = init.size();
          std::string piece = init.substr(start, end - start);
          start = end + 1;
          bool blank = true;
          for (char ch : piece) blank = blank && std::isspace(static_cast<unsigned char>(ch));
          if (blank) continue;
          Local<jobject> statement(env, Checked(env, env->CallObjectMethod(c->database, createStatement)));
          Local<jstring> sql(env, Checked(env, env->NewStringUTF(piece.c_str())));
          Checked(env, env->CallBooleanMethod(statement, execute, sql.ref));
          env->CallVoidMethod(statement, closeStatement);
          CheckJava(env);
        }
      }
    } catch (...) {
      JDBCDestroy(c.release());
      throw;
    }
    *connection = c.release();
  });
}

void JDBCIncRef(QorKalTableFactoryS*) { ++JDBCRefCount; }
void JDBCDecRef(QorKalTableFactoryS*) { --JDBCRefCount; }

QorKalTableFactoryS JDBCFactory = {JDBCConnect, JDBCIncRef, JDBCDecRef};

}  // namespace

extern "C" QorKalTableErrorS* QorKalJDBCconstruct(QorKalTableErrorS*, QorKalTableFactoryS** factory) {
  *factory = &JDBCFactory;
  ++JDBCRefCount;
  return nullptr;
}

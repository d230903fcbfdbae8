// Helpers shared by the files of the script bridge, and the script classes
// of the class library.
#pragma once

class QorVoraxI;
class QorNumVarI;

#include <functional>
#include <set>
#include <string>

#include "language/messages/exceptions.h"
#include "src/script/proxies.h"

class QorMapI;
class QorDiscreteDataCollectionI;
class QorExtractableI;
class QorTupleCollectionI;
class QorKalElementTable;
class QijMessage;

// The record behind a script proxy of a model object.
// The algorithm property that holds how long the last script-started solve took.
inline constexpr const char* QorKalSolvedTimeProperty = "__Solved_Time_Callback__";

inline QorKalScriptFactory::Inner* innerOf(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  return static_cast<QorKalScriptFactory::Inner*>(record);
}

// A script message carrying the localised text of a language message key.
QijMessage* QorKalNewQijMessage(QijVirtualMachine* vm, const QorKalMessages::Key& key, const char** args,
                                int argCount);
// Number of the pass-through message of the machine's message database.
enum { QOR_KAL_QIJ_MESSAGE_ID = 123456 };
void QorKalDefinePassThroughMessage(QijVirtualMachine* vm);

// Script values of language values and model objects.
// The model named is the one the values belong to (their records carry it).
int makeLanguageValue(QorKalScriptFactory& factory, const QorKalValue& value, QijHValuePtr& out,
                      const QorRttiEnvObjectI* owner, const QorKalModelI* model);
int makeItemValue(QorKalScriptFactory& factory, const QorKalObject& item, QijHValuePtr& out,
                  const QorKalModelI* model);
int makeCollectionValue(QorKalScriptFactory& factory, QorDiscreteDataCollectionI* collection, QijHValuePtr& out,
                        const QorKalModelI* model);
int makeExtractableValue(QorKalScriptFactory& factory, QorExtractableI* object, QijHValuePtr& out,
                         const QorKalModelI* model);

// The model object behind a script value of the class named, or null.
QorExtractableI* QorKalScriptExtractableOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value,
                                           const char* className);

// The element table of a loaded model, or null.
QorKalElementTable* QorKalScriptElementTableOf(const QorKalModelI& model);

// A language error set in the machine through the class's VM; always 1.
int QorKalScriptReturnError(QijVirtualMachine* vm, const QorKalMessages::Key& key, const char* text = nullptr,
                            const char* text2 = nullptr);
// The "not available" error of members whose objects this build lacks.
int QorKalScriptNotAvailable(QijVirtualMachine* vm, const QijHSymbolPtr& name);
// Makes a variable known to the MIP solver before a setting names it.
void QorKalScriptExtractIfNeeded(QorVoraxI* vorax, QorNumVarI* var);
// The items of a model array or script array as numbers, or as model objects
// of the class named; false when the value is neither or an item is refused.
bool QorKalScriptNumbersOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, QorNumArray out);
bool QorKalScriptObjectsOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className,
                           QorExtractableArray out);

// "end" of an object a main block made: destroyed when the end rules allow,
// every value over it detached.
QijStatus QorKalScriptEndMainObject(QorKalScriptMainSuperClass* cls, void* record, void (*destroy)(void*));

// The value of the record's variable or expression in its model's current
// solution; 1 with an error set.
int QorKalScriptGetSolutionValue(QijVirtualMachine* vm, void* record, double& out);
// The internal error of a script operation not built for the arguments given.
class QorKalNotYet : public QorKalInternal {
public:
  QorKalNotYet(const std::string& what, const std::string& file, int line)
      : QorKalInternal("NOT YET", what, file, line) {}
};

// Tuples and tuple sets in the data language, as scripts print them.
class QorKalDataSerializerI;
void QorKalScriptPrintTuple(QorKalDataSerializerI& serializer, const QorTupleI* tuple);
// The text a script value prints as: the model's display settings, strings
// written raw, the output limit applied when positive.
std::string QorKalScriptSerializedText(QorEnvI* env, const QorKalSettingsI* settings, long outputLimit,
                                       const std::function<void(QorKalDataSerializerI&)>& print);
void QorKalScriptPrintTupleSet(QorKalDataSerializerI& serializer, QorTupleCollectionI* set);

// ---- script classes ----

#define QOR_KAL_SCRIPT_CLASS_COMMON(Cls, Base) \
public:                                        \
  explicit Cls(QorEnvI* env) : Base(env) {}    \
  const char* getName() override;

class QorKalScriptModelClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptModelClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptVoraxClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptVoraxClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object, const QijHValuePtr& value) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
  // Counters, activities, sensitivity ranges, rays, presolve and range bounds (vorax_members.cpp).
  QijStatus callMoreMembers(const QijHSymbolPtr& name, int index, void* object, QorVoraxI* vorax, int argc,
                            const QijHValuePtr* argv, QijHValuePtr& result);
};

class QorKalScriptDecisionExprClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptDecisionExprClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object, const QijHValuePtr& value) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptVariableClass : public QorKalScriptDecisionExprClass {
public:
  explicit QorKalScriptVariableClass(QorEnvI* env) : QorKalScriptDecisionExprClass(env) {}
  const char* getName() override;
  QijCppProxyClass* getSuper() override;
  const char** getPropertyNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object, const QijHValuePtr& value) override;

private:
  // The model's MIP solver; the model reports a model that does not use one.
  QorVoraxI* voraxOf(void* object);
  QijStatus boundSensitivity(void* object, QorNumVarI* var, QijHValuePtr& result);
};

class QorKalScriptCollectionClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptCollectionClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorTupleSetI;
class QorTupleCellArray;
class QorTupleCollectionI;

// "QorTupleSet": finds, reads, adds and removes tuples given as lists of
// field values; names the schema's columns.
class QorKalScriptTupleSetClass : public QorKalScriptCollectionClass {
public:
  explicit QorKalScriptTupleSetClass(QorEnvI* env) : QorKalScriptCollectionClass(env) {}
  const char* getName() override;
  QijCppProxyClass* getSuper() override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  int fillTupleCells(QorKalScriptFactory& factory, QorTupleCellArray& cells, QorTupleCollectionI* collection,
                     const QijHValuePtr* argv, int argc, bool keysAllowed);
  int findOrGet(bool get, QijHValuePtr& result, QorKalScriptFactory& factory, QorTupleCellArray& cells,
                QorTupleSetI* set, const QijHValuePtr* argv, int argc);
  int add(QijHValuePtr& result, QorKalScriptFactory& factory, QorTupleCellArray& cells, QorTupleSetI* set,
          const QijHValuePtr* argv, int argc, bool returnFlag);
  int returnTupleValue(QorTupleI* tuple, QorKalScriptFactory& factory, QijHValuePtr& result);
};

// "QorTuple": the class of tuple values.
class QorKalScriptTupleClass : public QorKalScriptSuperClass {
public:
  explicit QorKalScriptTupleClass(QorEnvI* env) : QorKalScriptSuperClass(env) {}
  const char* getName() override;
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
  void unlock(void* object) override;
  // Stores the tuple into the record; an owned tuple it held goes.
  void replaceTuple(void* record, QorTupleI* tuple);
  // The record's tuple is deleted with the record.
  void setOwned(void* record, bool owned = true) {
    if (owned)
      _ownedRecords.insert(record);
    else
      _ownedRecords.erase(record);
  }
  bool isOwned(void* record) const { return _ownedRecords.count(record) != 0; }

private:
  std::set<void*> _ownedRecords;
};

class QorKalScriptRangeClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptRangeClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  int errorWhenNoProperty() override { return 0; }
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptArrayClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptArrayClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;

private:
  QijStatus solutionValues(void* object, class QorAbstractMapI* map, QijHValuePtr& result);
};

class QorKalScriptSubArrayClass : public QorKalScriptArrayClass {
public:
  explicit QorKalScriptSubArrayClass(QorEnvI* env) : QorKalScriptArrayClass(env) {}
  const char* getName() override;
  QijCppProxyClass* getSuper() override;
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
};

class QorKalScriptConstraintClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptConstraintClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object, const QijHValuePtr& value) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptObjectiveClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptObjectiveClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
};

class QorKalScriptSettingsClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptSettingsClass, QorKalScriptSuperClass)
  const char** getPropertyNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

// A registered class with a name only: the classes whose objects this build
// does not make yet (tuples, scheduling, engines, iterators, settings).
class QorKalScriptConflictIteratorClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptConflictIteratorClass, QorKalScriptSuperClass)
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptRelaxationIteratorClass : public QorKalScriptSuperClass {
  QOR_KAL_SCRIPT_CLASS_COMMON(QorKalScriptRelaxationIteratorClass, QorKalScriptSuperClass)
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptNamedClass : public QorKalScriptSuperClass {
public:
  QorKalScriptNamedClass(QorEnvI* env, const char* name, const char* superName)
      : QorKalScriptSuperClass(env), _name(name), _superName(superName) {}
  const char* getName() override { return _name; }
  QijCppProxyClass* getSuper() override;

private:
  const char* _name;
  const char* _superName;
};

class QorKalScriptMainScriptFactory : public QijCppProxyClass {
public:
  const char* getName() override;
};

// ---- main-block classes ----

class QorKalScriptMainNamedClass : public QorKalScriptMainSuperClass {
public:
  QorKalScriptMainNamedClass(QorEnvI* env, const char* name, const char* superName)
      : QorKalScriptMainSuperClass(env), _name(name), _superName(superName) {}
  const char* getName() override { return _name; }
  QijCppProxyClass* getSuper() override;

protected:
  const char* _name;
  const char* _superName;
};

class QorKalScriptMainModelSourceClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainModelSourceClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

class QorKalScriptMainModelDefinitionClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainModelDefinitionClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

class QorKalScriptMainDataSourceClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainDataSourceClass(QorEnvI* env);
  QorKalScriptMainDataSourceClass(QorEnvI* env, const char* name, const char* superName)
      : QorKalScriptMainNamedClass(env, name, superName) {}
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

// "_QorKalDataOutputString": data-language text written step by step by a
// script, kept in memory or written to a file.
class QorKalScriptDataOutputStringClass : public QorKalScriptMainSuperClass {
public:
  explicit QorKalScriptDataOutputStringClass(QorEnvI* env);
  const char* getName() override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  int hasConstructor() override { return 1; }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  void unlock(void* object) override;
};

// "QorKalMain.QorKalDataElements": named data built in memory by a script.
class QorKalScriptMainDataElementsClass : public QorKalScriptMainDataSourceClass {
public:
  explicit QorKalScriptMainDataElementsClass(QorEnvI* env);
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptMainModelClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainModelClass(QorEnvI* env);
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
  bool isEndSuicide(void* record) override;
};

class QorKalScriptMainVoraxClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainVoraxClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
  bool isEndSuicide(void* record) override;
  // Annotation members found by name: delete, read, set, has (vorax_members.cpp).
  QijStatus callAnnotationMember(const QijHSymbolPtr& name, int index, QorVoraxI* vorax, int argc,
                                 const QijHValuePtr* argv, QijHValuePtr& result);
};

class QorKalScriptMainRunConfigurationClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainRunConfigurationClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object, const QijHValuePtr& value) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

// "QorKalMain.QorKalProject": a project file whose run configurations a main block makes by name.
class QorKalScriptMainProjectClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainProjectClass(QorEnvI* env);
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

// "QorKalMain.QorKalVoraxBasis" and "QorKalMain.QorKalVoraxVectors": bases
// and start vectors kept by a main block and moved between arrays and solvers.
class QorKalScriptMainVoraxBasisClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainVoraxBasisClass(QorEnvI* env)
      : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalVoraxBasis", nullptr) {}
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

class QorKalScriptMainVoraxVectorsClass : public QorKalScriptMainNamedClass {
public:
  explicit QorKalScriptMainVoraxVectorsClass(QorEnvI* env)
      : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalVoraxVectors", nullptr) {}
  const char** getPropertyNames() override;
  const char** getMethodNames() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object, QijHValuePtr& result) override;
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc, const QijHValuePtr* argv,
                       QijHValuePtr& result) override;
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;
};

// Main classes whose objects this build does not make yet: a constructor
// call reports that the object is not available.
class QorKalScriptMainUnavailableClass : public QorKalScriptMainNamedClass {
public:
  QorKalScriptMainUnavailableClass(QorEnvI* env, const char* name, const char* superName)
      : QorKalScriptMainNamedClass(env, name, superName) {}
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv, void*& object) override;
};

// Script classes and values over model objects: the class base and its
// registration, the per-model script value factory with its native records
// and property caches, and the host values of models, arrays, sets,
// variables, constraints and solvers.
#pragma once

#include <map>
#include <set>
#include <string>

#include "language/elements/map_helper.h"
#include "language/messages/messages.h"
#include "language/types/value.h"
#include "modelling/env/exceptions.h"
#include "script/runtime/hobject.h"
#include "script/runtime/hproxy.h"
#include "script/runtime/vm.h"

class QorEnvI;
class QorRttiEnvObjectI;
class QorKalModelI;
class QorKalKorvelFactory;
class QorKalSettingsI;
class QorKalErrorHandlerI;
class QorKalObject;
class QorKalElementI;
class QorKalDataSourceI;
class QorKalModelSourceI;
class QorKalDataFileReaderI;
class QorVoraxI;
class QorCPI;
class QorKalScriptSuperClass;
class QorKalScriptFactory;
class QorTupleI;
class QorTupleBufferI;
class QorKalTupleType;
class QorKalScriptTupleClass;

// A ring of script values keyed by symbol address or array index.
template <class K, class V>
class QorKalMapCache {
public:
  QorKalMapCache(QorEnvI* env, long capacity) : _env(env), _capacity(capacity) {}
  ~QorKalMapCache() { destroyArrays(); }
  QorKalMapCache(const QorKalMapCache&) = delete;
  QorKalMapCache& operator=(const QorKalMapCache&) = delete;

  QorEnvI* getEnv() const { return _env; }
  long getCapacity() const { return _capacity; }
  long getCount() const { return _count; }
  long getCursor() const { return _cursor; }
  bool hasArrays() const { return _keys != nullptr; }
  K keyAt(long i) const { return _keys[checkIndex(i)]; }
  V& valueAt(long i) { return _values[checkIndex(i)]; }

  // The value stored under the key, or null.
  V* find(K key) {
    for (long i = 0; i < _count; ++i)
      if (_keys[i] == key) return &_values[i];
    return nullptr;
  }
  void push(K key, const V& value) {
    if (_capacity < 1) return;
    if (!_keys) {
      _keys = new K[_capacity]();
      _values = new V[_capacity]();
    }
    _keys[_cursor] = key;
    _values[_cursor] = value;
    ++_cursor;
    if (_cursor > _count) _count = _cursor;
    if (_cursor == _capacity) _cursor = 0;
  }
  void update(K key, const V& value) {
    if (V* slot = find(key)) *slot = value;
  }
  void clear() {
    for (long i = 0; i < _count; ++i) _values[i] = V();
    _count = 0;
    _cursor = 0;
  }
  void destroyArrays() {
    delete[] _values;
    delete[] _keys;
    _values = nullptr;
    _keys = nullptr;
    _count = 0;
    _cursor = 0;
  }

private:
  long checkIndex(long i) const {
    if (i < 0) throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
    if (i >= _capacity)
      throw QorWrongUsage(
          "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index "
          "superior to size of array");
    return i;
  }
  QorEnvI* _env;
  long _capacity;
  K* _keys = nullptr;
  V* _values = nullptr;
  long _cursor = 0;
  long _count = 0;
};

typedef QorKalMapCache<unsigned long, QijHValuePtr> QorKalPropertyCache;

// Base of every host class of the modelling language; holder of every
// script-visible name.
class QorKalScriptSuperClass : public QijCppProxyClass {
public:
  explicit QorKalScriptSuperClass(QorEnvI* env);
  ~QorKalScriptSuperClass() override;

  const char* getName() override;
  QijCppProxyClass* getSuper() override;
  QijStatus getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                             QijHValuePtr& result) override;
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                             const QijHValuePtr& value) override;
  int errorWhenNoProperty() override { return 1; }
  void unlock(void* object) override;
  QijHCppProxy* makeCppProxyU(void* object) override;

  // Registers the 41 classes in the machine, once.
  static void InitializeLibrary(QijVirtualMachine* vm, QorEnvI* env);
  static void UninitializeLibrary(QijVirtualMachine* vm);
  // Puts the constructor of this class into the object under its short name.
  void registerConstructor(const QijHValuePtr& target);
  // The registered class for a class-name static.
  QorKalScriptSuperClass* getScriptClass(const char* const& className);
  // Detaches every host value from the record and releases it.
  void unregisterHandle(void* record);
  static bool checkWriteOpForCloud(const QorKalModelI* model, const char* fileName,
                                   const char* operation);
  static bool checkPathForCloud(const QorVoraxI& vorax, const char* fileName, const char* context);

  // Conversions of script arguments: script arrays (null elements skipped)
  // into sets; single host values into their modelling objects, or null.
  QijStatus fillSet(const QijHValuePtr& value, class QorIntSetI* set);
  QijStatus fillSet(const QijHValuePtr& value, class QorNumSetI* set);
  QijStatus fillSet(const QijHValuePtr& value, class QorAnySetI* set);
  class QorConstraintI* toQorConstraintI(const QijHValuePtr& value);
  class QorNumVarI* toQorNumVarI(const QijHValuePtr& value);
  class QorObjectiveI* toQorObjectiveI(const QijHValuePtr& value);
  class QorExtractableI* toQorExtractableI(const QijHValuePtr& value);

  void setRootClass() { _rootClassFlag = 1; }
  QorEnvI* getEnv() const { return _env; }

  static const char* CLASSES_WITH_CONSTRUCTOR_IN_MAIN[13];

  static const char* METHOD_GET_RAY;
  static const char* METHOD_GET_MULTIOBJINFO;
  static const char* METHOD_GET_MULTIOBJNSOLVES;
  static const char* METHOD_SET_UB;
  static const char* METHOD_SET_LB;
  static const char* METHOD_GET_UB;
  static const char* METHOD_GET_LB;
  static const char* METHOD_GET_NB_FIELDS;
  static const char* METHOD_GET_FIELD_NAME;
  static const char* METHOD_SET_BOUNDS;
  static const char* METHOD_CONVERSION;
  static const char* METHOD_GET_MIP_START_INDEX;
  static const char* METHOD_GET_MIP_START_NAME;
  static const char* METHOD_GET_MIP_START;
  static const char* METHOD_GET_N_MIP_STARTS;
  static const char* METHOD_DELETE_MIP_STARTS;
  static const char* METHOD_CHANGE_MIP_START;
  static const char* METHOD_ADD_MIP_START;
  static const char* METHOD_GET_SOLVED_TIME;
  static const char* METHOD_GET_DET_TIME;
  static const char* METHOD_GET_N_SOSS;
  static const char* METHOD_GET_N_QCS;
  static const char* METHOD_GET_N_BIN_VARS;
  static const char* METHOD_GET_N_INT_VARS;
  static const char* METHOD_IS_MIP;
  static const char* METHOD_GET_MIP_RELATIVE_GAP;
  static const char* METHOD_GET_VORAX_TIME;
  static const char* METHOD_CLEAR_STARTING_POINT;
  static const char* METHOD_SET_STARTING_POINT;
  static const char* METHOD_SET_PRESENT;
  static const char* METHOD_SET_OPTIONAL;
  static const char* METHOD_SET_ABSENT;
  static const char* METHOD_SET_OPTIONALITY;
  static const char* METHOD_SET_PRESENCE;
  static const char* METHOD_SET_END_MAX;
  static const char* METHOD_SET_END_MIN;
  static const char* METHOD_SET_END;
  static const char* METHOD_SET_START_MAX;
  static const char* METHOD_SET_START_MIN;
  static const char* METHOD_SET_MAX;
  static const char* METHOD_SET_MIN;
  static const char* METHOD_SET_VALUE;
  static const char* METHOD_GET_VALUE;
  static const char* METHOD_GET_SEGMENT_VALUE;
  static const char* METHOD_GET_SEGMENT_END;
  static const char* METHOD_GET_SEGMENT_START;
  static const char* METHOD_GET_NUMBER_OF_SEGMENTS;
  static const char* METHOD_PREV;
  static const char* METHOD_LAST;
  static const char* METHOD_FIRST;
  static const char* METHOD_GET_VERSION;
  static const char* METHOD_WRITE_BENDERSANNOTATION;
  static const char* METHOD_WRITE_ANNOTATIONS;
  static const char* METHOD_SET_LONGANNOTATIONS;
  static const char* METHOD_SET_LONGANNOTATION;
  static const char* METHOD_SET_NUMANNOTATIONS;
  static const char* METHOD_SET_NUMANNOTATION;
  static const char* METHOD_NUM_LONGANNOTATION;
  static const char* METHOD_NUM_NUMANNOTATION;
  static const char* METHOD_HAS_LONGANNOTATION;
  static const char* METHOD_HAS_NUMANNOTATION;
  static const char* METHOD_GET_LONGANNOTATIONS;
  static const char* METHOD_GET_LONGANNOTATION;
  static const char* METHOD_GET_NUMANNOTATIONS;
  static const char* METHOD_GET_NUMANNOTATION;
  static const char* METHOD_DEL_LONGANNOTATION;
  static const char* METHOD_DEL_NUMANNOTATION;
  static const char* METHOD_NEW_LONGANNOTATION;
  static const char* METHOD_NEW_NUMANNOTATION;
  static const char* METHOD_READ_ANNOTATIONS;
  static const char* METHOD_GET_REDUCED_COST;
  static const char* METHOD_GET_DUAL;
  static const char* METHOD_GET_SLACK;
  static const char* METHOD_GET_DUALS;
  static const char* METHOD_GET_SLACKS;
  static const char* METHOD_GET_COEF;
  static const char* METHOD_SET_ARRAY_COEFS;
  static const char* METHOD_SET_ARRAY_UBS;
  static const char* METHOD_SET_ARRAY_LBS;
  static const char* METHOD_SET_ARRAY_BOUNDS;
  static const char* METHOD_GET_REDUCED_COSTS;
  static const char* METHOD_GET_INFEASIBILITIES;
  static const char* METHOD_SET_PRIORITIES;
  static const char* METHOD_QPINDEFCERTIFICATE;
  static const char* METHOD_PROTECT_VARIABLES;
  static const char* METHOD_GET_PRIORITIES;
  static const char* METHOD_GET_RHSSA;
  static const char* METHOD_GET_RANGESA;
  static const char* METHOD_GET_OBJSA;
  static const char* METHOD_GET_BOUNDSA;
  static const char* METHOD_DUALFARKAS;
  static const char* METHOD_DEL_PRIORITIES;
  static const char* METHOD_DEL_DIRECTIONS;
  static const char* METHOD_BASIC_PRESOLVE;
  static const char* METHOD_ADD_LAZY_CONSTRAINTS;
  static const char* METHOD_ADD_DIVERSITYFILTER;
  static const char* METHOD_GET_SOLNPOOL_MEANOBJVALUE;
  static const char* METHOD_GET_SOLNPOOL_NSOLNS;
  static const char* METHOD_GET_SOLNPOOL_NREPLACED;
  static const char* METHOD_IS_QO;
  static const char* METHOD_IS_QC;
  static const char* METHOD_IS_PRIMAL_FEASIBLE;
  static const char* METHOD_IS_DUAL_FEASIBLE;
  static const char* METHOD_GET_INCUMBENT_NODE;
  static const char* METHOD_GET_CUTOFF;
  static const char* METHOD_GET_NUMCORES;
  static const char* METHOD_GET_NSHIFTING_PHASEONE_ITERATIONS;
  static const char* METHOD_GET_NSHIFTING_ITERATIONS;
  static const char* METHOD_GET_NSEMIINTVARS;
  static const char* METHOD_GET_NSEMICONTVARS;
  static const char* METHOD_GET_NPRIMALSUPERBASICS;
  static const char* METHOD_GET_NPHASEONEITERATIONS;
  static const char* METHOD_GET_NFILTERS;
  static const char* METHOD_GET_NDUALSUPERBASICS;
  static const char* METHOD_GET_NCROSS_PPUSH;
  static const char* METHOD_GET_NCROSS_PEXCH;
  static const char* METHOD_GET_NCROSS_DPUSH;
  static const char* METHOD_GET_NCROSS_DEXCH;
  static const char* METHOD_GET_NBARRIER_ITERATIONS;
  static const char* METHOD_GET_INFEASIBILTY;
  static const char* METHOD_GET_AX;
  static const char* METHOD_FREE_PRESOLVE;
  static const char* METHOD_DEL_SOLNPOOLSOLNS;
  static const char* METHOD_DEL_SOLNPOOLSOLN;
  static const char* METHOD_DEL_PRIORITY;
  static const char* METHOD_DEL_DIRECTION;
  static const char* METHOD_CLEAR_USER_CUTS;
  static const char* METHOD_CLEAR_LAZY_CONSTRAINTS;
  static const char* METHOD_CLEAR_CUTS;
  static const char* METHOD_ADD_USER_CUTS;
  static const char* METHOD_ADD_USER_CUT;
  static const char* METHOD_ADD_LAZY_CONSTRAINT;
  static const char* METHOD_ADD_CUTS;
  static const char* METHOD_ADD_CUT;
  static const char* METHOD_APPLY_OPS_SETTING;
  static const char* METHOD_EXCLUDE_CONFLICT;
  static const char* METHOD_RECALCULATE;
  static const char* METHOD_CLEAR_ATTACHMENTS;
  static const char* METHOD_SET_POOL_SOLUTION;
  static const char* METHOD_POPULATE;
  static const char* METHOD_IS_RUN_ON_SERVER;
  static const char* METHOD_IS_USING_CP;
  static const char* METHOD_IS_USING_VORAX;
  static const char* METHOD_HAS_MAIN;
  static const char* METHOD_MAIN;
  static const char* METHOD_END_SEARCH;
  static const char* METHOD_START_NEW_SEARCH;
  static const char* METHOD_NEXT;
  static const char* METHOD_MAKE_RUN_CONFIGURATION;
  static const char* METHOD_CLEAR_ALL_CACHES;
  static const char* METHOD_GET_OBJECTIVE;
  static const char* METHOD_ADD_RANGE;
  static const char* METHOD_GET_OBJ_COEF;
  static const char* METHOD_SET_OBJ_COEF;
  static const char* METHOD_SET_COEF;
  static const char* METHOD_PRINT_INTERNAL_DATA;
  static const char* METHOD_PRINT_EXTERNAL_DATA;
  static const char* METHOD_PRINT_SOLUTION;
  static const char* METHOD_ATTACH;
  static const char* METHOD_PRINT_CONFLICT;
  static const char* METHOD_PRINT_RELAXATION;
  static const char* METHOD_GET_INCUMBENTVALUE_BYNAME;
  static const char* METHOD_GET_INCUMBENTVALUE_BYEXPR;
  static const char* METHOD_GET_KPINAMES;
  static const char* METHOD_GET_KPIVALUE;
  static const char* METHOD_REMOVE_ALL_KPIS;
  static const char* METHOD_REMOVE_KPI;
  static const char* METHOD_ADD_KPI;
  static const char* METHOD_SET_START;
  static const char* METHOD_GET_START;
  static const char* METHOD_DELETE_START;
  static const char* METHOD_WRITE_BASIS;
  static const char* METHOD_READ_ORDER;
  static const char* METHOD_WRITE_MIPSTARTS;
  static const char* METHOD_READ_MIPSTARTS;
  static const char* METHOD_READ_BASIS;
  static const char* METHOD_SET_BASIS;
  static const char* METHOD_GET_BASIS;
  static const char* METHOD_POST_PROCESS;
  static const char* METHOD_END;
  static const char* METHOD_UNCONVERT_ALL_INTVARS;
  static const char* METHOD_CONVERT_ALL_INTVARS;
  static const char* METHOD_ADD;
  static const char* METHOD_GENERATE;
  static const char* METHOD_ADD_DATASOURCE;
  static const char* METHOD_IMPORT_MODEL;
  static const char* METHOD_DUMP_MODEL;
  static const char* METHOD_SETDEFAULTS;
  static const char* METHOD_EXPORT_MODEL;
  static const char* METHOD_CLEAR_MODEL;
  static const char* METHOD_GET_VORAXSTATUS;
  static const char* METHOD_GET_NNODESLEFT;
  static const char* METHOD_GET_NNODES;
  static const char* METHOD_GET_NITERATIONS;
  static const char* METHOD_GET_BESTOBJVALUE;
  static const char* METHOD_GET_NUMBER_OF_OBJ_VALUES;
  static const char* METHOD_HAS_OBJECTIVE;
  static const char* METHOD_GET_OBJGAP;
  static const char* METHOD_GET_OBJBOUND;
  static const char* METHOD_GET_OBJVALUE;
  static const char* METHOD_SOLVE_FIXED;
  static const char* METHOD_SOLVE;
  static const char* METHOD_WRITESOLUTIONS;
  static const char* METHOD_WRITESOLUTION;
  static const char* METHOD_WRITEPARAM;
  static const char* METHOD_WRITEORDER;
  static const char* METHOD_WRITEFILTERS;
  static const char* METHOD_WRITECONFLICT;
  static const char* METHOD_GETNUCS;
  static const char* METHOD_ISORDERED;
  static const char* METHOD_ISREVERSED;
  static const char* METHOD_ISSORTED;
  static const char* METHOD_REMOVE;
  static const char* METHOD_CLEAR;
  static const char* METHOD_PROFILE_EXIT_OTHER;
  static const char* METHOD_PROFILE_ENTER_OTHER;
  static const char* METHOD_GET_LEAF_ITEMS;
  static const char* METHOD_ADD_RANGE_FILTER;
  static const char* METHOD_ADD_DIVERSITY_FILTER;
  static const char* METHOD_IMPORT;
  static const char* METHOD_ADD_ONLY;
  static const char* METHOD_ADD_ALL;
  static const char* METHOD_GET_NNZS;
  static const char* METHOD_GET_NCOLS;
  static const char* METHOD_GET_NROWS;
  static const char* METHOD_SET_SEARCH_PHASES;
  static const char* METHOD_SELECT_RANDOM_VALUE;
  static const char* METHOD_SELECT_RANDOM_VAR;
  static const char* METHOD_SELECT_LARGEST;
  static const char* METHOD_SELECT_SMALLEST;
  static const char* METHOD_SEARCH_PHASE;
  static const char* METHOD_RESOLVE_PATH;
  static const char* METHOD_CONTAINS;
  static const char* METHOD_GET;
  static const char* METHOD_GET_DIRECTION;
  static const char* METHOD_SET_DIRECTION;
  static const char* METHOD_FIND;
  static const char* METHOD_GET_PRIORITY;
  static const char* METHOD_SET_PRIORITY;
  static const char* PROP_GAP_LIMITS;
  static const char* PROP_TIME_LIMITS;
  static const char* PROP_SOLN_POOL_N_SOLNS;
  static const char* PROP_KAL_MODEL;
  static const char* PROP_N_COLS;
  static const char* PROP_N_ROWS;
  static const char* PROP_STATUS;
  static const char* PROP_SOLUTION_VALUE;
  static const char* PROP_DATAELEMENTS;
  static const char* PROP_MODEL_SOURCE;
  static const char* PROP_BOUND_SA;
  static const char* PROP_PROFILER_ROOT_NODE;
  static const char* PROP_TOTAL_SIZE;
  static const char* PROP_EXPANDABLE;
  static const char* PROP_FACTORY;
  static const char* PROP_ALL;
  static const char* PROP_INFO;
  static const char* PROP_PARAM;
  static const char* PROP_CP;
  static const char* PROP_CHECK_DUPLICATES;
  static const char* PROP_INDEXER;
  static const char* PROP_RELAXATION_ITERATOR;
  static const char* PROP_CONFLICT_ITERATOR;
  static const char* PROP_SETTINGS;
  static const char* PROP_MEMORY_USAGE;
  static const char* PROP_REDUCED_COST;
  static const char* PROP_DIRECTION;
  static const char* PROP_MODELDEFINITION;
  static const char* PROP_SLACK;
  static const char* PROP_DUAL;
  static const char* PROP_SIZE;
  static const char* PROP_PRIORITY;
  static const char* PROP_UB;
  static const char* PROP_LB;
  static const char* PROP_NAME;
  static const char* PROP_VORAX;
  static const char* PROP_THUNK_RETURN;
  static const char* PROP_KAL_FUNCTION_TABLE;
  static const char* PROP_KAL_ZONE;
  static const char* PROP_THIS_KAL_MODEL;
  static const char* CLASS_QorKalMain_QorKalCpSolution;
  static const char* CLASS_QorKalMain_QorCP;
  static const char* CLASS_QorKalMain_QorKalProject;
  static const char* CLASS_QorKalMain_QorKalRunConfiguration;
  static const char* CLASS_QorKalMain_QorKalVoraxVectors;
  static const char* CLASS_QorKalMain_QorKalVoraxBasis;
  static const char* CLASS_QorKalMain_QorVorax;
  static const char* CLASS_QorKalMain_QorKalDataElements;
  static const char* CLASS_QorKalMain_QorKalDataSource;
  static const char* CLASS_QorKalMain_QorKalModel;
  static const char* CLASS_QorKalMain_QorKalModelDefinition;
  static const char* CLASS_QorKalMain_QorKalModelSource;
  static const char* CLASS_QorKalMain_factory;
  static const char* CLASS_QorPiecewiseFunction;
  static const char* CLASS_QorStateFunction;
  static const char* CLASS_QorCumulFunction;
  static const char* CLASS_QorIntervalSequenceVar;
  static const char* CLASS_QorIntervalVar;
  static const char* CLASS_QorKalDataOutputString;
  static const char* CLASS_QorSearchPhase;
  static const char* CLASS_QorValueSelector;
  static const char* CLASS_QorVarSelector;
  static const char* CLASS_QorCP_eval;
  static const char* CLASS_QorCP_factory;
  static const char* CLASS_QorCP;
  static const char* CLASS_QorKalSettings;
  static const char* CLASS_QorTuple;
  static const char* CLASS_QorTupleSet;
  static const char* CLASS_QorMap_sub;
  static const char* CLASS_QorMap;
  static const char* CLASS_QorObjective;
  static const char* CLASS_QorConstraint;
  static const char* CLASS_QorIntRange;
  static const char* CLASS_QorDiscreteDataCollection;
  static const char* CLASS_QorNumVar;
  static const char* CLASS_QorNumExpr;
  static const char* CLASS_QorKalRelaxationIterator;
  static const char* CLASS_QorKalConflictIterator;
  static const char* CLASS_QorVorax;
  static const char* CLASS_QorKalModel;
  static const char* CLASS_super;
  static const char* FUNC_GET_CURRENT_FRAME;
  static const char* FUNC_FAIL;
  static const char* FUNC_INCLUDE_SCRIPT;
  static const char* PROPERTY_ABSENT;
  static const char* PROPERTY_LENGTH;
  static const char* PROPERTY_SIZE_MAX;
  static const char* PROPERTY_SIZE_MIN;
  static const char* PROPERTY_IN_MAX;
  static const char* PROPERTY_IN_MIN;
  static const char* PROPERTY_PRESENT;
  static const char* PROPERTY_SIZE;
  static const char* PROPERTY_END;
  static const char* PROPERTY_START;

protected:
  // Name of a script class looked up through the VM, or an internal error.
  QijCppProxyClass* lookUpClass(const char* name);
  QorEnvI* _env;
  std::map<const char* const*, QorKalScriptSuperClass*> _classCache;
  long _rootClassFlag = 0;
  QijCppProxyClass* _superClass = nullptr;
};

// Base of the classes of objects that main blocks create and end.
class QorKalScriptMainSuperClass : public QorKalScriptSuperClass {
public:
  explicit QorKalScriptMainSuperClass(QorEnvI* env) : QorKalScriptSuperClass(env) {}
  // Whether "end" on this object would end the running model itself.
  virtual bool isEndSuicide(void* record);
  // Whether "end" may delete objects (the settings' main-end switch).
  static bool IsEndEnabled(void* record);
};

// The per-model script value factory.
class QorKalScriptFactory {
public:
  // Native record of every host value.
  class Inner {
  public:
    Inner(QorKalScriptFactory* factory, void* object, const QorRttiEnvObjectI* refCounted);
    Inner(QorKalScriptFactory* factory, void* object, const QorKalModelI* model,
          const QorRttiEnvObjectI* refCounted);
    ~Inner();
    Inner(const Inner&) = delete;
    Inner& operator=(const Inner&) = delete;

    QorKalScriptFactory* factory;
    void* object;
    const QorKalModelI* model;
    const QorRttiEnvObjectI* refCounted;
  };

  explicit QorKalScriptFactory(const QorKalModelI& model);
  ~QorKalScriptFactory();
  QorKalScriptFactory(const QorKalScriptFactory&) = delete;
  QorKalScriptFactory& operator=(const QorKalScriptFactory&) = delete;

  QorKalSettingsI* getSettings() const;
  QijVirtualMachine* getVM() const;
  QorKalErrorHandlerI* getErrorHandler() const;
  const QorKalModelI* getKalModel() const;
  const QorKalKorvelFactory* getKorvelFactory() const { return _korvelFactory; }
  QorEnvI* getEnv() const { return _env; }
  QorKalScriptSuperClass* getScriptClass(const char* const& className);
  QijCppProxyClass* getSuperClass() const { return _superClass; }

  void saveCurrentLineNo();
  void resetCurrentLineNo() { _currentLineNo = -1; }
  int getCurrentLineNo() const { return _currentLineNo; }
  long getOutputLimit() const { return _outputLimit; }
  void setOutputLimit(long limit) { _outputLimit = limit; }

  static QorKalScriptFactory* GetScriptFactory(QijVirtualMachine* vm);

  Inner* newInner(void* object, const QorRttiEnvObjectI* refCounted);
  Inner* newInner(void* object, const QorKalModelI* model, const QorRttiEnvObjectI* refCounted);
  static void* GetInnerCppPtr(void* record);
  static QorKalScriptFactory* GetInnerScriptFactory(void* record);
  static QorKalSettingsI* GetInnerSettings(void* record);
  static const QorKalModelI* GetInnerKalModel(void* record);

  int getModelValue(const QorKalModelI& model, QijHValuePtr& out, long isMain);
  int getVoraxValue(const QorVoraxI& vorax, QijHValuePtr& out, long isMain);
  int getCPValue(const QorCPI& cp, QijHValuePtr& out, long isMain);
  int makeMainValue(QorKalModelI& model, QijHValuePtr& out);
  int makeMainValue(QorKalDataSourceI& source, QijHValuePtr& out);
  int getThisValue(QijHValuePtr& out);
  // A host value of the named class over a new record.
  int makeClassValue(const char* className, void* object, const QorKalModelI* model,
                     const QorRttiEnvObjectI* refCounted, QijHValuePtr& out);

  // Script values of language values and map items.
  int makeValue(const QorKalObject& item, QijHValuePtr& out);
  int makeValue(const QorKalKorvelFactory& factory, const QorKalValue& value, QijHValuePtr& out,
                const QorRttiEnvObjectI* owner);
  int makeValue(const QorKalModelI& model, const QorKalValue& value, QijHValuePtr& out);
  int getElementValue(const QorKalModelI& model, const char* name, long isMain, QijHValuePtr& out);

  // Language values of script values.
  int makeValue(const QorKalKorvelFactory& factory, const QijHValuePtr& value, QorKalValue& out,
                const char* name);
  int toMapItem(const QijHValuePtr& value, QorKalObject& out) const;
  int checkAssignementTo(const QijHValuePtr& value, const QorKalValue& target, const char* name);
  int setElementValue(const QorKalModelI& model, const char* name, const QijHValuePtr& value);
  int initElementValue(const QorKalModelI& model, const char* name, const QijHValuePtr& value);

  static class QorKalScriptHProxy* dynamic_cast_proxy(QijCppProxyClass* cls, const QijHValuePtr& value);
  class QorKalScriptHProxy* dynamic_cast_proxy(const QijHValuePtr& value) const;
  void setAttachedElementObject(QorKalElementI* element, QijHValuePtr& value);
  bool hasAttachedElementObject(const QijHValuePtr& value) const;
  QorKalElementI* getAttachedElementObject(const QijHValuePtr& value) const;
  static bool IsTypeOf(const char* typeName, const QijHValuePtr& value);

  // Sets a language error in the machine; always 1.
  static int ReturnError(QijVirtualMachine* vm, const QijHSymbolPtr& symbol,
                         const QorKalMessages::Key& key, const char** args, int argCount,
                         QijValueArray* values);

  // Property caches of the host values of an environment.
  static QorKalPropertyCache* NewPropertyCache(QorEnvI* env, int capacity, QijHValue* owner);
  static void DeletePropertyCache(QorEnvI* env, QorKalPropertyCache* cache);
  static void CleanPropertyCache(QorKalPropertyCache* cache);
  static void RemoveCache(QorEnvI* env);
  static void ClearAllCaches(QorEnvI* env);
  QorKalPropertyCache* getKalModelPropertyCache(QorEnvI* env, int capacity, const QorKalModelI& model,
                                                QijHValue* owner);
  void removeKalModelFromPropertyCache(const QorKalModelI& model);

  // File names relative to the model's source.
  const char* resolvePath(const char* path);
  const char* buildNewPath(const char* path);

private:
  const QorKalModelI* _model = nullptr;
  const QorKalKorvelFactory* _korvelFactory = nullptr;
  QorEnvI* _env = nullptr;
  QijCppProxyClass* _superClass = nullptr;
  std::map<const char* const*, QorKalScriptSuperClass*> _classCache;
  long _outputLimit = 0;
  int _currentLineNo = -1;
  std::map<const QorKalModelI*, QorKalPropertyCache*>* _modelCaches = nullptr;
};

// Base of every host value of a model object.
class QorKalScriptHProxy : public QijHCppProxy {
public:
  QorKalScriptHProxy(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  ~QorKalScriptHProxy() override;
  const char* getClassName() const override { return "QorKalScriptHProxy"; }
  int equals(const QijHValuePtr& other) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;

  virtual QorKalPropertyCache* createPropertyCache(QorEnvI* env, int capacity, QijHValue* owner);
  // Language value of this script value; 2 when it cannot convert itself.
  virtual int makeValue(QorKalValue& out);
  virtual int toMapItem(QorKalObject& out);
  // 1 when assigning this value to the target must be refused (error set).
  virtual int isAssignableTo(const QorKalValue& target, const char* name);

  // The deleted-object error, else the class's own property read or write;
  // 2 leaves the name to the value itself.
  QijStatus getClassProperty(const QijHSymbolPtr& name, QijHValuePtr& result);
  QijStatus setClassProperty(const QijHSymbolPtr& name, const QijHValuePtr& value);
  // An element's converted value (status 0) goes to the cache; 1 is an error.
  QijStatus answerElement(int status, const std::string& name, const QijHValuePtr& result);
  // A name that holds no element is left to the enclosing scopes, else
  // reported with the message of the key.
  QijStatus answerNoElement(const QijHSymbolPtr& symbol, const std::string& name, const QorKalMessages::Key& key);

  QorKalPropertyCache* usePropertyCache(QorEnvI* env, int capacity);
  QorKalPropertyCache* getPropertyCache() const { return _propertyCache; }
  void pushPropertyIntoCache(const char* name, const QijHValuePtr& value);
  void updatePropertyInCache(const char* name, const QijHValuePtr& value);
  bool findInCache(const char* name, QijHValuePtr& out);
  unsigned long cacheKey(const char* name) const;

  // The native record, or null once the object was ended.
  QorKalScriptFactory::Inner* getInner() const;
  QorKalScriptFactory* getFactory() const;
  void* getObject() const;
  QorEnvI* getEnv() const { return _env; }
  QorKalElementI* getAttachedElement() const { return _attachedElement; }
  void setAttachedElement(QorKalElementI* element) { _attachedElement = element; }

  int returnError(const QijHSymbolPtr& symbol, const QorKalMessages::Key& key, const char** args,
                  int argCount, QijValueArray* values);
  int returnError(const QorKalMessages::Key& key, const char* text);
  int returnError(const QorKalMessages::Key& key, const char* text1, const char* text2);
  int returnError(const QorKalMessages::Key& key, const char* text, const QijHValuePtr& value);
  int returnError(const QorKalMessages::Key& key, const char* text1, const char* text2,
                  const QijHValuePtr& value);
  int returnError(const QorKalMessages::Key& key, const QijHValuePtr& value);

protected:
  QorKalPropertyCache* _propertyCache = nullptr;
  QorEnvI* _env = nullptr;
  QorKalElementI* _attachedElement = nullptr;
};

// An inert value with a fixed typeof text and printed form; base of the
// script functions of the model environment.
class QorKalScriptHNopValue : public QijHValue {
public:
  QorKalScriptHNopValue(QijVirtualMachine* vm, const char* typeName, const char* printedForm)
      : QijHValue(vm), _typeName(typeName), _printedForm(printedForm) {}
  const char* getClassName() const override { return "QorKalScriptHNopValue"; }
  QijStatus getNamedProperty(const QijHSymbolPtr&, QijHValuePtr&) override { return QIJ_STAT_NOT_FOUND; }
  QijStatus setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) override {
    return QIJ_STAT_NOT_FOUND;
  }
  QijStatus putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) override {
    return QIJ_STAT_NOT_FOUND;
  }
  QijStatus deleteNamedProperty(const QijHSymbolPtr&) override { return QIJ_STAT_NOT_FOUND; }
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;

protected:
  const char* _typeName;
  const char* _printedForm;
};

// Host value of a model instance: its elements are its properties.
class QorKalScriptHModel : public QorKalScriptHProxy {
public:
  QorKalScriptHModel(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls, long isMain);
  ~QorKalScriptHModel() override;
  const char* getClassName() const override { return "QorKalScriptHModel"; }
  QorKalModelI* getKalModel() const;
  bool isAvailable(const char* name) const;
  bool isExpectedPointerInCache(const char* name, const QijHValuePtr& cached);
  long isMain() const { return _isMain; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QorKalPropertyCache* createPropertyCache(QorEnvI* env, int capacity, QijHValue* owner) override;

private:
  std::set<const char*> _elementNames;
  long _isMain;
};

// Host value of an in-memory data-elements object: its elements are its
// properties, and assigning a new name adds an element.
class QorKalScriptHDataElements : public QorKalScriptHProxy {
public:
  QorKalScriptHDataElements(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHDataElements"; }
  class QorKalDataElementsI* getDataElements() const;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
};

// Host value of an array of the model (any depth; "QorMap" or "QorMap_sub").
class QorKalScriptHArray : public QorKalScriptHProxy {
public:
  QorKalScriptHArray(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHArray"; }
  QijStatus getProperty(const QijHValuePtr& key, QijHValuePtr& result) override;
  QijStatus getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result) override;
  QijStatus putProperty(const QijHValuePtr& key, const QijHValuePtr& value) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  int makeValue(QorKalValue& out) override;
  int toMapItem(QorKalObject& out) override;
  int isAssignableTo(const QorKalValue& target, const char* name) override;
  class QorMapI* getMap() const;
  // Arrays of tuples are seen through an absolute access over the whole
  // array; null for the other arrays.
  QorKalMapHelper::AbsoluteAccessI* getAccess() const;
  // The index set of the dimension this value indexes.
  class QorDiscreteDataCollectionI* getIndexer() const;
  // Position of a script index in the first index set; -1 when absent.
  long decodeIndex(const QijHValuePtr& key, int& status);
  QijStatus getItem(long position, QijHValuePtr& result);

private:
  QijStatus putTupleItem(QorKalMapHelper::AbsoluteAccessI* access, long position, const QijHValuePtr& value);
};

// Host value of a set or a range.
class QorKalScriptHCollection : public QorKalScriptHProxy {
public:
  QorKalScriptHCollection(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHCollection"; }
  // Declared type of the collection (set or range type); may be null.
  const QorKalType* getSetType() const { return _setType; }
  void setSetType(const QorKalType* type) { _setType = type; }
  void setParentValue(const QijHValuePtr& parent) { _parentValue = parent; }
  void map(QijMapFn fn) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  int makeValue(QorKalValue& out) override;
  int toMapItem(QorKalObject& out) override;
  int isAssignableTo(const QorKalValue& target, const char* name) override;
  class QorDiscreteDataCollectionI* getCollection() const;

private:
  int checkReferences(const QorKalValue& target);
  const QorKalType* _setType = nullptr;
  QijHValuePtr _parentValue;
};

// Host value of a tuple: its fields are its properties.
class QorKalScriptHTuple : public QorKalScriptHProxy {
public:
  QorKalScriptHTuple(QijVirtualMachine* vm, void* record, QorKalScriptTupleClass* cls);
  const char* getClassName() const override { return "QorKalScriptHTuple"; }
  // The tuple, or null when the record holds none.
  QorTupleI* getTuple() const;
  const QorKalTupleType* getTupleType() const;
  bool hasTupleType() const { return _tupleType != nullptr; }
  void setTupleType(const QorKalTupleType* type) { _tupleType = type; }
  // Only values that no script variable keeps besides the loop may be re-pointed.
  bool isMutable() const;
  void copyTupleOnReference();
  void replaceTuple(QorTupleI* tuple);
  void replaceOwnTuple(QorTupleI* tuple);
  int updateTupleIndex(QorTupleBufferI* buffer, long oldIndex, long newIndex, const QijHSymbolPtr& symbol,
                       const QijHValuePtr& value);
  void clearPropertyCache();

  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  int makeValue(QorKalValue& out) override;
  int toMapItem(QorKalObject& out) override;

private:
  const QorKalTupleType* _tupleType = nullptr;
};

// Script value of a tuple: a new record over the tuple with the "QorTuple" class.
// An owned tuple is deleted with the last value over its record.
int QorKalScriptMakeTupleValue(QorKalScriptFactory& factory, QorTupleI* tuple, const QorKalTupleType* type,
                               QijHValuePtr& out, const QorKalModelI* model = nullptr, bool owned = false);

// Host value of a decision variable or expression: it acts as its solution value.
class QorKalScriptHVariable : public QorKalScriptHProxy {
public:
  QorKalScriptHVariable(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHVariable"; }
  QijStatus toNumber(double& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override;
  QijStatus applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) override;
  int getArithmeticWeight() override { return 2; }
  int makeValue(QorKalValue& out) override;
  int toMapItem(QorKalObject& out) override;
  int isAssignableTo(const QorKalValue& target, const char* name) override;
  class QorExtractableI* getExtractable() const;
  // The value in the model's current solution; 1 with an error set.
  int getSolutionValue(double& out);
};

// Host value of a constraint.
class QorKalScriptHConstraint : public QorKalScriptHProxy {
public:
  QorKalScriptHConstraint(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHConstraint"; }
  QijStatus toStringDefault(QijHStringPtr& result) override;
  int makeValue(QorKalValue& out) override;
  int toMapItem(QorKalObject& out) override;
  int isAssignableTo(const QorKalValue& target, const char* name) override;
};

// Host value of the MIP solver object: its class's members, then every
// parameter of the library under its lower-case short name.
class QorKalScriptHVorax : public QorKalScriptHProxy {
public:
  QorKalScriptHVorax(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHVorax"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  // The changed parameters, or every one on the value "_all" gives.
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  long all = 0;
};

// Host value of run settings: every language setting is a property.
class QorKalScriptHSettings : public QorKalScriptHProxy {
public:
  QorKalScriptHSettings(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls);
  const char* getClassName() const override { return "QorKalScriptHSettings"; }
  class QorKalSettingTable* getSettingTable() const;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void setListAll(long on) { _listAll = on; }
  long getListAll() const { return _listAll; }

private:
  long _listAll = 0;
};

// A number that prints as a name: the value of an enumerated setting.
class QorKalScriptHEnum : public QijHObjectObject {
public:
  QorKalScriptHEnum(QijVirtualMachine* vm, const QijHStringPtr& name, const QijHNumberPtr& number);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QorKalScriptHEnum"; }
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toNumber(double& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus toString(QijHStringPtr& result) override { return toStringDefault(result); }

private:
  QijHStringPtr _name;
  QijHNumberPtr _number;
};

// Installs the script layer's services in the run settings and the scripting
// maker of the model instance; idempotent.
void QorKalScriptInstall();

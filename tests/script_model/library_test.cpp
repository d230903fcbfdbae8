// The class library in the settings' machine, the property cache ring and its
// registry, the parse check of execute blocks, the root symbol map and the
// global "fail" function; none of these needs a loaded model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/exception.h"
#include "script/runtime/message.h"
#include "src/script/script_support.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::KeepingHandler;

namespace {

struct Machine {
  Machine() {
    QorKalScriptInstall();
    handler = new (&env) KeepingHandler(&env);
    settings = new (&env) QorKalSettingsI(&env, *handler);
    settings->incrementRefCount();
    vm = settings->getVirtualMachine();
  }
  QorEnvI env;
  KeepingHandler* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QijVirtualMachine* vm = nullptr;
};

std::string superName(QijVirtualMachine* vm, const char* name) {
  QijCppProxyClass* cls = vm->getCppProxyClass(name);
  if (!cls) return "<missing>";
  QijCppProxyClass* super = cls->getSuper();
  return super ? super->getName() : "<none>";
}

}  // namespace

TEST(ScriptLibrary, SettingsMachineHoldsTheClassLibraryWithItsSuperClasses) {
  Machine m;
  ASSERT_NE(nullptr, m.vm);
  ASSERT_NE(nullptr, m.settings->getScriptIde());
  struct Case {
    const char* name;
    const char* super;
  } cases[] = {
      {"QorKalSuper", "<none>"},
      {"QorKalModel", "QorKalSuper"},
      {"QorVorax", "QorKalSuper"},
      {"QorNumExpr", "QorKalSuper"},
      {"QorNumVar", "QorNumExpr"},
      {"QorMap", "QorKalSuper"},
      {"QorMap_sub", "QorMap"},
      {"QorTupleSet", "QorDiscreteDataCollection"},
      {"_QorKalDataOutputString", "QorKalSuper"},
      {"__kalScriptFactory", "<none>"},
      {"QorKalMain.QorKalModel", "QorKalModel"},
      {"QorKalMain.QorVorax", "QorVorax"},
      {"QorKalMain.QorKalDataElements", "QorKalMain.QorKalDataSource"},
      {"QorKalMain.QorCP", "QorCP"},
      {"QorKalMain.QorKalCPSolution", "QorKalSuper"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.super, superName(m.vm, c.name)) << c.name;
  // Registering twice changes nothing.
  QorKalScriptSuperClass::InitializeLibrary(m.vm, &m.env);
  EXPECT_NE(nullptr, m.vm->getCppProxyClass("QorKalMain.QorKalProject"));
  for (const char** n = QorKalScriptSuperClass::CLASSES_WITH_CONSTRUCTOR_IN_MAIN; *n; ++n)
    EXPECT_NE(nullptr, m.vm->getCppProxyClass(*n)) << *n;
}

TEST(ScriptLibrary, MemberNamesAreTheScriptNames) {
  struct Case {
    const char* got;
    const char* want;
  } cases[] = {
      {QorKalScriptSuperClass::PROP_THIS_KAL_MODEL, "thisKalModel"},
      {QorKalScriptSuperClass::PROP_KAL_ZONE, "_kalZone"},
      {QorKalScriptSuperClass::METHOD_GET_OBJVALUE, "getObjValue"},
      {QorKalScriptSuperClass::METHOD_IMPORT, "importSet"},
      {QorKalScriptSuperClass::CLASS_QorMap_sub, "QorMap_sub"},
      {QorKalScriptSuperClass::FUNC_FAIL, "fail"},
      {QorKalScriptSuperClass::PROPERTY_SIZE_MIN, "sizeMin"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.want, c.got);
}

TEST(ScriptLibrary, PropertyCacheIsARingOfFixedCapacity) {
  QorEnvI env;
  QijVirtualMachine vm;
  QorKalPropertyCache cache(&env, 7);
  for (unsigned long k = 1; k <= 9; ++k) cache.push(k, vm.makeNumber((double)k));
  EXPECT_EQ(7, cache.getCount());
  EXPECT_EQ(2, cache.getCursor());
  unsigned long expected[] = {8, 9, 3, 4, 5, 6, 7};
  for (long i = 0; i < 7; ++i) EXPECT_EQ(expected[i], cache.keyAt(i)) << i;
  // Replacing a key that is not there adds nothing.
  cache.update(42, vm.makeNumber(1));
  EXPECT_EQ(nullptr, cache.find(42));
  cache.update(9, vm.makeNumber(90));
  double d = 0;
  ASSERT_NE(nullptr, cache.find(9));
  (*cache.find(9))->toNumber(d);
  EXPECT_EQ(90, d);
  cache.clear();
  EXPECT_EQ(0, cache.getCount());
  EXPECT_THROW(cache.keyAt(-1), QorWrongUsage);
  EXPECT_THROW(cache.keyAt(7), QorWrongUsage);
  QorKalPropertyCache empty(&env, 0);
  empty.push(1, vm.makeNumber(1));
  EXPECT_EQ(0, empty.getCount());
}

TEST(ScriptLibrary, ClearingAllCachesReleasesTheirValues) {
  QorEnvI env;
  QijVirtualMachine vm;
  QorKalPropertyCache* a = QorKalScriptFactory::NewPropertyCache(&env, 3, nullptr);
  QorKalPropertyCache* b = QorKalScriptFactory::NewPropertyCache(&env, 2, nullptr);
  QijHValuePtr text(new QijHString(&vm, "kept"));
  a->push(1, text);
  b->push(2, text);
  EXPECT_EQ(3, text->refCount);
  QorKalScriptFactory::ClearAllCaches(&env);
  EXPECT_EQ(1, text->refCount);
  EXPECT_EQ(0, a->getCount());
  QorKalScriptFactory::CleanPropertyCache(a);
  QorKalScriptFactory::DeletePropertyCache(&env, b);
  QorKalScriptFactory::RemoveCache(&env);
  // A fresh registry starts after the removal.
  QorKalPropertyCache* c = QorKalScriptFactory::NewPropertyCache(&env, 1, nullptr);
  QorKalScriptFactory::CleanPropertyCache(c);
  QorKalScriptFactory::RemoveCache(&env);
}

TEST(ScriptLibrary, CheckThunkReportsParseErrorsAtModelLines) {
  Machine m;
  QorKalLocationI* at = QorKalLocationI::GetLocation(&m.env, 10, 12, 14, 1, "m.mod");
  EXPECT_TRUE(QorKalScripting::CheckThunk(*m.settings, "var x = 1;\nwriteln(x);\n", *at));
  EXPECT_EQ("", m.handler->all());
  EXPECT_FALSE(QorKalScripting::CheckThunk(*m.settings, "var x = 1;\n\nvar = ;\nwriteln(x);\n", *at));
  ASSERT_FALSE(m.handler->reports.empty());
  EXPECT_EQ("-SCRIPTING_PARSE_ERROR", m.handler->reports[0].key);
  EXPECT_EQ(12, m.handler->reports[0].line);
  EXPECT_EQ("m.mod", m.handler->reports[0].file);
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("Scripting parser error: "));
}

TEST(ScriptLibrary, CheckThunkSurvivesGarbledText) {
  Machine m;
  const char* fragments[] = {"(", "{", "var", "\"", "/*", "1e", "+", "x.", "[", ")", "}", ";", "\n", "for", "if"};
  unsigned seed = 7;
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int k = 0; k < 12; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += fragments[(seed >> 16) % (sizeof fragments / sizeof *fragments)];
    }
    const size_t before = m.handler->reports.size();
    const bool ok = QorKalScripting::CheckThunk(*m.settings, text.c_str(), QorKalLocationI::UNKNOWN);
    if (ok) {
      EXPECT_EQ(before, m.handler->reports.size()) << text;
      continue;
    }
    // A refused text is told as a parse error of the script.
    ++refused;
    ASSERT_GT(m.handler->reports.size(), before) << text;
    EXPECT_EQ("-SCRIPTING_PARSE_ERROR", m.handler->reports[before].key) << text;
  }
  EXPECT_GT(refused, 100);
}

namespace {

// Compiles and runs text in an environment whose scope object is a closed
// root symbol map, as a model's blocks see it.
QijStatus runInRootMap(Machine& m, const char* text, QorKalScriptHRootSymbolMap*& map, QijHValuePtr& root) {
  map = new QorKalScriptHRootSymbolMap(m.vm, m.handler);
  root = map;
  QijHEnvironmentPtr env(new QijHObjectEnvironment(m.vm, root, m.vm->_undefined, nullptr, m.vm->getGlobalEnvironment()));
  QijHValuePtr fail(new QorKalScriptHFailFunction(m.vm));
  map->putNamedProperty(m.vm->makeSymbol("fail"), fail);
  map->close(env);
  QijPositionRecord record(0, 1, 0);
  QijStrInputStream stream(text, &record);
  QijHSourceDescPtr source(new QijHFileSource(m.vm, "r.mod"));
  QijCompilerInput input(&stream, source);
  QijErrorList errors;
  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(m.vm));
  QijCommandThunk* thunk = nullptr;
  {
    QijCommandCompContext context(m.vm, &input, &errors, QIJ_INVOKER_SCRIPT, env, varSet);
    QijTokenizer tokenizer(m.vm, &stream);
    QijStdParser parser(m.vm, &tokenizer, m.vm->getTempHeap());
    int empty = 0, interrupted = 0, complete = 0;
    thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
  }
  if (!thunk) return QIJ_STAT_NOT_FOUND;
  QijHValuePtr result;
  QijStatus s = thunk->run(m.vm, result);
  delete thunk;
  return s;
}

}  // namespace

TEST(ScriptLibrary, UndeclaredAssignmentWarnsAndCreatesTheName) {
  Machine m;
  QorKalScriptHRootSymbolMap* map = nullptr;
  QijHValuePtr root;
  ASSERT_EQ(QIJ_STAT_OK, runInRootMap(m, "var a = 1;\nx = 5;\nx = x + a;\n", map, root));
  EXPECT_EQ(1, m.handler->count("SCRIPT_026-SCRIPTING_NO_PROPERTY")) << m.handler->all();
  ASSERT_EQ(1u, m.handler->reports.size());
  EXPECT_EQ(2, m.handler->reports[0].line);
  EXPECT_NE(std::string::npos, m.handler->reports[0].text.find("Not a model element \"x\""));
  QijHValuePtr x;
  ASSERT_EQ(QIJ_STAT_OK, map->getNamedProperty(m.vm->makeSymbol("x"), x));
  double d = 0;
  x->toNumber(d);
  EXPECT_EQ(6, d);
  root = nullptr;
  m.vm->GC();
}

TEST(ScriptLibrary, FailRaisesARuntimeErrorCarryingItsArguments) {
  Machine m;
  QorKalScriptHRootSymbolMap* map = nullptr;
  QijHValuePtr root;
  ASSERT_EQ(QIJ_STAT_ERROR, runInRootMap(m, "fail(\"x\", 3);\n", map, root));
  QijException* e = m.vm->getException();
  ASSERT_TRUE(e && e->isRuntimeError());
  QorKalMessageImpl message(QorKalMessages::SCRIPTING_RUNTIME_ERROR);
  QorKalScripting::FillMessage(message, *static_cast<QijRuntimeError*>(e));
  EXPECT_STREQ("Scripting runtime error: (in r.mod) fail() called., \"x\" \"3\".", message.getLocalized());
  m.vm->cleanUpException();
  ASSERT_EQ(QIJ_STAT_ERROR, runInRootMap(m, "fail();\n", map, root));
  QorKalMessageImpl bare(QorKalMessages::SCRIPTING_RUNTIME_ERROR);
  QorKalScripting::FillMessage(bare, *static_cast<QijRuntimeError*>(m.vm->getException()));
  EXPECT_STREQ("Scripting runtime error: (in r.mod) fail() called..", bare.getLocalized());
  m.vm->cleanUpException();
  root = nullptr;
  m.vm->GC();
}

TEST(ScriptLibrary, InertValuesHaveNoProperties) {
  Machine m;
  QijHValuePtr fail(new QorKalScriptHFailFunction(m.vm));
  QijHStringPtr type, text;
  fail->getTypeOf(type);
  EXPECT_STREQ("QorKalScriptHFailFunction", type->getStringU());
  fail->toString(text);
  EXPECT_STREQ("[function fail()]", text->getStringU());
  QijHValuePtr v;
  EXPECT_EQ(QIJ_STAT_NOT_FOUND, fail->getNamedProperty(m.vm->makeSymbol("x"), v));
  EXPECT_EQ(QIJ_STAT_NOT_FOUND, fail->setNamedProperty(m.vm->makeSymbol("x"), fail));
  QijHPropIteratorPtr it;
  ASSERT_EQ(QIJ_STAT_OK, fail->getPropIterator(it));
  EXPECT_EQ(QIJ_STAT_NOT_FOUND, it->getNextProperty(v));
  EXPECT_TRUE(QorKalScriptFactory::IsTypeOf("QorKalScriptHFailFunction", fail));
  EXPECT_FALSE(QorKalScriptFactory::IsTypeOf(nullptr, fail));
}

TEST(ScriptLibrary, ZoneNamesAndUnexpectedZone) {
  EXPECT_STREQ("preProcessing", QorKalScripting::ToString(QorKalScripting::preProcessing));
  EXPECT_STREQ("postProcessing", QorKalScripting::ToString(QorKalScripting::postProcessing));
  EXPECT_STREQ("main", QorKalScripting::ToString(QorKalScripting::main));
  EXPECT_THROW(QorKalScripting::ToString((QorKalScripting::Zone)7), QorKalInternal);
}

TEST(ScriptLibrary, FactoryLookupWithoutThisKalModelIsAnInternalError) {
  Machine m;
  EXPECT_THROW(QorKalScriptFactory::GetScriptFactory(m.vm), QorKalInternal);
  QijException* e = m.vm->getException();
  ASSERT_TRUE(e && e->isRuntimeError());
  EXPECT_NE(std::string::npos,
            static_cast<QijRuntimeError*>(e)->getText().find("Inconsistent scripting context: property 'thisKalModel' is missing."));
  m.vm->cleanUpException();
}

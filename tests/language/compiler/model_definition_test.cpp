// Model sources, the model definition's lazy parse and check, and outline dispatch.
#include <gtest/gtest.h>

#include "language/elements/model_definition.h"
#include "parse_helpers.h"

namespace {

struct Recorder : QorKalOutlineListenerI {
  std::string name;
  std::string* log;
  bool verbose = false;
  Recorder(const char* n, std::string* l) : name(n), log(l) {}
  bool isVerbose() const override { return verbose; }
  void notifyElementDefinition(const QorKalElementDefinitionI&) override { *log += name + ":def "; }
  void notifyClosePreProcessing() override { *log += name + ":close "; }
  void notifyPushConstraint(const char*, const QorKalSrcLoc&) override { *log += name + ":push "; }
  void notifyPopConstraint() override { *log += name + ":pop "; }
  void notifyExecute(const char*, const QorKalSrcLoc&) override { *log += name + ":exec "; }
  void notifyAssert(const char*, const QorKalSrcLoc&) override { *log += name + ":assert "; }
  void notifyObjective(long, long, const QorKalSrcLoc&) override { *log += name + ":obj "; }
};

TEST(OutlineDispatch, SlotsAreReusedAndListenersCalledInOrder) {
  QorEnvI env;
  std::string log;
  Recorder a("A", &log), b("B", &log), c("C", &log);
  DispatchingOutlineListener d(&env);
  EXPECT_FALSE(d.isVerbose());
  d.add(a);
  d.add(a);  // once only
  d.add(b);
  d.add(c);
  d.remove(b);
  d.add(c);  // the scan stops at the empty slot before meeting C again
  d.notifyClosePreProcessing();
  EXPECT_EQ(log, "A:close C:close C:close ");
  c.verbose = true;
  EXPECT_TRUE(d.isVerbose());
}

TEST(ModelSource, StreamsAreOpenedOnDemandAndCallersStreamsKept) {
  QorEnvI env;
  std::istringstream in("int x;");
  QorKalInputSourceI source(&env, in, "given.mod");
  EXPECT_EQ(source.getStream(), &in);
  EXPECT_EQ(source.getStream(), &in);
  source.close();
  EXPECT_TRUE(in.good());
  QorKalInputSourceI missing(&env, "/nonexistent/dir/model.mod");
  try {
    missing.getStream();
    FAIL();
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(static_cast<const QorKalMessageImpl&>(e.getKalMessage()).getKey().getKey(),
                 "INTERFACE_000-SOURCE_NOFILE");
  }
}

TEST(ModelDefinition, AlgorithmNamesAndEquality) {
  EXPECT_TRUE(QorKalModelDefinitionI::IsEqual(1, 2));
  EXPECT_TRUE(QorKalModelDefinitionI::IsEqual(2, 1));
  EXPECT_TRUE(QorKalModelDefinitionI::IsEqual(1, 1));
  EXPECT_FALSE(QorKalModelDefinitionI::IsEqual(0, 1));
  EXPECT_FALSE(QorKalModelDefinitionI::IsEqual(1, 3));
  EXPECT_FALSE(QorKalModelDefinitionI::IsEqual(0, 2));
  EXPECT_STREQ(QorKalModelDefinitionI::GetAlgorithmName(1), "VORAX(default)");
  EXPECT_STREQ(QorKalModelDefinitionI::GetAlgorithmName(3), "CP");
}

TEST(ModelDefinition, FailedParseThenEveryReadRaises) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  std::istringstream in("int x = ;\nmain { }");
  QorKalModelSourceI source(&env, in, "bad.mod");
  QorKalModelDefinitionI def(source, handler);
  EXPECT_FALSE(def.read());
  EXPECT_EQ(handler.reports.size(), 1u);
  // The partial tree still answers: parsing stopped at the faulty line, before the main block.
  ASSERT_NE(def.getAst(), nullptr);
  EXPECT_FALSE(def.getAst()->hasMain());
  EXPECT_THROW(def.read(), QorKalModelDefinitionI::CannotParse);
  EXPECT_THROW(def.getAlgorithmType(), QorKalModelDefinitionI::CannotParse);
}

TEST(ModelDefinition, GetAstParsesWithoutChecking) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  std::istringstream in("using CP; int n = 2;");
  QorKalModelSourceI source(&env, in, "/models/plan.mod");
  QorKalModelDefinitionI def(source, handler);
  EXPECT_STREQ(def.getName(), "plan");
  ASSERT_TRUE(def.getAst());
  EXPECT_TRUE(def.getAst()->getRoot());
  EXPECT_THROW(def.getElementDefinitionTable(), QorKalAssertFailed);
  EXPECT_FALSE(source.isCompiled());
}

TEST(ModelDefinition, TemplateDefinitionIsNamedAfterItsModel) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  std::istringstream in("template sub { int a = 1; }");
  QorKalModelSourceI source(&env, in, "main.mod");
  QorKalModelDefinitionI def(source, handler);
  QorKalAst* ast = def.getAst();
  QorKalAst subTree(&env, *static_cast<QorKalTemplateNode*>(ast->getRoot()->getDeclarations()->getNode(0)));
  QorKalTemplateDefinitionI sub(def, "main", subTree, "sub");
  EXPECT_STREQ(sub.getName(), "main.sub");
  EXPECT_TRUE(sub.read());
  EXPECT_THROW(sub.parse(), QorKalInternal);
  EXPECT_THROW(sub.getModelSource(), QorKalInternal);
  EXPECT_EQ(subTree.getAlgorithmType(), 1);
  EXPECT_FALSE(subTree.hasMain());
}

TEST(ModelDefinition, ReadParsesAndChecksOnce) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  std::istringstream in("int n = 2;\ndvar int x in 0..n;\nminimize x;\nsubject to { x >= 1; }\n");
  QorKalModelSourceI source(&env, in, "ok.mod");
  QorKalModelDefinitionI def(source, handler);
  std::string log;
  Recorder listener("L", &log);
  def.addOutlineListener(listener);
  EXPECT_TRUE(def.read()) << handler.all();
  EXPECT_TRUE(def.read());
  EXPECT_TRUE(def.hasElementDefinition("n"));
  EXPECT_FALSE(def.hasElementDefinition("nothing"));
  EXPECT_TRUE(def.isUsingVorax());
  EXPECT_FALSE(def.isUsingCP());
  EXPECT_TRUE(def.checkUsing(2));
  try {
    def.checkUsing(3);
    FAIL();
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Expecting CP, found VORAX(default).");
  }
  EXPECT_NE(log.find("L:def"), std::string::npos) << log;
}

TEST(ModelDefinition, FailedCheckRefusesReflection) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  std::istringstream in("int n = undefinedName;\n");
  QorKalModelSourceI source(&env, in, "bad.mod");
  QorKalModelDefinitionI def(source, handler);
  EXPECT_FALSE(def.read());
  EXPECT_FALSE(def.read());
  EXPECT_FALSE(handler.reports.empty());
  EXPECT_THROW(def.hasElementDefinition("n"), QorKalModelDefinitionI::CannotReflect);
  EXPECT_THROW(def.check(), QorKalModelDefinitionI::CannotCheck);
}

}  // namespace

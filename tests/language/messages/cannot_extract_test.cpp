#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/messages/error_handler.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

namespace {

class Thing : public QorExtractableI {
  QOR_RTTI_DECL(Thing, QorExtractableI)
public:
  Thing(QorEnvI* env, const char* label) : QorExtractableI(env), _label(label) {}
  void* extractToCP(QorAlgorithm) const override { return nullptr; }
  void* unextractFromCP(QorAlgorithm, void*) const override { return nullptr; }
  void* modifyCP(QorAlgorithm, void*) const override { return nullptr; }
  void visitSubExtractables(QorExtractableVisitor*) override {}
  void display(std::ostream& os) const override { os << _label; }

private:
  const char* _label;
};

class Refuser : public QorAlgorithmI {
public:
  explicit Refuser(QorEnvI* env) : QorAlgorithmI(env) {}
  long doExtract(const QorExtractableI*, void**) override { return 0; }
  long doRemove(const QorExtractableI*, void*) override { return 1; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 0; }
  double getObjValue() const override { return 0; }
  double getValue(const QorNumVarI*) const override { return 0; }
  double getValue(const QorObjectiveI*) const override { return 0; }
};

class Action : public QorKalErrorHandlerI::TryCatchAction {
public:
  Action(QorEnvI* env, const QorAlgorithmI* algorithm, std::vector<const QorExtractableI*> objects, bool change)
      : TryCatchAction(env), _algorithm(algorithm), _objects(objects), _change(change) {}
  void doTry() override {
    if (_change) {
      QorAlgorithm::CannotChangeException e(_algorithm);
      for (auto* o : _objects) e.add(o);
      throw e;
    }
    QorAlgorithm::CannotExtractException e(_algorithm);
    for (auto* o : _objects) e.add(o);
    throw e;
  }

private:
  const QorAlgorithmI* _algorithm;
  std::vector<const QorExtractableI*> _objects;
  bool _change;
};

const QorKalLocationI* thingLocation = nullptr;

}  // namespace

TEST(CannotExtract, OneReportPerObjectWithTheAlgorithmName) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  {
    std::ostringstream out;
    QorKalDefaultErrorHandlerI h(e, out);
    Thing* a = new (e) Thing(e, "x + y");
    Thing* b = new (e) Thing(e, "c1");
    Refuser* algorithm = new (e) Refuser(e);
    EXPECT_FALSE(h.tryCatch(new (e) Action(e, algorithm, {a, b, a}, false)));
    // Installed services: the solver's kind and the objects' locations.
    QorKalLocationI where(e, 4, 2, 4, 9, "m.mod");
    thingLocation = &where;
    QorKalErrorHandlerI::_algorithmKind = [](const QorAlgorithmI*) -> long { return 3; };
    QorKalErrorHandlerI::_extractableLocator = [](const QorExtractableI*) -> const QorKalLocationI& {
      return *thingLocation;
    };
    EXPECT_FALSE(h.tryCatch(new (e) Action(e, algorithm, {b}, true)));
    h.error(static_cast<const QorExtractableI*>(nullptr), "CP", 0);
    h.error(a, nullptr, 1);
    QorKalErrorHandlerI::_algorithmKind = nullptr;
    QorKalErrorHandlerI::_extractableLocator = nullptr;
    EXPECT_EQ(out.str(),
              "*** ERROR[GENERATE_103]: KAL cannot extract expression: x + y.\n"
              "*** ERROR[GENERATE_103]: KAL cannot extract expression: c1.\n"
              "*** ERROR[GENERATE_103] at 4:2-9 m.mod: CP cannot extract expression: c1.\n"
              "*** WARNING[GENERATE_103] at 4:2-9 m.mod: KAL cannot extract expression: x + y.\n");
    EXPECT_STREQ(QorKalErrorHandlerI::GetAlgorithmName(1), "VORAX(default)");
    EXPECT_STREQ(QorKalErrorHandlerI::GetAlgorithmName(2), "VORAX");
  }
  env.end();
}

// An extraction failure that names no object is still reported, so that the
// run cannot end as a success.
TEST(CannotExtract, AFailureWithoutObjectsIsStillAnError) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  {
    std::ostringstream out;
    QorKalDefaultErrorHandlerI h(e, out);
    Refuser* algorithm = new (e) Refuser(e);
    EXPECT_FALSE(h.tryCatch(new (e) Action(e, algorithm, {}, false)));
    EXPECT_FALSE(h.ok());
    EXPECT_NE(out.str().find("ERROR"), std::string::npos) << out.str();
  }
  env.end();
}

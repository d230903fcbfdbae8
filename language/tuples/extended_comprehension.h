// A comprehension with a body: the generators of a plain comprehension and
// the expression evaluated for every binding of their indexes. Set
// comprehensions and the union and intersection aggregates stand on it.
#pragma once

#include <iosfwd>

#include "modelling/expr/generator.h"

class QorGeneratorArray;

class QorExtendedComprehensionI : public QorComprehensionI {
  QOR_RTTI_DECL(QorExtendedComprehensionI, QorComprehensionI)
  QOR_CP_HOOKS_DECL(QorExtendedComprehensionI)
 public:
  // How the body is held: no use taken, or a use of the kind given.
  enum BodyKind : int32_t { NoBody = 0, IntBody = 1, NumBody = 2, AnyBody = 3 };

  // Copies the generator pointers (one use each); QorEmptyHandleException
  // when the array is empty.
  QorExtendedComprehensionI(QorEnvI* env, QorGeneratorArray generators, QorExtractableI* body);
  // Keeps the array, which must come from env's memory.
  QorExtendedComprehensionI(QorEnvI* env, long count, QorGeneratorI** generators, QorExtractableI* body);
  ~QorExtendedComprehensionI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  QorExtractableI* getBody() const { return _body; }
  int32_t getBodyKind() const { return _bodyKind; }
  void lockExtentExpr(QorExtractableI* body);
  void releaseExtentExpr(QorExtractableI* body);

  // The generators' text, without the body.
  void displayGenerators(std::ostream& os) const { QorComprehensionI::display(os); }

 private:
  QorExtractableI* _body;
  int32_t _bodyKind;
};

// Boxes for multi-dimensional placement and the constraints between boxes.
// Model objects only: no extraction translates them.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"

class QorNotOverlapConstraintI;
class QorContainmentConstraintI;
class QorOverlapInDimensionConstraintI;
class QorNotOverlapInDimensionConstraintI;
class QorPrecedenceInDimensionConstraintI;

class QorBoxI : public QorConstraintI {
  QOR_RTTI_DECL(QorBoxI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorBoxI)
 public:
  // Keeps the array objects it is given.
  QorBoxI(QorEnvI* env, long dimensions, QorIntVarArray origin, QorIntArray size, const char* name = nullptr);
  ~QorBoxI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  long getDimensions() const { return _dimensions; }
  QorIntVarArray getOrigin() const { return _origin; }
  QorIntArray getSize() const { return _size; }
  // Made on the first request, the same object afterwards.
  QorNotOverlapConstraintI* getNotOverlapConstraint();
  // Each call makes a new constraint with this box as the containing one.
  QorContainmentConstraintI* contains(QorBoxI* other);
  QorOverlapInDimensionConstraintI* overlapInDimension(QorBoxI* first, QorBoxI* second, long dimension);
  QorNotOverlapInDimensionConstraintI* notOverlapInDimension(QorBoxI* first, QorBoxI* second, long dimension);
  QorPrecedenceInDimensionConstraintI* precedenceInDimension(QorBoxI* first, QorBoxI* second, long dimension);

 private:
  long _dimensions;
  QorIntVarArray _origin;
  QorIntArray _size;
  QorNotOverlapConstraintI* _notOverlap = nullptr;
};

class QorBox : public QorConstraint {
 public:
  QorBox(QorBoxI* impl = nullptr) : QorConstraint(impl) {}
  // Copies both arrays; the box has no name.
  QorBox(const QorEnv& env, long dimensions, const QorIntVarArray& origin, const QorIntArray& size);
  QorBoxI* getImpl() const { return static_cast<QorBoxI*>(_impl); }
};

// The constraints over boxes: up to three boxes and a dimension; the boxes
// are referenced without uses. Display: "<prefix>[<id>]".
class QorBoxRelationI : public QorConstraintI {
 public:
  QorBoxI* getBox(long i) const { return _boxes[i]; }
  long getNbBoxes() const { return _nbBoxes; }
  void visitSubExtractables(QorExtractableVisitor* v) override;

 protected:
  QorBoxRelationI(QorEnvI* env, long nbBoxes, QorBoxI* a, QorBoxI* b, QorBoxI* c, const char* name)
      : QorConstraintI(env, name), _boxes{a, b, c}, _nbBoxes(nbBoxes) {}
  void displayLine(std::ostream& os, const char* prefix) const;
  // The clone's boxes, in the target environment's current cloning level.
  QorBoxI* clonedBox(QorEnvI* env, long i) const;

  QorBoxI* _boxes[3];
  long _nbBoxes;
};

class QorNotOverlapConstraintI : public QorBoxRelationI {
  QOR_RTTI_DECL(QorNotOverlapConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorNotOverlapConstraintI)
 public:
  QorNotOverlapConstraintI(QorEnvI* env, QorBoxI* box, const char* name = nullptr)
      : QorBoxRelationI(env, 1, box, nullptr, nullptr, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

class QorContainmentConstraintI : public QorBoxRelationI {
  QOR_RTTI_DECL(QorContainmentConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorContainmentConstraintI)
 public:
  QorContainmentConstraintI(QorEnvI* env, QorBoxI* containing, QorBoxI* contained, const char* name = nullptr)
      : QorBoxRelationI(env, 2, containing, contained, nullptr, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

// Two boxes related in one dimension, within a containing box.
class QorInDimensionI : public QorBoxRelationI {
 public:
  long getDimension() const { return _dimension; }

 protected:
  QorInDimensionI(QorEnvI* env, QorBoxI* containing, QorBoxI* first, QorBoxI* second, long dimension,
                  const char* name)
      : QorBoxRelationI(env, 3, containing, first, second, name), _dimension(dimension) {}
  long _dimension;
};

#define QOR_IN_DIMENSION_CLASS(X)                                                                         \
  class X : public QorInDimensionI {                                                                      \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                      \
    QOR_CP_HOOKS_DECL(X)                                                                                  \
   public:                                                                                                \
    X(QorEnvI* env, QorBoxI* containing, QorBoxI* first, QorBoxI* second, long dimension,                 \
      const char* name = nullptr)                                                                         \
        : QorInDimensionI(env, containing, first, second, dimension, name) {}                             \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                              \
    void display(std::ostream& os) const override;                                                        \
  };

QOR_IN_DIMENSION_CLASS(QorOverlapInDimensionConstraintI)
QOR_IN_DIMENSION_CLASS(QorNotOverlapInDimensionConstraintI)
QOR_IN_DIMENSION_CLASS(QorPrecedenceInDimensionConstraintI)

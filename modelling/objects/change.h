// The generic change notices: removal, destruction, names, models, and the
// base of add notices installed in chains.
#pragma once

#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

class QorModelI;

class QorRemoveFromAllChange : public QorChange {
  QOR_RTTI_DECL(QorRemoveFromAllChange, QorChange)
  QOR_CHANGE_HOOK_DECL(QorRemoveFromAllChange)
 public:
  explicit QorRemoveFromAllChange(QorExtractableArray array) : _array(array) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  bool isApplyingOnArray() const override { return true; }
  QorExtractableArray getChangedExtractableArray() const override { return _array; }

 private:
  QorExtractableArray _array;
};

class QorDestroyExtractable : public QorChange {
  QOR_RTTI_DECL(QorDestroyExtractable, QorChange)
  QOR_CHANGE_HOOK_DECL(QorDestroyExtractable)
 public:
  explicit QorDestroyExtractable(QorExtractableI* x) : _x(x) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _x; }

 private:
  QorExtractableI* _x;
};

class QorSetNameChange : public QorChange {
  QOR_RTTI_DECL(QorSetNameChange, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetNameChange)
 public:
  explicit QorSetNameChange(QorExtractableI* x) : _x(x) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _x; }

 private:
  QorExtractableI* _x;
};

class QorSetNameArrayChange : public QorChange {
  QOR_RTTI_DECL(QorSetNameArrayChange, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetNameArrayChange)
 public:
  explicit QorSetNameArrayChange(QorExtractableArray array) : _array(array) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  bool isApplyingOnArray() const override { return true; }
  QorExtractableArray getChangedExtractableArray() const override { return _array; }

 private:
  QorExtractableArray _array;
};

// Carries an array but is recognised by its type, not as an array notice.
class QorDestroyExtractableArray : public QorChange {
  QOR_RTTI_DECL(QorDestroyExtractableArray, QorChange)
  QOR_CHANGE_HOOK_DECL(QorDestroyExtractableArray)
 public:
  explicit QorDestroyExtractableArray(QorExtractableArray array) : _array(array) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableArray getChangedExtractableArray() const override { return _array; }

 private:
  QorExtractableArray _array;
};

class QorAddToModel : public QorChange {
  QOR_RTTI_DECL(QorAddToModel, QorChange)
  QOR_CHANGE_HOOK_DECL(QorAddToModel)
 public:
  QorAddToModel(QorModelI* model, QorExtractableArray array, long ownsArray = 0)
      : _model(model), _array(array), _ownsArray(ownsArray) {}
  ~QorAddToModel() override;
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override;
  QorModelI* getModel() const { return _model; }
  QorExtractableArray getArray() const { return _array; }

 private:
  QorModelI* _model;
  QorExtractableArray _array;
  long _ownsArray;
};

class QorAddOneToModel : public QorChange {
  QOR_RTTI_DECL(QorAddOneToModel, QorChange)
  QOR_CHANGE_HOOK_DECL(QorAddOneToModel)
 public:
  QorAddOneToModel(QorModelI* model, QorExtractableI* added) : _model(model), _added(added) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override;
  QorModelI* getModel() const { return _model; }
  QorExtractableI* getAdded() const { return _added; }

 private:
  QorModelI* _model;
  QorExtractableI* _added;
};

class QorRemoveFromModel : public QorChange {
  QOR_RTTI_DECL(QorRemoveFromModel, QorChange)
  QOR_CHANGE_HOOK_DECL(QorRemoveFromModel)
 public:
  QorRemoveFromModel(QorModelI* model, QorExtractableArray array, long ownsArray = 0)
      : _model(model), _array(array), _ownsArray(ownsArray) {}
  ~QorRemoveFromModel() override;
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override;
  QorModelI* getModel() const { return _model; }
  QorExtractableArray getArray() const { return _array; }

 private:
  QorModelI* _model;
  QorExtractableArray _array;
  long _ownsArray;
};

// Base of the add notices (column elements): a chain of notices, each adding
// one new object to its container.
class QorAddExtractable : public QorChange {
  QOR_RTTI_DECL(QorAddExtractable, QorChange)
 public:
  class CannotAddExtractableException : public QorException {
   public:
    CannotAddExtractableException()
        : QorException("Cannot add new QorExtractable to extractor", 0), _first(nullptr), _second(nullptr) {}

   private:
    void* _first;
    void* _second;
  };

  QorAddExtractable() : _next(nullptr), _obj(nullptr) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return const_cast<QorExtractableI*>(_obj); }
  virtual QorEnvI* getEnv() const;
  virtual QorAddExtractable* getCopy(QorEnvI* env) const = 0;
  virtual void destroy(QorEnvI* env) = 0;
  virtual QorExtractableI* what() const = 0;
  virtual void apply() = 0;
  virtual void setObj(const QorExtractableI* object) { _obj = object; }

  QorAddExtractable* getNext() const { return _next; }
  void setNext(QorAddExtractable* next) { _next = next; }
  const QorExtractableI* getObj() const { return _obj; }
  // Applies and broadcasts every notice of the chain for object, in order.
  void install(QorExtractableI* object) const;

 protected:
  mutable QorAddExtractable* _next;
  const QorExtractableI* _obj;
};

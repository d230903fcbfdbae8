// Models: the ordered list of objects that algorithms extract.
#pragma once

#include "modelling/objects/change.h"
#include "modelling/objects/extractable_array.h"

class QorModelI : public QorExtractableI {
  QOR_RTTI_DECL(QorModelI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorModelI)
 public:
  QorModelI(QorEnvI* env, const char* name = nullptr);
  ~QorModelI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isModel() const override { return true; }

  QorExtractableI* add(QorExtractableI* x);
  const QorExtractableArray& add(const QorExtractableArray& array);
  void remove(QorExtractableI* x);
  void remove(QorExtractableArray array);
  // Frees every cell at once, without notice.
  void clearElements() { _list.clear(); }
  const QorExtractableList& getList() const { return _list; }
  long getSize() const { return _list.getSize(); }

  class Iterator {
   public:
    explicit Iterator(const QorModelI* m) : _cell(m ? m->_list.getFirst() : nullptr) {}
    bool ok() const { return _cell != nullptr; }
    QorExtractableI* operator*() const { return _cell->elem; }
    Iterator& operator++() {
      _cell = _cell->next;
      return *this;
    }

   private:
    QorExtractableList::Cell* _cell;
  };

 private:
  QorExtractableList _list;
};

class QorModel : public QorExtractable {
 public:
  QorModel(QorModelI* impl = nullptr) : QorExtractable(impl) {}
  QorModel(QorEnv env, const char* name = nullptr);
  QorModelI* getImpl() const { return static_cast<QorModelI*>(_impl); }

  QorExtractable add(QorExtractable x) const;
  const QorExtractableArray& add(const QorExtractableArray& a) const;
  void remove(QorExtractable x) const;
  void remove(QorExtractableArray a) const;
  void expand(QorExtractable x, const char* a = nullptr, const char* b = nullptr) const;

  class Iterator : public QorModelI::Iterator {
   public:
    explicit Iterator(const QorModel& m) : QorModelI::Iterator(m.getImpl()) {}
  };
};

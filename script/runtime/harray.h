// Script arrays: objects with sparse elements and a length.
#pragma once

#include "script/runtime/hprim.h"

class QijHArray : public QijHStdObject {
 public:
  QijHArray(QijVirtualMachine* vm, int capacity, double growth);
  explicit QijHArray(const QijHArrayPtr& other);
  ~QijHArray() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHArray"; }
  int getType() override { return QIJ_TYPE_ARRAY; }
  QijStatus getProperty(const QijHValuePtr& key, QijHValuePtr& result) override;
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putProperty(const QijHValuePtr& key, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteProperty(const QijHValuePtr& key) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;

  void getElement(unsigned index, QijHValuePtr& out);
  void setElement(unsigned index, const QijHValuePtr& value);
  void deleteElement(unsigned index);
  void forceLength(const QijHValuePtr& value);
  static QijStatus toUInt32Index(const QijHValuePtr& key, unsigned& out);
  QijStatus decodeArgument(const QijHValuePtr& key, unsigned& index, int& isLength);
  QijStatus compare(QijHValue* a, QijHValue* b, const QijHValuePtr& compareFn, double& out);
  QijStatus qsort(QijUIntOTable::Pair* pairs, int lo, int hi, const QijHValuePtr& compareFn);
  QijStatus sort(const QijHValuePtr& compareFn);
  QijStatus join(const QijHStringPtr& separator, QijHValuePtr& out);
  void reverse();

  unsigned getLength() const { return _length; }
  void setLength(unsigned n) { _length = n; }
  QijUIntOTable& getElements() { return _elements; }
  int getElementCount() const { return _elements.getCount(); }

 private:
  unsigned _length;
  QijUIntOTable _elements;
};

// Multi-dimensional arrays of the language: names of items and sub-arrays,
// access cursors, the row-major iterator, comprehension filling, the base of
// the item-wise initialisers, conversions between element values and index
// values, and item copying. Defined in the language library, so that element
// views can name and walk arrays; the loader's entry point lives with the
// builder (language/builder/map_helper.h).
#pragma once

#include <iosfwd>
#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/types/value.h"
#include "modelling/env/arrays.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalLoader;
class QorKalLocationI;
class QorKalElementI;
class QorKalElementTableElementI;
class QorKalType;
class QorDiscreteDataCollectionI;
class QorGeneratorI;
class QorExtractableArray;
class QorNumCollectedMapI;
class QorExtractableCollectedMapI;
class QorTupleI;
class QorTuplePatternI;
class QorKalMultiByteHelper;
class QorKalErrorHandlerI;

// TEMPORARY: the generator array of comprehensions, until the modelling layer
// declares its own (it then defines QOR_HAS_GENERATOR_ARRAY).
#ifndef QOR_HAS_GENERATOR_ARRAY
#define QOR_HAS_GENERATOR_ARRAY 1
class QorGeneratorArray : public QorTypedArrayBase<QorGeneratorI*> {
 public:
  QorGeneratorArray(QorArrayI* impl = nullptr) : QorTypedArrayBase<QorGeneratorI*>(impl) {}
};
#endif

// Positions, one per dimension.
typedef QorIntArray QorIntFixedArray;

class QorKalMapHelper {
 public:
  // ---- names ----
  // Normalised form of text into out (room for 256 bytes).
  static void NormalizeName(const char* text, char* out);
  static std::string NormalizeName(const char* text);
  static void PrintDenormalizedName(std::ostream& out, const char* text);
  static void PrintIndex(std::ostream& out, const QorKalObject& value, long tupleFlag);
  static void PrintNormalizedName(std::ostream& out, const char* name, const QorMapIndexArray& values);
  static void PrintNormalizedNameAbsolute(std::ostream& out, const char* name, const QorMapIndexArray& values,
                                          long parenthesised);
  // Names an array and, with the names flag, its sub-arrays.
  static void SetName(QorMapI* array, const char* name, int threshold, long withNames, long consistentDump);
  static std::string GetMapNameFromItemName(const std::string& itemName);
  // The index at a position of an index set, as names print it.
  static void PrintIndex(std::ostream& out, const QorDiscreteDataCollectionI* set, long position, long tupleFlag);
  // Tuples and tuple patterns are printed by the tuple layer, which installs
  // its printer here (brackets "(" ")" with the flag set, "{" "}" without).
  typedef void (*TuplePrinter)(std::ostream& out, const QorKalObject& tuple, long tupleFlag);
  static void SetTuplePrinter(TuplePrinter printer);

  // ---- access cursors ----
  class AccessI : public QorRttiEnvObjectI {
    QOR_RTTI_DECL(QorKalMapHelper::AccessI, QorRttiEnvObjectI)
   public:
    AccessI(QorEnvI* env, QorAbstractMapI* array);
    AccessI(AccessI* parent, const QorKalObject& value);
    ~AccessI() override;
    bool isKalRefCounted() const override { return true; }

    QorKalObject getItem(const QorKalObject& value);
    QorAbstractMapI* getMap() const { return _array; }
    const QorMapIndexArray& getIndexValues() const { return _values; }
    long getDepth() const { return _depth; }

   private:
    QorAbstractMapI* _array;
    QorMapIndexArray _values;
    long _depth;
  };

  class AbsoluteAccessI : public QorRttiEnvObjectI {
    QOR_RTTI_DECL(QorKalMapHelper::AbsoluteAccessI, QorRttiEnvObjectI)
   public:
    AbsoluteAccessI(QorEnvI* env, QorAbstractMapI* array);
    AbsoluteAccessI(AbsoluteAccessI* parent, long position);
    ~AbsoluteAccessI() override;
    bool isKalRefCounted() const override { return true; }

    QorKalObject getItem(long position);
    void setItem(long position, const QorKalObject& value);
    long getAbsoluteIndex(long position);
    void printName(std::ostream& out) const;
    QorAbstractMapI* getMap() const { return _array; }
    const QorIntFixedArray& getPositions() const { return _positions; }
    long getDepth() const { return _depth; }

   private:
    void store(long position);
    QorAbstractMapI* _array;
    QorIntFixedArray _positions;
    long _depth;
  };

  // ---- row-major iterator ----
  class Iterator : public QorEnvObjectI {
   public:
    Iterator(QorAbstractMapI* array, long threshold, long consistentDump, long offset, long limit);
    Iterator(QorAbstractMapI* array, long threshold, long offset, long limit);
    ~Iterator() override;
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    bool ok() const { return _ok; }
    void next();
    void operator++() { next(); }
    void setOffset(long offset);
    long getAbsoluteItemIndex() const;
    long getPosition(long dimension) const { return _positions[dimension]; }
    const QorIntFixedArray& getPositions() const { return _positions; }
    QorMapI* getItemMap();
    static QorMapI* GetItemMap(QorMapI* array, const QorIntFixedArray& positions);
    void printIndex(std::ostream& out, long dimension, long tupleFlag) const;
    const char* indexToString(const std::string& prefix);
    const char* absoluteIndexToString(const std::string& prefix, long parenthesised);
    long getConstDumpValue() const { return _consistentDump; }
    void setConstDumpValue(long v) { _consistentDump = v; }
    bool isBig() const { return _big; }
    QorAbstractMapI* getArray() const { return _array; }

   private:
    void init(long offset, long limit);
    QorAbstractMapI* _array;
    bool _ok;
    int _threshold;
    bool _big;
    long _lastDimension;
    long _currentSize;
    std::ostringstream _stream;
    std::string _nameText;
    char* _nameBuffer;
    QorKalMultiByteHelper* _multiByte;
    long _consistentDump;
    long _remaining;
    QorMapI* _itemMapCache;
    QorIntFixedArray _positions;
  };

  // ---- comprehension filling ----
  static bool InitMapComprehension(QorKalLoader& loader, const QorKalLocationI& itemLocation,
                                   QorAbstractMapI* array, const QorGeneratorArray& generators,
                                   const QorMapIndexArray& indexes, const QorKalObject& item);
  // The same with the environment and error handler given directly (no loader needed).
  static bool InitMapComprehension(QorEnvI* env, QorKalErrorHandlerI& handler,
                                   const QorKalLocationI& itemLocation, QorAbstractMapI* array,
                                   const QorGeneratorArray& generators, const QorMapIndexArray& indexes,
                                   const QorKalObject& item);
  static void InternalInitMapComprehension(QorEnvI* env, QorMapI* array, const QorGeneratorArray& generators,
                                           const QorMapIndexArray& indexes, const QorKalObject& item,
                                           QorMapIndexArray& evaluated);

  // ---- base of the item-wise initialisers ----
  class Initializer : public QorKalInitializer {
   public:
    Initializer(QorEnvI* env, const QorKalType& type);
    Initializer(QorEnvI* env, const QorKalType& type, const QorKalLocationI& location);
    ~Initializer() override;

    void doInitialize(QorKalValue& value) override;
    virtual long getThreshold() const = 0;
    virtual long isConsistentDump() const = 0;
    virtual QorMapI* getMap() const = 0;
    virtual void initItem(QorMapI* itemArray, long position) = 0;
    virtual QorAbstractMapI* getAbstractMap() const;
    virtual void initItem(QorAbstractMapI* array, const QorIntFixedArray& positions);

    // Name of the item being initialised; only while doInitialize runs.
    const char* getName(const std::string& prefix);
    long getCount() const { return _count; }
    Iterator* getIterator() const { return _iterator; }

   protected:
    Iterator* _iterator = nullptr;
    long _count = -1;
  };

  // ---- conversions ----
  static QorKalObject ToMapIndex(const QorKalValue& value, QorEnvI* env);
  static QorKalObject ToMapIndex(const QorKalElementI& element);
  static QorKalValue FromMapItem(const QorKalObject& item);

  // ---- copying ----
  static void CopyItems(QorAbstractMapI* source, QorAbstractMapI* destination);
  static void CopyItems(QorMapI* source, QorExtractableArray* destination);
  static void CopyItems(QorMapI* source, QorNumArray* destination);
  static void CopyItems(QorMapI* source, QorIntArray* destination);
  static void CopyItems(QorNumCollectedMapI* source, QorIntArray* destination);
  static void CopyItems(QorNumCollectedMapI* source, QorAbstractMapI* destination);
  static void CopyItems(QorExtractableCollectedMapI* source, QorExtractableArray* destination);
  static void CopyItems(QorExtractableCollectedMapI* source, QorAbstractMapI* destination);

 private:
  static TuplePrinter _tuplePrinter;
};

class QorTupleMapI;
// Row of the item of an array of tuples at positions (one per dimension) in
// the array's item collection.
long QorKalTupleMapRow(const QorTupleMapI* array, const long* positions, long count);

// Shared basics of the script runtime: status codes, type codes, operator
// codes, the fill array and forward declarations of the main classes.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int QijBool;
#define QijTrue 1
#define QijFalse 0

enum QijStatus {
  QIJ_STAT_OK = 0,
  QIJ_STAT_ERROR = 1,
  QIJ_STAT_NOT_FOUND = 2,
  QIJ_STAT_NOT_NUMBER = 5,
  QIJ_STAT_INT_OVERFLOW = 6,
  QIJ_STAT_NOT_INTEGER = 7
};

enum QijValueType {
  QIJ_TYPE_UNDEFINED = 0,
  QIJ_TYPE_BOOLEAN = 1,
  QIJ_TYPE_NUMBER = 2,
  QIJ_TYPE_STRING = 3,
  QIJ_TYPE_ARRAY = 4,
  QIJ_TYPE_DATE = 5,
  QIJ_TYPE_NULL = 6,
  QIJ_TYPE_NATIVE = 7,
  QIJ_TYPE_OBJECT = 8
};

enum QijOperator {
  QIJ_OP_ADD = 0,
  QIJ_OP_SUB = 1,
  QIJ_OP_MUL = 2,
  QIJ_OP_DIV = 3,
  QIJ_OP_MOD = 4,
  QIJ_OP_BITAND = 5,
  QIJ_OP_BITOR = 6,
  QIJ_OP_BITXOR = 7,
  QIJ_OP_BITNOT = 8,
  QIJ_OP_LSHIFT = 9,
  QIJ_OP_RSHIFT = 10,
  QIJ_OP_URSHIFT = 11,
  QIJ_OP_EQ = 12,
  QIJ_OP_NEQ = 13,
  QIJ_OP_LE = 14,
  QIJ_OP_GE = 15,
  QIJ_OP_LT = 16,
  QIJ_OP_GT = 17,
  QIJ_OP_LOGNOT = 18,
  QIJ_OP_VOID = 19,
  QIJ_OP_TYPEOF = 20,
  // Used only inside the compiler while translating tokens.
  QIJ_OP_ASSIGN = 21,
  QIJ_OP_LOGAND = 22,
  QIJ_OP_LOGOR = 23,
  QIJ_OP_COMMA = 24
};

// Display text of an operator code, as the dumps show it ("'+'", ...).
const char* GetOperatorString(int op);

class QijVirtualMachine;
class QijHData;
class QijHDataPtr;
class QijHValue;
class QijHSymbol;
class QijHString;
class QijHSymbolMap;
class QijHEnvironment;
class QijHSourceDesc;
class QijHPropIterator;
class QijHArray;
class QijHVarSet;
class QijHExtensibleVarSet;
class QijHNumber;
class QijHInterpFunction;
class QijHCppHandle;
class QijRStatement;
class QijThunk;
class QijCallFrame;
class QijException;
class QijRuntimeError;
class QijMessageDescDb;
class QijHook;
class QijIde;
class QijValueArray;

// Growable array of untyped pointers; the first 20 live inside the object.
class _QijFillArray {
 public:
  _QijFillArray() : _buffer(_inline), _capacity(20), _count(0) {}
  ~_QijFillArray();
  _QijFillArray(const _QijFillArray&) = delete;
  _QijFillArray& operator=(const _QijFillArray&) = delete;

  void append(void* p);
  void resize(int n);
  void remove(int i);
  void store(void** out) const;
  void appendFrom(const _QijFillArray* other);

  int getCount() const { return _count; }
  int getCapacity() const { return _capacity; }
  void* operator[](int i) const { return _buffer[i]; }
  void** getBuffer() const { return _buffer; }
  bool isInline() const { return _buffer == _inline; }

 private:
  void* _inline[20];
  void** _buffer;
  int _capacity;
  int _count;
};

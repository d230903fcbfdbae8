// Names of array items and sub-arrays: index printing, the name-safe form,
// the reader-facing form and the naming of new arrays.
#include <cctype>
#include <cstring>
#include <ostream>
#include <sstream>

#include "modelling/env/md5.h"
#include "language/elements/map_helper.h"
#include "language/elements/tuple_support.h"
#include "language/messages/exceptions.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

const char* const kNotATuple = "ASSERT FAILED: Map Item is not a tuple.";

// Bytes kept as they are besides letters and digits.
bool IsKeptPunctuation(unsigned char c) {
  switch (c) {
    case '!': case '"': case '#': case '$': case '%': case '&': case '\'': case '(': case ')':
    case ',': case '.': case ';': case '@': case '_': case '`': case '{': case '}': case '~':
      return true;
    default:
      return false;
  }
}

char NormalizeByte(unsigned char c) {
  if (c < 0x80 && std::isalnum(c)) return (char)c;
  if (c >= 0x80) return '.';
  if (c == '+') return '#';
  if (c == '-') return '_';
  if (IsKeptPunctuation(c)) return (char)c;
  return '.';
}

void PrintString(std::ostream& out, const char* text) {
  out << '"';
  if (text) {
    out << text;
  } else {
    out.setstate(std::ios::badbit);
  }
  out << '"';
}

void PrintFloat(std::ostream& out, double v) {
  std::ios::fmtflags flags = out.flags();
  std::streamsize precision = out.precision();
  out.unsetf(std::ios::floatfield);
  out.precision(6);
  out << v;
  out.flags(flags);
  out.precision(precision);
}

// A set inside a tuple: "(" items ")" for sets of numbers and strings, "{" items "}" otherwise.
void PrintIndexCollection(std::ostream& out, const QorDiscreteDataCollectionI* set) {
  if (!set) {
    out << "()";
    return;
  }
  bool plain = set->isIntCollection() || set->isNumCollection() || set->isAnySet() || set->isSymbolSet();
  out << (plain ? '(' : '{');
  for (long i = 0, n = set->getSize(); i < n; ++i) {
    if (i) out << ',';
    if (set->isIntCollection()) {
      out << set->getIntValue(i);
    } else if (set->isNumCollection()) {
      PrintFloat(out, set->getNumValue(i));
    } else {
      PrintString(out, set->getStringValue(i));
    }
  }
  out << (plain ? ')' : '}');
}

void PrintIndexTuple(std::ostream& out, const QorTupleI* tuple, long tupleFlag) {
  out << (tupleFlag ? '(' : '{');
  const QorTupleSchemaI* schema = tuple->getSchema();
  bool keyed = schema->getKeyPropertyFlag() != 0;
  bool first = true;
  for (long c = 0, n = schema->getSize(); c < n; ++c) {
    if (keyed && !schema->hasKeyProperty(c)) continue;
    if (!first) out << ',';
    first = false;
    const QorColumnDefinitionI* column = schema->getColumn(c);
    if (column->isTuple()) {
      QorTupleI* sub = QorKalMakeFieldTuple(tuple, c);
      PrintIndexTuple(out, sub, tupleFlag);
      delete sub;
      continue;
    }
    switch (column->getType()) {
      case QorColInt: out << tuple->getIntValue(c); break;
      case QorColNum: PrintFloat(out, tuple->getNumValue(c)); break;
      case QorColSymbol: {
        QorSymbolI* symbol = tuple->getSymbolValue(c);
        PrintString(out, symbol ? symbol->getName() : "");
        break;
      }
      case QorColIntCollection:
      case QorColNumCollection:
      case QorColAnyCollection:
        PrintIndexCollection(out, static_cast<const QorDiscreteDataCollectionI*>(tuple->getCollectionValue(c)));
        break;
      default: break;
    }
  }
  out << (tupleFlag ? ')' : '}');
}

void PrintIndexPattern(std::ostream& out, const QorTuplePatternI* pattern, long tupleFlag) {
  if (pattern->getStatus() == QorTuplePatternI::NotConstant) throw QorKalAssertFailed(__FILE__, __LINE__);
  out << (tupleFlag ? '(' : '{');
  for (long i = 0, n = pattern->getCount(); i < n; ++i) {
    if (i) out << ',';
    const QorKalObject& item = *pattern->getItem(i);
    uint32_t type = item.getType();
    auto* object = static_cast<QorRttiEnvObjectI*>(item.getPointer());
    if (type == QorObjectBase::Int) {
      out << item.getInt();
    } else if (type == QorObjectBase::Num) {
      PrintFloat(out, item.getNum());
    } else if (type == QorObjectBase::Symbol) {
      auto* symbol = static_cast<QorSymbolI*>(item.getPointer());
      PrintString(out, symbol ? symbol->getName() : "");
    } else if (type == QorObjectBase::String) {
      PrintString(out, static_cast<const char*>(item.getPointer()));
    } else if (type & (QorObjectBase::IntCollection | QorObjectBase::NumCollection | QorObjectBase::SymbolCollection)) {
      out << '$';
    } else if (object && object->isType(QorTuplePatternI::GetTypeInfo())) {
      PrintIndexPattern(out, static_cast<QorTuplePatternI*>(object), tupleFlag);
    } else if (type & QorObjectBase::Tuple) {
      if (!object || !object->isType(QorTupleI::GetTypeInfo())) throw QorWrongUsage(kNotATuple);
      PrintIndexTuple(out, static_cast<QorTupleI*>(object), tupleFlag);
    }
  }
  out << (tupleFlag ? ')' : '}');
}

// Tuples and constant tuple patterns as index values.
void PrintTupleValue(std::ostream& out, const QorKalObject& value, long tupleFlag) {
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (object && object->isType(QorTuplePatternI::GetTypeInfo())) {
    PrintIndexPattern(out, static_cast<QorTuplePatternI*>(object), tupleFlag);
  } else if (object && object->isType(QorTupleI::GetTypeInfo())) {
    PrintIndexTuple(out, static_cast<QorTupleI*>(object), tupleFlag);
  } else {
    throw QorWrongUsage(kNotATuple);
  }
}

}  // namespace

QorKalMapHelper::TuplePrinter QorKalMapHelper::_tuplePrinter = nullptr;

void QorKalMapHelper::SetTuplePrinter(TuplePrinter printer) { _tuplePrinter = printer; }

void QorKalMapHelper::NormalizeName(const char* text, char* out) {
  if (!text) {
    out[0] = '\0';
    return;
  }
  size_t length = std::strlen(text);
  size_t n = length < 255 ? length : 255;
  for (size_t i = 0; i < n; ++i) out[i] = NormalizeByte((unsigned char)text[i]);
  out[n] = '\0';
  if (length > 255) {
    qorkalutil::MD5Digest digest;
    qorkalutil::computeMD5Digest(text, &digest);
    out[222] = '_';
    std::memcpy(out + 223, digest.text, 32);
    out[255] = '\0';
  }
}

std::string QorKalMapHelper::NormalizeName(const char* text) {
  char buffer[256];
  NormalizeName(text, buffer);
  return std::string(buffer);
}

void QorKalMapHelper::PrintDenormalizedName(std::ostream& out, const char* text) {
  if (!text) return;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '(': out << '['; break;
      case ')': out << ']'; break;
      case '{': out << '<'; break;
      case '}': out << '>'; break;
      default: out << *p;
    }
  }
}

void QorKalMapHelper::PrintIndex(std::ostream& out, const QorDiscreteDataCollectionI* set, long position,
                                 long tupleFlag) {
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (set->isIntCollection()) {
    if (!set->isType(QorIntCollectionI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    out << static_cast<const QorIntCollectionI*>(set)->getValue(position);
    return;
  }
  if (set->isNumCollection()) {
    if (!set->isType(QorNumCollectionI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    PrintFloat(out, static_cast<const QorNumCollectionI*>(set)->getValue(position));
    return;
  }
  if (set->isTupleSet() || set->isTupleCollection()) {
    auto* tuples = const_cast<QorTupleCollectionI*>(static_cast<const QorTupleCollectionI*>(set));
    QorEvalTupleI row(tuples->getEnv(), tuples, position);
    PrintIndexTuple(out, &row, tupleFlag);
    return;
  }
  if (set->isAnySet() || set->isSymbolSet()) {
    if (!set->isType(QorAnyCollectionI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* symbol = static_cast<QorSymbolI*>(static_cast<const QorAnyCollectionI*>(set)->getValue(position));
    PrintString(out, symbol ? symbol->getName() : nullptr);
    return;
  }
  out << '%' << position;
}

void QorKalMapHelper::PrintIndex(std::ostream& out, const QorKalObject& value, long tupleFlag) {
  uint32_t type = value.getType();
  switch (type) {
    case QorObjectBase::Int:
      out << value.getInt();
      return;
    case QorObjectBase::Num:
      PrintFloat(out, value.getNum());
      return;
    case QorObjectBase::String:
      PrintString(out, static_cast<const char*>(value.getPointer()));
      return;
    case QorObjectBase::Symbol: {
      auto* symbol = static_cast<QorSymbolI*>(value.getPointer());
      PrintString(out, symbol ? symbol->getName() : nullptr);
      return;
    }
    case QorObjectBase::Tuple:
    case QorObjectBase::TuplePattern:
      if (_tuplePrinter) {
        _tuplePrinter(out, value, tupleFlag);
      } else {
        PrintTupleValue(out, value, tupleFlag);
      }
      return;
    default:
      break;
  }
  // Tuple-like values that are not plain tuples.
  if ((type & QorObjectBase::Tuple) && !(type & QorObjectBase::Object)) throw QorWrongUsage(kNotATuple);
  // A numeric expression as index (no value yet) is shown as written.
  if ((type & QorObjectBase::Object) && (type & (QorObjectBase::Int | QorObjectBase::Num)) && value.getPointer())
    return static_cast<const QorExtractableI*>(value.getPointer())->display(out);
  out << '%' << value.getPointer();
}

void QorKalMapHelper::PrintNormalizedName(std::ostream& out, const char* name, const QorMapIndexArray& values) {
  if (!name) return;
  out << name;
  for (long i = 0; i < values.getSize(); ++i) {
    out << '(';
    PrintIndex(out, values[i], 0);
    out << ')';
  }
}

void QorKalMapHelper::PrintNormalizedNameAbsolute(std::ostream& out, const char* name,
                                                  const QorMapIndexArray& values, long parenthesised) {
  if (!name) return;
  out << name;
  for (long i = 0; i < values.getSize(); ++i) {
    if (parenthesised) {
      out << '(';
      PrintIndex(out, values[i], 0);
      out << ')';
    } else {
      out << '#';
      PrintIndex(out, values[i], 0);
    }
  }
}

namespace {

void SetSubMapName(QorMapI* array, const char* name, bool big, long withNames, long consistentDump) {
  array->setName(name);
  if (array->getNbDim() <= 1 || !withNames) return;
  QorDiscreteDataCollectionI* set = array->getIndexer(0);
  long size = set ? set->getSize() : 0;
  std::ostringstream text;
  text.imbue(std::locale::classic());
  for (long p = 0; p < size; ++p) {
    text.str("");
    text << name;
    if (!big || consistentDump) {
      text << '(';
      QorKalMapHelper::PrintIndex(text, set, p, consistentDump);
      text << ')';
    } else {
      text << '#' << p;
    }
    if (p >= array->getSize()) throw QorMapOutOfBoundException(array, QorKalObject(set->getMapItem(p)));
    QorMapI* sub = array->getSubMap(p);
    if (!sub) continue;
    std::string subName = text.str();
    if (big) {
      SetSubMapName(sub, subName.c_str(), true, withNames, consistentDump);
    } else {
      char normalized[256];
      QorKalMapHelper::NormalizeName(subName.c_str(), normalized);
      SetSubMapName(sub, normalized, false, withNames, consistentDump);
    }
  }
}

}  // namespace

void QorKalMapHelper::SetName(QorMapI* array, const char* name, int threshold, long withNames,
                              long consistentDump) {
  if (!name) return;
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  bool big = threshold != -1 && array->getTotalSize() >= threshold;
  SetSubMapName(array, name, big, withNames, consistentDump);
}

std::string QorKalMapHelper::GetMapNameFromItemName(const std::string& itemName) {
  size_t at = itemName.find('(');
  if (at == std::string::npos) at = itemName.find('#');
  if (at == std::string::npos) return "?";
  return itemName.substr(0, at);
}

#include "language/printer/forms_tuples.h"

#include <ostream>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/env/symbol.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tupleset.h"

#include "language/printer/printer.h"

namespace {

void printCellValue(QorKalPrinterI& p, const QorKalTupleBufferCell& cell) {
  if (cell.kind == 7) {
    p.printNumber((double)cell.intValue);
  } else if (cell.kind == 8) {
    p.printNumber(cell.numValue);
  } else if (cell.stringColumn) {
    p.printString(cell.object ? static_cast<const char*>(cell.object) : "");
  } else if (cell.kind == 9) {
    p.print(static_cast<const QorRttiEnvObjectI*>(cell.object));
  } else {
    *p.getStream() << "?";
  }
}

// Whether two paths of the same depth d part at their element d - 2.
bool partsAbove(const std::vector<long>& q, const std::vector<long>& p, size_t d) {
  return d > 1 && q.size() == d && p.size() == d && q[d - 2] != p[d - 2];
}

}  // namespace

void QorKalPrintTupleBufferCells(QorKalPrinterI& printer, const std::vector<QorKalTupleBufferCell>& cells) {
  std::ostream& out = *printer.getStream();
  static const std::vector<long> kNoPath;
  const std::vector<long>* previous = &kNoPath;
  size_t d = 0;
  bool first = true;
  for (const QorKalTupleBufferCell& cell : cells) {
    const size_t e = cell.path.size();
    const bool sibling = e == d && partsAbove(cell.path, *previous, d);
    if (e < d) {
      for (size_t i = e; i < d; ++i) out << ">";
    } else if (sibling) {
      out << ">";
    }
    if (!first) out << ", ";
    first = false;
    if (e > d) {
      for (size_t i = d; i < e; ++i) out << "<";
    } else if (sibling) {
      out << "<";
    }
    printCellValue(printer, cell);
    d = e;
    previous = &cell.path;
  }
  for (size_t i = 0; i < d; ++i) out << ">";
}

namespace {

// The cells of a tuple, leaf after leaf, as <a, b, ...>.
std::string printedCells(QorEnvI* env, QorTupleCellArray cells) {
  std::ostringstream out;
  QorKalPrinterI printer(env);
  printer.setStream(&out);
  out << "<";
  for (long i = 0, n = cells.getImpl() ? cells.getSize() : 0; i < n; ++i) {
    if (i) out << ", ";
    if (cells.isIntValue(i)) {
      printer.printNumber((double)cells.getIntValue(i));
    } else if (cells.isNumValue(i)) {
      printer.printNumber(cells.getNumValue(i));
    } else if (cells.isSymbolValue(i)) {
      printer.printSymbol(cells.getSymbolValue(i));
    } else {
      out << "?";
    }
  }
  out << ">";
  return out.str();
}

const char* collectionName(const QorDataCollectionI* collection) {
  auto* discrete = dynamic_cast<const QorDiscreteDataCollectionI*>(collection);
  const char* name = discrete ? discrete->getName() : nullptr;
  return name ? name : "?";
}

bool convertTupleExceptions(QorKalErrorHandlerI& handler, const QorException& exception,
                            const QorKalLocationI& location, long asWarning) {
  const QorKalMessages::Key* key = nullptr;
  std::string set, item, reference;
  if (auto* e = dynamic_cast<const QorTupleCollection::DuplicatedException*>(&exception)) {
    key = dynamic_cast<const QorTupleCollection::DuplicatedKey*>(e) ? &QorKalMessages::MODEL_DUPLICATE_KEY
                                                                    : &QorKalMessages::MODEL_DUPLICATE_TUPLE;
    set = collectionName(e->getCollection());
    item = printedCells(handler.getEnv(), e->getCells());
  }
  if (!key) return false;
  QorKalMessageImpl message(*key, set, item);
  if (asWarning) {
    handler.warning(message, location);
  } else {
    handler.error(message, location);
  }
  return true;
}

}  // namespace

void QorKalRegisterTupleExceptionConverters() { QorKalErrorHandlerI::RegisterConverter(&convertTupleExceptions); }

// ---- tuples, tuple sets and schemas ----

namespace {

void printTuple(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* tuple = static_cast<const QorTupleI*>(object);
  std::ostream& out = *p->getStream();
  QorTupleCollectionI* collection = tuple->getCollection();
  if (!collection) {
    out << "<UNKNOWN COLLECTION>";
    return;
  }
  long row = tuple->getIndex();
  if (row < 0 || row >= collection->getSize()) {
    out << "<UNKNOWN> in ";
    p->print(collection);
    return;
  }
  const QorTupleSchemaI* schema = collection->getSchema();
  out << "<";
  for (long c = 0, n = schema->getSize(); c < n; ++c) {
    if (c) out << ",";
    const QorColumnDefinitionI* column = schema->getColumn(c);
    if (column->isTuple()) {
      QorTupleI* sub = tuple->makeTupleValue(c);
      p->print(sub);
      delete sub;
      continue;
    }
    switch (column->getType()) {
      case QorColInt: p->printNumber((double)tuple->getIntValue(c)); break;
      case QorColNum: p->printNumber(tuple->getNumValue(c)); break;
      case QorColSymbol: p->printSymbol(tuple->getSymbolValue(c)); break;
      case QorColIntCollection:
      case QorColNumCollection:
      case QorColAnyCollection:
        p->print(static_cast<const QorRttiEnvObjectI*>(tuple->getCollectionValue(c)));
        break;
      default: break;
    }
  }
  out << ">";
}

// A buffer on a row is that row; a detached one is written from its cells.
void printTupleBuffer(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* buffer = static_cast<const QorTupleBufferI*>(object);
  if (buffer->getIndex() >= 0) {
    printTuple(p, object);
    return;
  }
  const QorTupleCollectionI* collection = buffer->getCollection();
  const QorTupleSchemaI* schema = collection ? collection->getSchema() : nullptr;
  QorTuplePathBufferI* local = buffer->getLocalBuffer();
  std::vector<QorKalTupleBufferCell> cells;
  for (long i = 0, n = local ? local->getSize() : 0; i < n; ++i) {
    const QorTuplePath* path = local->getPath(i);
    QorKalTupleBufferCell cell;
    for (long k = 0; k < path->getLength(); ++k) cell.path.push_back(path->getIndex(k));
    const QorTupleCell& value = path->getCell();
    cell.kind = value.type;
    if (value.type == 7) {
      cell.intValue = QorTuplePath::GetIntValue(value);
    } else if (value.type == 8) {
      cell.numValue = QorTuplePath::GetNumValue(value);
    } else {
      void* any = QorTuplePath::AnyOf(value);
      cell.stringColumn = schema && schema->getColumnType(path->getPath()) == QorColSymbol;
      cell.object = cell.stringColumn && any ? static_cast<const void*>(static_cast<QorSymbolI*>(any)->getName()) : any;
    }
    cells.push_back(cell);
  }
  QorKalPrintTupleBufferCells(*p, cells);
}

void printTupleSet(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* set = static_cast<const QorTupleSetI*>(object);
  std::ostream& out = *p->getStream();
  if (const char* name = set->getName()) {
    p->printName(name, set);
    return;
  }
  if (set->isSortedAsc()) out << "sorted ";
  else if (set->isSortedDesc()) out << "reversed ";
  out << "{";
  for (long i = 0, n = set->getSize(); i < n; ++i) {
    if (i) out << ", ";
    QorEvalTupleI row(set->getEnv(), const_cast<QorTupleSetI*>(set), i);
    row.display(out);
  }
  out << "}";
}

void printTupleCollection(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* collection = static_cast<const QorTupleCollectionI*>(object);
  if (const char* name = collection->getName()) {
    p->printName(name, collection);
    return;
  }
  *p->getStream() << "[*]";
}

void printTupleConst(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* constant = static_cast<const QorTupleConstI*>(object);
  p->print(constant->getTuple());
}

void printColumn(std::ostream& out, QorKalPrinterI* p, const QorTupleSchemaI* schema, long c) {
  const QorColumnDefinitionI* column = schema->getColumn(c);
  if (schema->hasKeyProperty(c)) out << "key ";
  QorArrayI* indexes = column->getData();
  switch (column->getType()) {
    case QorColInt: out << "int "; break;
    case QorColNum: out << "float "; break;
    case QorColSymbol: out << "string "; break;
    default:
      if (column->isTuple()) out << "tuple? ";
      else if (column->getType() == QorColIntCollection) out << (indexes ? "int " : "{int} ");
      else if (column->getType() == QorColNumCollection) out << (indexes ? "float " : "{float} ");
      else if (column->getType() == QorColAnyCollection) out << "{string} ";
      else out << "? ";
  }
  const char* name = column->getNameText();
  out << (name ? name : "?");
  if (indexes && (column->getType() == QorColIntCollection || column->getType() == QorColNumCollection)) {
    for (long i = 0; i < indexes->getSize(); ++i) {
      out << "[";
      p->print(static_cast<const QorRttiEnvObjectI*>(indexes->at<void*>(i)));
      out << "]";
    }
  }
}

void printSchema(QorKalPrinterI* p, const QorRttiEnvObjectI* object) {
  auto* schema = static_cast<const QorTupleSchemaI*>(object);
  std::ostream& out = *p->getStream();
  if (!schema) {
    out << "tuple ? {?}";
    return;
  }
  const char* name = schema->getNameText();
  out << "tuple " << (name ? name : "?") << " { ";
  for (long c = 0, n = schema->getSize(); c < n; ++c) {
    printColumn(out, p, schema, c);
    out << "; ";
  }
  out << "}";
}

}  // namespace

void QorKalRegisterTuplePrintForms(QorKalPrinterI& printer) {
  printer.registerPrinter(QorTupleI::GetTypeIndex(), &printTuple);
  printer.registerPrinter(QorTupleBufferI::GetTypeIndex(), &printTupleBuffer);
  printer.registerPrinter(QorTupleSetI::GetTypeIndex(), &printTupleSet);
  printer.registerPrinter(QorSortedTupleSetI::GetTypeIndex(), &printTupleSet);
  printer.registerPrinter(QorAscSortedTupleSetI::GetTypeIndex(), &printTupleSet);
  printer.registerPrinter(QorDescSortedTupleSetI::GetTypeIndex(), &printTupleSet);
  printer.registerPrinter(QorTupleCollectionI::GetTypeIndex(), &printTupleCollection);
  printer.registerPrinter(QorTupleConstI::GetTypeIndex(), &printTupleConst);
  printer.registerPrinter(QorTupleSchemaI::GetTypeIndex(), &printSchema);
}

#include "language/printer/forms_tuples.h"

#include <ostream>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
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

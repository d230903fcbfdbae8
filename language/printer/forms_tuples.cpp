#include "language/printer/forms_tuples.h"

#include <ostream>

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

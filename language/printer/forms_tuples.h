// Printed form of a detached tuple buffer: its cells written from their paths,
// nested tuples opened and closed as the paths go deeper or shallower.
#pragma once

#include <vector>

class QorKalPrinterI;

// TEMPORARY: one cell of a detached tuple buffer's path list, until the tuple
// buffers of the tuple layer exist and hand out their own.
struct QorKalTupleBufferCell {
  std::vector<long> path;     // column indexes from the outer tuple down to the field
  int kind = 0;               // 7 integer, 8 float, 9 object
  bool stringColumn = false;  // the schema's column at the path holds strings
  long intValue = 0;
  double numValue = 0;
  const void* object = nullptr;  // the text of a string column, else a printable object
};

// Writes the cells as nested tuples, for example <1, <2, 3>, 4>.
void QorKalPrintTupleBufferCells(QorKalPrinterI& printer, const std::vector<QorKalTupleBufferCell>& cells);

// Makes the duplicate-key and duplicate-tuple exceptions of tuple sets
// reported with their own messages (registered once).
void QorKalRegisterTupleExceptionConverters();

// Registers the forms of tuples, tuple sets and collections, tuple constants
// and tuple schemas.
void QorKalRegisterTuplePrintForms(QorKalPrinterI& printer);

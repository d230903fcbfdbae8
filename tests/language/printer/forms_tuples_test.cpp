// Detached tuple buffers written from their cell paths.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/printer/forms_tuples.h"
#include "language/printer/printer.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"

namespace {

QorKalTupleBufferCell intCell(std::vector<long> path, long v) {
  QorKalTupleBufferCell c;
  c.path = std::move(path);
  c.kind = 7;
  c.intValue = v;
  return c;
}

QorKalTupleBufferCell numCell(std::vector<long> path, double v) {
  QorKalTupleBufferCell c;
  c.path = std::move(path);
  c.kind = 8;
  c.numValue = v;
  return c;
}

QorKalTupleBufferCell textCell(std::vector<long> path, const char* text) {
  QorKalTupleBufferCell c;
  c.path = std::move(path);
  c.kind = 9;
  c.stringColumn = true;
  c.object = text;
  return c;
}

std::string written(QorEnvI* env, const std::vector<QorKalTupleBufferCell>& cells) {
  QorKalPrinterI printer(env);
  std::ostringstream os;
  printer.setStream(&os);
  QorKalPrintTupleBufferCells(printer, cells);
  printer.setStream(nullptr);
  return os.str();
}

TEST(FormsTupleBuffer, PathsOpenAndCloseNestedTuples) {
  QorEnv env;
  struct Case {
    std::vector<QorKalTupleBufferCell> cells;
    const char* text;
  } cases[] = {
      {{intCell({0}, 1), intCell({1}, 2), intCell({2}, 3)}, "<1, 2, 3>"},
      {{intCell({0}, 1), intCell({1, 0}, 2), intCell({1, 1}, 3), intCell({2}, 4)}, "<1, <2, 3>, 4>"},
      // From (1,1) to (2,0): the nested tuple is closed and a new one opened.
      {{intCell({0}, 1), intCell({1, 0}, 2), intCell({1, 1}, 3), intCell({2, 0}, 4), intCell({2, 1}, 5)},
       "<1, <2, 3>, <4, 5>>"},
      {{intCell({0, 0, 0}, 1), intCell({1}, 2)}, "<<<1>>, 2>"},
      {{numCell({0}, 2.5), numCell({1}, -1.0), textCell({2}, "a b"), textCell({3}, nullptr)},
       "<2.5, (-1), \"a b\", \"\">"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(written(env.getImpl(), c.cells), c.text);
  env.end();
}

TEST(FormsTupleBuffer, ObjectsAndUnknownKinds) {
  QorEnv env;
  auto* range = new (env.getImpl()) QorIntRangeI(env.getImpl(), 1, 3);
  range->setName("R");
  QorKalTupleBufferCell object;
  object.path = {0};
  object.kind = 9;
  object.object = static_cast<const QorRttiEnvObjectI*>(range);
  QorKalTupleBufferCell odd;
  odd.path = {1};
  odd.kind = 3;
  EXPECT_EQ(written(env.getImpl(), {object, odd}), "<R, ?>");
  env.end();
}

}  // namespace

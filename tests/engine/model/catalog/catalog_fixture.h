// A model with a catalog and a reporter, and nodes of any type and flavor.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"

// A node of a chosen type, subtype, flavor and children.
class CatalogTestNode final : public QacLaNodeBase<CatalogTestNode> {
 public:
  CatalogTestNode(QacLaModel* m, QacLaType t, unsigned subtype, long n, QacLaObject** children)
      : QacLaNodeBase(m, t, subtype, n, children, nullptr) {}
  uint64_t hashArgs() const override { return uint64_t(getId()); }
  bool hasIdenticalArgs(const QacLaObject* o) const override { return o == this; }
};

class CatalogFixture : public ::testing::Test {
 protected:
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "test"};
  QacLaModelReaderBase reader{&model};
  static constexpr int64_t kCurrent = 22120;

  QacLaObject* node(QacLaFlavor flavor, QacLaType type = QacLaType::UserObject, unsigned subtype = 0,
                    std::initializer_list<QacLaObject*> children = {}) {
    long n = long(children.size());
    QacLaObject** block = n ? model.createObjectBlock(n, std::vector<QacLaObject*>(children).data()) : nullptr;
    void* mem = model.allocBlock(sizeof(CatalogTestNode));
    CatalogTestNode* x = new (mem) CatalogTestNode(&model, type, subtype, n, block);
    x->setFlavor(flavor);
    return x;
  }

  // Codes and texts of the stored errors, one "code text" per entry.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (int64_t i = 0; i < reporter._errors->getNbMessages(); ++i) {
      const QacLaMessage& m = reporter._errors->getMessage(i);
      out.push_back(std::to_string(m.code) + " " + m.text);
    }
    return out;
  }
};

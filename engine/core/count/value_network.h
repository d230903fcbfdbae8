// The bipartite variable/value network of the domain-consistent
// all-different and distribute: a matching within each value's cardinality
// bounds, repaired by augmenting paths at each propagation, then filtered by
// strongly connected components of the residual graph. The matching is not
// trailed; it is repaired at the next propagation.
#pragma once

#include <cstdint>
#include <iosfwd>

class QacZTRManagerI;
class QacZTRIntVarI;
class QacZTRNewHashTable;
class QacZTRValueNetworkI;

class QacZTRVnXNodeI {
public:
  long _matched;
  QacZTRIntVarI* _var;
  QacZTRVnXNodeI* _parent = nullptr;
  QacZTRVnXNodeI* _queueNext = nullptr;
  QacZTRVnXNodeI* _nextSame = nullptr;
  QacZTRVnXNodeI* _prevSame = nullptr;
  unsigned char _visited = 0;
};

class QacZTRVnDNodeI {
public:
  enum Flag : unsigned char { Visited = 1, Finished = 2, Closed = 4 };
  long _number = 0;
  QacZTRVnXNodeI* _parent = nullptr;
  QacZTRVnDNodeI* _stackNext = nullptr;  // the node pushed just before
  unsigned char _flags = 0;
  long _low = 0;
  QacZTRVnXNodeI* _head = nullptr;
  long _count = 0;
  QacZTRIntVarI* _card = nullptr;  // null: the network's shared capacity
  QacZTRVnXNodeI* _hint = nullptr;
};

class QacZTRVnSearchForPathI {
public:
  QacZTRVnSearchForPathI(QacZTRValueNetworkI* network, long mode) : _network(network), _mode(mode) {}
  // A path from the start node; applied on success.
  bool perform(QacZTRVnXNodeI* start);
  bool bfsC();
  bool stopCondition(QacZTRVnXNodeI* node);
  void pushOnQueue(QacZTRVnXNodeI* node);
  void cleanQueue(QacZTRVnXNodeI* node);

  QacZTRValueNetworkI* _network;
  QacZTRVnXNodeI* _tail = nullptr;
  long _excluded = 0;
  long _mode;
  long _value = 0;  // found value (mode 1) or target (mode 0)
  QacZTRVnXNodeI* _end = nullptr;
};

class QacZTRVnRemoveArcI {
public:
  explicit QacZTRVnRemoveArcI(QacZTRValueNetworkI* network) : _network(network) {}
  void perform(QacZTRVnDNodeI* valueNode, long value);
  void previsit(QacZTRVnDNodeI* valueNode, QacZTRVnXNodeI* parent);
  // The first unbound variable node from the current one along its list.
  QacZTRVnXNodeI* skipBound(QacZTRVnXNodeI* node) const;
  void updateInf(QacZTRVnDNodeI* node, const QacZTRVnDNodeI* other) {
    if (other->_low < node->_low) node->_low = other->_low;
  }
  void emptyQueue(QacZTRVnDNodeI* valueNode);

  QacZTRVnDNodeI* _top = nullptr;
  long _counter = 0;
  QacZTRValueNetworkI* _network;
  QacZTRVnXNodeI* _current = nullptr;
  long _cursor = 0;
  long _sinkClosed = 0;
};

class QacZTRValueNetworkI {
public:
  enum Filter : long { Variables = 1, Values = 2 };
  // The all-different form over the union of the domains.
  QacZTRValueNetworkI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n, long flags);
  // The distribute form, completed by init when posted.
  QacZTRValueNetworkI(QacZTRManagerI* manager, long flags);
  // values: the distinct values of the domains and of the counted values.
  void init(QacZTRIntVarI* const* cards, const long* countedValues, long nbCards, QacZTRIntVarI* const* variables,
            long n, long flags, const long* values, long nbValues);
  void buildXandDNodes(QacZTRIntVarI* const* variables, long n, const long* values, long nbValues);

  // 1 when a feasible matching exists (after filtering), 0 when the caller fails.
  long performGAC();
  long isConsistent();
  void update();
  long augmentXNode(QacZTRVnXNodeI* node);
  long augmentDNode(long value);
  long reduceDNode(long value);
  void pathStep(QacZTRVnSearchForPathI* search, QacZTRVnXNodeI* node);
  void matchXNode(QacZTRVnXNodeI* node, long value);
  void deleteMatching(QacZTRVnXNodeI* node);
  void memorizePreviousMatching();
  void restorePreviousMatching();
  void variablesFiltering();
  void valuesFiltering();
  QacZTRVnDNodeI* getDNode(long value) const;
  void cleanAllXNode();
  void cleanAllDNode();
  long cardMin(const QacZTRVnDNodeI* d) const;
  long cardMax(const QacZTRVnDNodeI* d) const;
  long unmatched() const { return _minValue - 1; }
  void printXNode(std::ostream& out) const;
  void printDNode(std::ostream& out) const;
  void print(std::ostream& out) const;

  QacZTRManagerI* _manager;
  long _minValue = 0;
  long _nbVars = 0;
  long _nbValues = 0;
  long _nbCards = 0;
  QacZTRVnDNodeI* _valueNodes = nullptr;
  QacZTRVnXNodeI* _varNodes = nullptr;
  QacZTRIntVarI* const* _cards = nullptr;
  QacZTRNewHashTable* _valueIndex = nullptr;
  const long* _countedValues = nullptr;
  long* _previousMatching = nullptr;
  QacZTRVnRemoveArcI _arcRemover;
  QacZTRVnSearchForPathI _varSearch;
  QacZTRVnSearchForPathI _valueSearch;
  long _filterFlags = 0;
  // Capacity of the values without a cardinality variable of their own.
  long _sharedCardMax = 1;
  // Working counts of the values filtering.
  long _searches = 0;
};

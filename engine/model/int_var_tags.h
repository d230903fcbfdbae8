// Tags of the engine model's integer variables, one 64-bit word per node id:
// their role among equal variables and where they occur (symbolic
// constraints, the objective, element indexes, counts, small domains).
#pragma once

#include <iosfwd>

#include "engine/core/memory/ext_array.h"

class QacAllocator;
class QacLaModel;
class QacLaObject;

class QacIntVarTags {
public:
  enum TagId : long {
    NONE = -1,
    REFERENT = 0,
    PIVOT = 1,
    DEPENDENT = 2,
    AUXILIARY = 3,
    TableElement = 4,
    AllowedAssignments = 5,
    ForbiddenAssignments = 6,
    Alldiff = 7,
    DistributeCard = 8,
    PackItem = 9,
    Inverse = 10,
    Subcircuit = 11,
    Objective = 12,
    Domain = 13,
    Index = 14,
    Count = 15,
    UnaryAsExpression = 16,
    DiffAsExpression = 17,
    NumberOfTags = 18
  };

  explicit QacIntVarTags(QacAllocator* allocator) : _allocator(allocator), _tags(allocator) {}
  ~QacIntVarTags() { _tags.reset(); }
  QacIntVarTags(const QacIntVarTags&) = delete;
  QacIntVarTags& operator=(const QacIntVarTags&) = delete;

  void tag(const QacLaObject* node, long id) { tagId(nodeId(node), id); }
  void tagId(long nodeId, long id);
  bool hasTag(const QacLaObject* node, long id) const { return hasTagId(nodeId(node), id); }
  bool hasTagId(long nodeId, long id) const;
  long getWord(long nodeId) const { return nodeId >= 0 && nodeId < _tags.getSize() ? _tags[nodeId] : 0; }
  // Or-s word into the node's tags, growing the table as tag does.
  void addWord(long nodeId, long word);
  long getCount() const { return _tags.getSize(); }
  long getCapacity() const { return _tags.getCapacity(); }

  static const char* getTagName(long id);
  static double getTagValuation(long) { return 1; }
  double getIdValuation(long nodeId) const;

  void displayVarTags(std::ostream& out, const QacLaObject* node) const;
  void displayTaggedVariables(std::ostream& out, const QacLaModel* model) const;
  void displayVarByConstraintType(std::ostream& out, const QacLaModel* model) const;
  void display(std::ostream& out, const QacLaModel* model) const;

private:
  static long nodeId(const QacLaObject* node);
  void useIndex(long nodeId);

  QacAllocator* _allocator;
  QacZTRExtArray<long> _tags;
};

// Constraints whose strength of propagation can be chosen. A posted
// constraint's level can only be raised.
#pragma once

#include <cstdint>

#include "engine/core/constraints/int_types.h"

enum QacFilterLevel : int32_t { QacFilterLow = 0, QacFilterBasic = 1, QacFilterMedium = 2, QacFilterExtended = 3 };

// Keys of the manager's table of default levels.
enum QacFilterLevelConstraint : int32_t {
  QacAllDiffCt = 0,
  QacDistributeCt = 1,
  QacSequenceCt = 2,
  QacAllMinDistanceCt = 3,
};

class QacZTRConstraintWithFilterI : public QacZTRConstraintI {
public:
  QacZTRConstraintWithFilterI(QacZTRManagerI* manager, QacFilterLevelConstraint kind, QacFilterLevel level);

  // The chosen level, else the manager's default for the kind.
  QacFilterLevel getFilterLevel() const;
  bool setFilterLevel(QacFilterLevel level) override;
  // Sets up the extra propagation a level needs; false when unsupported.
  virtual bool defineFilterLevel(QacFilterLevel level) { return true; }
  // Called by post: the level in force, or the wrong-level exception.
  void initFilterLevel();
  // Links c to this constraint and adds it; later level changes reach it.
  void addFilterLevelCt(QacZTRConstraintWithFilterI* c);
  void changeLevelForAddedCt(QacFilterLevel level) const;

  QacFilterLevelConstraint getKind() const { return _kind; }
  QacFilterLevel getConstructedLevel() const { return _constructedLevel; }

  // Words, so that the trail can save them.
  int64_t _levelSet = 0;
  int64_t _level;
  QacFilterLevel _constructedLevel;
  QacFilterLevelConstraint _kind;
  QacZTRConstraintWithFilterI* _linked = nullptr;
  QacZTRConstraintWithFilterI* _nextLinked = nullptr;
};

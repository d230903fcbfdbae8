#include "engine/core/alldiff/filter_level.h"

#include "engine/core/base/exception.h"
#include "engine/core/manager/objective_filter.h"
#include "engine/model/errors/reporter.h"

QacZTRConstraintWithFilterI::QacZTRConstraintWithFilterI(QacZTRManagerI* manager, QacFilterLevelConstraint kind,
                                                         QacFilterLevel level)
    : QacZTRConstraintI(manager), _level(level), _constructedLevel(level), _kind(kind) {}

QacFilterLevel QacZTRConstraintWithFilterI::getFilterLevel() const {
  if (_levelSet) return static_cast<QacFilterLevel>(_level);
  if (QacZTRDefaultFilterLevelI* defaults = _manager->getDefaultFilterLevel())
    return static_cast<QacFilterLevel>(defaults->getFilterLevel(_kind));
  return _kind == 5 ? QacFilterLow : QacFilterBasic;
}

bool QacZTRConstraintWithFilterI::setFilterLevel(QacFilterLevel level) {
  if (hasBeenPosted()) {
    const QacFilterLevel current = getFilterLevel();
    if (level < current) throw QacLaErrorReporter::exceptionIllegalInferenceLevelChange();
    if (level != current) {
      if (level != _constructedLevel && !defineFilterLevel(level))
        throw QacLaErrorReporter::exceptionWrongInferenceLevel();
      _manager->saveValue(&_level);
      _manager->saveValue(&_levelSet);
    }
  }
  _level = level;
  _levelSet = 1;
  return true;
}

void QacZTRConstraintWithFilterI::initFilterLevel() {
  if (!defineFilterLevel(getFilterLevel())) throw QacLaErrorReporter::exceptionWrongInferenceLevel();
}

void QacZTRConstraintWithFilterI::addFilterLevelCt(QacZTRConstraintWithFilterI* c) {
  _manager->saveValue(&_linked);
  _manager->saveValue(&c->_nextLinked);
  c->_nextLinked = _linked;
  _linked = c;
  add(c);
}

void QacZTRConstraintWithFilterI::changeLevelForAddedCt(QacFilterLevel level) const {
  for (QacZTRConstraintWithFilterI* c = _linked; c; c = c->_nextLinked) c->setFilterLevel(level);
}

// The environment's memory of copies made while cloning model objects.
#pragma once

class QorEnvI;
class QorExtractableI;
class QorArrayI;
class QorExpanderI;

class QorCloneManager {
 public:
  explicit QorCloneManager(QorEnvI* env);
  ~QorCloneManager();
  QorCloneManager(const QorCloneManager&) = delete;
  QorCloneManager& operator=(const QorCloneManager&) = delete;

  long lock();
  void unlock();
  long isLocked() const { return _lock; }
  long lockLevel() const;
  void unlockLevel(long level) { clearLevel(level); }
  void clear();
  void clearLevel(long level);
  void setMaxId(long id);
  QorExtractableI* getClone(QorExtractableI* x);
  void setClone(QorExtractableI* x, QorExtractableI* copy);
  bool hasClone(QorExtractableI* x) const;
  long pushExpander();
  QorExpanderI* getExpander() const { return _expander; }
  void setExpander(QorExpanderI* e) { _expander = e; }

 private:
  QorEnvI* _env;
  long _lock;
  QorArrayI* _clones;
  QorArrayI* _recorded;
  QorExpanderI* _expander;
};

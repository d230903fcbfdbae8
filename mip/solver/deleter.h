// The deleter that the solver object installs while it extracts, changes or solves.
#pragma once

#include "modelling/env/destroyable.h"

class QorExtractableArray;

class VrxEmptyDeleterI : public QorBaseDeleterI {
  QOR_RTTI_DECL(VrxEmptyDeleterI, QorBaseDeleterI)
 public:
  VrxEmptyDeleterI(QorEnvI* env, long flag);
  void apply(const QorChange&, const QorExtractableI*) override {}
  void removeFromAll(long) override {}
  void addToBeExtracted(QorExtractableI*) override {}
  void removeToBeExtracted(QorExtractableI*) override {}
  void inhibit(long) override {}
  void end(QorExtractableI* object, long keep) override;
  void fastEnd(QorExtractableI* object) override { end(object, 0); }
  void end(QorExtractableArray objects, long keep) override;
  void setVerbosityLevel(long) override {}
  void addLink(QorExtractableI*, QorExtractableI*) override {}
  void removeLink(QorExtractableI*, QorExtractableI*) override {}
  bool hasLink(QorExtractableI*, QorExtractableI*) override { return false; }
  virtual void addLink(QorExtractableI*, QorExtractableArray) {}
  virtual void removeLink(QorExtractableI*, QorExtractableArray) {}
  virtual bool sendFullChange() { return false; }
  virtual void setSendFullChange(long) {}
  virtual void setSendFullChange() {}

  long removeFromAllFirst;
  QorEnvI* env;
};

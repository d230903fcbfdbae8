// The recording profiler: a tree of sections with time and memory figures,
// trace lines on entry and exit, and the "Profiler Report" of the closed tree.
#pragma once

#include <iosfwd>

#include "language/printer/profiler.h"
#include "modelling/env/rtti.h"

class ProfilerNode;

class QorKalDefaultProfilerI : public QorKalProfilerI {
  QOR_RTTI_DECL(QorKalDefaultProfilerI, QorKalProfilerI)
 public:
  // Read interface of a node of the closed tree.
  class Node : public QorEnvObjectI {
   public:
    explicit Node(QorEnvI* env) : QorEnvObjectI(env) {}
    virtual Section getSection() const = 0;
    virtual const char* getName() const = 0;
    virtual bool hasLocation() const = 0;
    virtual const QorKalLocationI& getLocation() const = 0;
    virtual double getTime() const = 0;
    virtual double getSelfTime() const = 0;
    virtual long getPeakMemory() const = 0;
    virtual long getLocalMemory() const = 0;
    virtual long getCount() const = 0;
    virtual unsigned long getNodes() const = 0;
    virtual bool isRoot() const = 0;
    virtual const Node& getParent() const = 0;
    virtual bool isLeaf() const = 0;
    virtual const Node& getFirstChild() const = 0;
    virtual bool isLast() const = 0;
    virtual const Node& getNext() const = 0;
    const char* getSectionPropertyName() const { return QorKalProfilerI::GetSectionPropertyName(getSection()); }
  };

  explicit QorKalDefaultProfilerI(QorEnvI* env);
  QorKalDefaultProfilerI(QorEnvI* env, std::ostream& trace);
  ~QorKalDefaultProfilerI() override;

  void open();
  void close();

  void enterSection(Section section, const char* name) override;
  void reenterSection(Section section, const char* name) override;
  void exitSection(Section section) override;
  void enterInit(const char* name) override;
  void enterExecute(const char* name) override;
  void exitInit(const char* name) override;
  void exitExecute(const char* name) override;
  bool isInSection(Section section) const override;
  void setLocation(const QorKalLocationI& location) override;
  void printReport(std::ostream& out) const override;

  bool hasRoot() const { return _root != nullptr; }
  // Closes the tree first.
  const Node& getRoot() const;
  std::ostream& getTraceStream() const;

  static void PrintReport(std::ostream& out, const Node& total, const Node& first, int depth);
  static void FormatMemoryAsSummary(std::ostream& out, long bytes);
  static double GetPercentage(double value, double total);

 protected:
  virtual void traceEnter(Section section, const char* name);
  virtual void traceExit(Section section, const char* name);

  // The recording steps, shared with the progress adapter. Each returns the
  // interned name when something was recorded, null otherwise.
  const char* recordEntry(Section section, const char* name);
  void recordExit();
  // Re-enters an earlier sibling of the cursor of this kind and name, or
  // records a new entry; returns the interned name when recorded.
  const char* recordReentry(Section section, const char* name);
  // Time reading of the innermost open section; null cursor: no section.
  ProfilerNode* innermost() const;
  const char* internName(const char* name);
  static double NodeTime(const ProfilerNode& node);

  ProfilerNode* _root;
  ProfilerNode* _current;
  std::ostream* _traceStream;
  EnvProfilerInfoProvider* _envProvider;
};

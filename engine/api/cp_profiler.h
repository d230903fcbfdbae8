// The profiler hook of the constraint solver object: the solver reports its
// phases through it. The default hook records nothing.
#pragma once

class QorCPProfilerI {
 public:
  enum Section { Extraction = 0, InitialPropagation = 1, Search = 2, ImproveSolution = 3, PresentSolution = 4 };
  virtual ~QorCPProfilerI() {}
  virtual void enterSection(Section, const char*) { ++_count; }
  virtual void exitSection(Section, const char*) {}
  long getCount() const { return _count; }

 protected:
  long _count = 0;
};

// Opens a section for the life of the object, closing it on every way out.
class QorCPProfilerSection {
 public:
  QorCPProfilerSection(QorCPProfilerI* profiler, QorCPProfilerI::Section section, const char* name)
      : _profiler(profiler), _section(section), _name(name) {
    _profiler->enterSection(_section, _name);
  }
  ~QorCPProfilerSection() { _profiler->exitSection(_section, _name); }
  QorCPProfilerSection(const QorCPProfilerSection&) = delete;
  QorCPProfilerSection& operator=(const QorCPProfilerSection&) = delete;

 private:
  QorCPProfilerI* _profiler;
  QorCPProfilerI::Section _section;
  const char* _name;
};

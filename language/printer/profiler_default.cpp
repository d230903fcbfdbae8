#include "language/printer/profiler_default.h"

#include <cstring>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "modelling/env/env.h"

namespace {
const char* const kLocationContext = "QorKalDefaultProfilerI";
}

// A section of the tree; an unfilled node (kind -1) is the cursor.
class ProfilerNode : public QorKalDefaultProfilerI::Node {
 public:
  ProfilerNode(QorEnvI* env, ProfilerNode* parentNode) : Node(env), parent(parentNode) {}

  QorKalProfilerI::Section getSection() const override { return section; }
  const char* getName() const override { return name; }
  bool hasLocation() const override { return location != nullptr && location != &QorKalLocationI::UNKNOWN; }
  const QorKalLocationI& getLocation() const override {
    if (!hasLocation()) throw QorKalAssertFailed(__FILE__, __LINE__);
    return *location;
  }
  double getTime() const override { return time; }
  double getSelfTime() const override { return selfTime; }
  long getPeakMemory() const override { return peakMemory; }
  long getLocalMemory() const override { return localMemory; }
  long getCount() const override { return reentries + 1; }
  unsigned long getNodes() const override { return nodes; }
  bool isRoot() const override { return parent == nullptr; }
  const Node& getParent() const override {
    if (isRoot()) throw QorKalAssertFailed(__FILE__, __LINE__);
    return *parent;
  }
  bool isLeaf() const override { return firstChild == nullptr; }
  const Node& getFirstChild() const override {
    if (isLeaf()) throw QorKalAssertFailed(__FILE__, __LINE__);
    return *firstChild;
  }
  bool isLast() const override { return next == nullptr; }
  const Node& getNext() const override {
    if (isLast()) throw QorKalAssertFailed(__FILE__, __LINE__);
    return *next;
  }

  // Deletes the children and the following siblings, not the node itself.
  void endDeep() {
    if (firstChild) {
      firstChild->endDeep();
      delete firstChild;
      firstChild = nullptr;
    }
    if (next) {
      next->endDeep();
      delete next;
      next = nullptr;
    }
  }

  // Sums the subtree up (and, from a first child, its following siblings).
  void aggregate() {
    nodes += 1;
    double childTime = 0;
    long childPeak = 0;
    if (firstChild) {
      firstChild->aggregate();
      for (ProfilerNode* c = firstChild; c; c = c->next) {
        nodes += c->nodes;
        childTime += c->time;
        if (c->peakMemory > childPeak) childPeak = c->peakMemory;
      }
    }
    if (reentries > 0) localMemory = localMemory / (reentries + 1);
    selfTime = time - childTime;
    if (childPeak > peakMemory) peakMemory = childPeak;
    if (!prev)
      for (ProfilerNode* s = next; s; s = s->next) s->aggregate();
  }

  // Takes the node out of its parent's child list.
  void unlink() {
    if (parent && parent->firstChild == this) parent->firstChild = next;
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
  }

  // Appends the node as the last child of newParent.
  void appendTo(ProfilerNode* newParent) {
    parent = newParent;
    if (!newParent) return;
    if (!newParent->firstChild) {
      newParent->firstChild = this;
      return;
    }
    ProfilerNode* last = newParent->firstChild;
    while (last->next) last = last->next;
    last->next = this;
    prev = last;
  }

  ProfilerNode* parent;
  ProfilerNode* firstChild = nullptr;
  ProfilerNode* prev = nullptr;
  ProfilerNode* next = nullptr;
  QorKalProfilerI::InfoProvider* provider = nullptr;
  QorKalProfilerI::Section section = -1;
  const char* name = nullptr;
  const QorKalLocationI* location = nullptr;
  double time = 0;
  double selfTime = 0;
  long peakMemory = 0;
  long localMemory = 0;
  unsigned long nodes = 0;
  long reentries = 0;
};

namespace {

// Pauses every provider of the profiler for the bookkeeping of one step.
class Paused {
 public:
  explicit Paused(const QorKalProfilerI& profiler) : _profiler(profiler) { _profiler.pauseProvider(); }
  ~Paused() { _profiler.resumeProvider(); }

 private:
  const QorKalProfilerI& _profiler;
};

std::string Title(const QorKalMessages::Key& key) {
  QorKalMessageImpl message(key);
  const char* text = message.getLocalized();
  return text ? text : "";
}

}  // namespace

QorKalDefaultProfilerI::QorKalDefaultProfilerI(QorEnvI* env)
    : QorKalProfilerI(env), _root(nullptr), _current(nullptr), _traceStream(nullptr), _envProvider(nullptr) {}

QorKalDefaultProfilerI::QorKalDefaultProfilerI(QorEnvI* env, std::ostream& trace)
    : QorKalProfilerI(env), _root(nullptr), _current(nullptr), _traceStream(&trace), _envProvider(nullptr) {}

QorKalDefaultProfilerI::~QorKalDefaultProfilerI() {
  if (_env && _env->isEnding()) return;
  if (_current) {
    // Never closed: the environment provider is still on the stack.
    _current->unlink();
    delete _current;
    _current = nullptr;
  }
  if (_envProvider) {
    if (getTopProvider() == _envProvider) popProvider(*_envProvider);
    delete _envProvider;
    _envProvider = nullptr;
  }
  if (_root) {
    _root->endDeep();
    delete _root;
    _root = nullptr;
    QorKalLocationI::PopLocations(_env, kLocationContext);
  }
}

const char* QorKalDefaultProfilerI::internName(const char* name) { return _env->intern(name ? name : ""); }

double QorKalDefaultProfilerI::NodeTime(const ProfilerNode& node) { return node.time; }

ProfilerNode* QorKalDefaultProfilerI::innermost() const { return _current ? _current->parent : nullptr; }

void QorKalDefaultProfilerI::open() {
  if (_root) return;
  _root = new (_env) ProfilerNode(_env, nullptr);
  _envProvider = new EnvProfilerInfoProvider(_env);
  pushProvider(*_envProvider);
  ProfilerNode* cursor;
  const char* empty;
  {
    Paused paused(*this);
    cursor = new (_env) ProfilerNode(_env, _root);
    empty = internName("");
  }
  _root->firstChild = cursor;
  _root->section = ROOT;
  _root->name = empty;
  _root->provider = getTopProvider();
  _root->time = _root->provider->getCurrentTime();
  _root->provider->getCurrentMemory(_root->peakMemory, _root->localMemory);
  _current = cursor;
  QorKalLocationI::PushLocations(_env, kLocationContext);
}

const char* QorKalDefaultProfilerI::recordEntry(Section section, const char* name) {
  if (!_current) return nullptr;
  ProfilerNode* cursor = _current;
  ProfilerNode* fresh;
  const char* interned;
  {
    Paused paused(*this);
    interned = internName(name);
    fresh = new (_env) ProfilerNode(_env, cursor);
  }
  cursor->firstChild = fresh;
  cursor->section = section;
  cursor->name = interned;
  cursor->provider = getTopProvider();
  cursor->time = cursor->provider->getCurrentTime();
  cursor->provider->getCurrentMemory(cursor->peakMemory, cursor->localMemory);
  _current = fresh;
  return interned;
}

void QorKalDefaultProfilerI::recordExit() {
  if (!_current) return;
  ProfilerNode* s = _current->parent;
  if (!s) return;  // more exits than entries: nothing left to close
  s->time = s->provider->getCurrentTime() - s->time;
  long peak = 0, local = 0;
  s->provider->getCurrentMemory(peak, local);
  s->localMemory = local - s->localMemory;
  s->peakMemory = peak - s->peakMemory;
  s->provider->pause();
  ProfilerNode* cursor = _current;
  cursor->unlink();
  cursor->parent = nullptr;
  // The cursor goes last among S's siblings.
  ProfilerNode* last = s;
  while (last->next) last = last->next;
  last->next = cursor;
  cursor->prev = last;
  cursor->parent = s->parent;
  if (s->parent && !s->parent->firstChild) s->parent->firstChild = cursor;
  s->provider->resume();
}

const char* QorKalDefaultProfilerI::recordReentry(Section section, const char* name) {
  if (!_current) return nullptr;
  const char* interned;
  {
    Paused paused(*this);
    interned = internName(name);
  }
  ProfilerNode* found = nullptr;
  for (ProfilerNode* c = _current->prev; c; c = c->prev) {
    if (c->section == section && c->name &&
        (c->name == interned || std::strcmp(c->name, interned) == 0)) {
      found = c;
      break;
    }
  }
  if (!found) return recordEntry(section, interned);
  ProfilerNode* cursor = _current;
  cursor->unlink();
  cursor->appendTo(found);
  found->time = found->provider->getCurrentTime() - found->time;
  long peak = 0, local = 0;
  found->provider->getCurrentMemory(peak, local);
  found->peakMemory = peak - found->peakMemory;
  found->localMemory = local - found->localMemory;
  found->reentries += 1;
  return interned;
}

void QorKalDefaultProfilerI::enterSection(Section section, const char* name) {
  if (isIgnoreSection(section)) return;
  open();
  const char* recorded = recordEntry(section, name);
  traceEnter(section, recorded ? recorded : name);
}

void QorKalDefaultProfilerI::reenterSection(Section section, const char* name) {
  if (isIgnoreSection(section)) return;
  open();
  const char* recorded = recordReentry(section, name);
  traceEnter(section, recorded ? recorded : name);
}

void QorKalDefaultProfilerI::exitSection(Section section) {
  if (isIgnoreSection(section)) return;
  recordExit();
  traceExit(section, nullptr);
}

void QorKalDefaultProfilerI::enterInit(const char* name) {
  const char* recorded = recordEntry(INIT, name);
  traceEnter(INIT, recorded ? recorded : name);
}

void QorKalDefaultProfilerI::enterExecute(const char* name) {
  const char* recorded = recordEntry(EXECUTE, name);
  traceEnter(EXECUTE, recorded ? recorded : name);
}

void QorKalDefaultProfilerI::exitInit(const char* name) {
  recordExit();
  traceExit(INIT, name);
}

void QorKalDefaultProfilerI::exitExecute(const char* name) {
  recordExit();
  traceExit(EXECUTE, name);
}

bool QorKalDefaultProfilerI::isInSection(Section section) const {
  ProfilerNode* open = innermost();
  return open && open->section == section;
}

void QorKalDefaultProfilerI::setLocation(const QorKalLocationI& location) {
  ProfilerNode* open = innermost();
  if (!open) return;
  Paused paused(*this);
  open->location = QorKalLocationI::CopyLocation(location, kLocationContext);
}

void QorKalDefaultProfilerI::close() {
  if (!_current) return;
  while (_current->parent && _current->parent->section != ROOT) {
    Section open = _current->parent->section;
    // An ignored kind would not close; close it without notice.
    if (isIgnoreSection(open)) recordExit();
    else exitSection(open);
  }
  recordExit();
  if (_root) _root->aggregate();
  {
    Paused paused(*this);
    ProfilerNode* cursor = _current;
    cursor->unlink();
    delete cursor;
  }
  _current = nullptr;
  if (_envProvider) {
    popProvider(*_envProvider);
    if (!_env->isEnding()) delete _envProvider;
    _envProvider = nullptr;
  }
}

const QorKalDefaultProfilerI::Node& QorKalDefaultProfilerI::getRoot() const {
  if (!_root) throw QorKalAssertFailed(__FILE__, __LINE__);
  const_cast<QorKalDefaultProfilerI*>(this)->close();
  return *_root;
}

void QorKalDefaultProfilerI::printReport(std::ostream& out) const {
  if (!_root) return;
  const Node& root = getRoot();
  PrintReport(out, root, root, 0);
}

std::ostream& QorKalDefaultProfilerI::getTraceStream() const {
  if (!_traceStream) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_traceStream;
}

void QorKalDefaultProfilerI::traceEnter(Section section, const char* name) {
  if (!_traceStream) return;
  std::ostream& out = *_traceStream;
  out << "--> " << GetSectionLocalizedString(section);
  if (name) out << " " << name;
  if (ProfilerNode* open = innermost())
    out << " at " << open->time << "s " << open->peakMemory << "B " << open->localMemory << "B ";
  out << std::endl;
}

void QorKalDefaultProfilerI::traceExit(Section section, const char* name) {
  if (!_traceStream) return;
  std::ostream& out = *_traceStream;
  out << "<-- " << GetSectionLocalizedString(section);
  if (name) out << " " << name;
  out << std::endl;
}

// --- the report ---

double QorKalDefaultProfilerI::GetPercentage(double value, double total) {
  if (total > -1e-6 && total < 1e-6) {
    if (value > -1e-6 && value < 1e-6) return 0;
    return value > 0 ? 100 : -100;
  }
  return value * 100 / total;
}

void QorKalDefaultProfilerI::FormatMemoryAsSummary(std::ostream& out, long bytes) {
  // Unsigned magnitude: the most negative long has no positive counterpart.
  unsigned long magnitude = bytes < 0 ? 0UL - (unsigned long)bytes : (unsigned long)bytes;
  const char* unit;
  double value;
  if (magnitude > 1073741823UL) {
    unit = "G";
    value = (double)bytes / 1073741824.0;
  } else if (magnitude > 1048575UL) {
    unit = "M";
    value = (double)bytes / 1048576.0;
  } else if (magnitude < 1024UL) {
    unit = "B";
    value = (double)bytes;
  } else {
    unit = "K";
    value = (double)bytes / 1024.0;
  }
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << value;
  std::string number = text.str();
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  out << std::setw(8) << number << std::setw(2) << unit;
}

void QorKalDefaultProfilerI::PrintReport(std::ostream& out, const Node& total, const Node& first, int depth) {
  std::streamsize precision = out.precision();
  char fill = out.fill(' ');
  out << std::right << std::fixed;
  if (depth == 0) {
    out << "Profiler Report" << std::endl;
    out << " " << std::setw(8) << Title(QorKalMessages::PROFILER_TITLE_TIME8) << "      " << std::setw(10)
        << Title(QorKalMessages::PROFILER_TITLE_PEAKMEM10) << "      " << std::setw(8)
        << Title(QorKalMessages::PROFILER_TITLE_SELFTIME8) << "      " << std::setw(10)
        << Title(QorKalMessages::PROFILER_TITLE_LOCALMEM10) << "      " << std::setw(6)
        << Title(QorKalMessages::PROFILER_TITLE_COUNT6) << " " << std::setw(6)
        << Title(QorKalMessages::PROFILER_TITLE_NODES6) << " " << Title(QorKalMessages::PROFILER_TITLE_DESCRIPTION)
        << std::endl;
  }
  const double totalTime = total.getTime();
  const double totalPeak = (double)total.getPeakMemory();
  for (const Node* n = &first; n; n = n->isLast() ? nullptr : &n->getNext()) {
    out << " " << std::setprecision(3) << std::setw(8) << n->getTime();
    out << " " << std::setprecision(0) << std::setw(4) << GetPercentage(n->getTime(), totalTime) << "%";
    FormatMemoryAsSummary(out, n->getPeakMemory());
    out << " " << std::setprecision(0) << std::setw(4) << GetPercentage((double)n->getPeakMemory(), totalPeak) << "%";
    out << std::setprecision(3) << std::setw(8) << n->getSelfTime();
    out << " " << std::setprecision(0) << std::setw(4) << GetPercentage(n->getSelfTime(), totalTime) << "%";
    FormatMemoryAsSummary(out, n->getLocalMemory());
    out << " " << std::setprecision(0) << std::setw(4) << GetPercentage((double)n->getLocalMemory(), totalPeak)
        << "%";
    out << std::setw(6) << n->getCount() << " " << std::setw(6) << n->getNodes() << " ";
    out << std::string(2 * depth + 1, ' ');
    out << GetSectionLocalizedString(n->getSection()) << " " << (n->getName() ? n->getName() : "");
    if (n->hasLocation()) out << " at " << n->getLocation();
    out << std::endl;
    if (!n->isLeaf()) PrintReport(out, total, n->getFirstChild(), depth + 1);
  }
  out.fill(fill);
  out.precision(precision);
}

#include "engine/model/text/writer.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/params/parameter_set.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/text/symbol_table.h"
#include "engine/model/convert/converter.h"
#include "engine/model/objective.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/transition_matrix.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/stored_records.h"

namespace {

constexpr int kLineWidth = 77;
constexpr const char* kRuleLine = "// --------------------------------------------------------------------------";
constexpr const char* kVersion = "22.1.2.0";
constexpr const char* kArchitecture = "ppc64le_linux/static_pic";

enum Status : signed char { Member = 0, PossibleMember = 1, NotInSubmodel = 2, OtherNeeded = 3 };

// Pending counters of a model write.
constexpr long kDeclared = -1;
constexpr long kExcluded = -2;
constexpr long kConstantRecorded = -3;
constexpr long kInitial = -4;

bool isVariableType(QacLaType t) {
  return t == QacLaType::FloatVar || t == QacLaType::IntVar || t == QacLaType::IntervalVar ||
         t == QacLaType::SequenceVar || t == QacLaType::StateFunction || t == QacLaType::VarCumulAtom;
}

bool isSearchFlavor(QacLaFlavor f) { return f >= QacLaFlavor::IntValueEval && f <= QacLaFlavor::SearchPhase; }

bool isPlainIdentifier(const char* s) {
  if (!*s || (*s >= '0' && *s <= '9')) return false;
  for (; *s; ++s) {
    char c = *s;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Keeps the caller's rounding mode and locale around a write.
struct RoundToNearest {
  int saved = std::fegetround();
  RoundToNearest() { std::fesetround(FE_TONEAREST); }
  ~RoundToNearest() { std::fesetround(saved); }
};

const char* groupTitle(long g, bool otherVariables, bool conflict) {
  switch (g) {
    case 0: return "Constants";
    case 1: return "Conflict members (interval-related variables)";
    case 2: return "Possible conflict member s(interval-related variables)";
    case 3: return otherVariables ? "Other interval-related variables" : "Interval-related variables";
    case 4: return "Conflict members (integer variables)";
    case 5: return "Possible conflict members (integer variables)";
    case 6: return otherVariables ? "Other integer variables" : "Integer variables";
    case 7: return "Conflict members (floating-point variables)";
    case 8: return "Possible conflict members (floating-point variables)";
    case 9: return otherVariables ? "Other floating-point variables" : "Floating-point variables";
    case 10: return "Expressions";
    case 11: return "Objective";
    case 13: return "Conflict members (constraints)";
    case 14: return "Conflict possible members (constraints)";
    case 15: return conflict ? "Other conflict members (constraints)" : "Constraints";
    default: return nullptr;
  }
}

}  // namespace

const char* const QacLaModelWriterI::ReservedWords[10] = {"inf", "intmax", "intmin",  "intervalmax", "intervalmin",
                                                          "div", "mod",    "present", "absent",      "optional"};

bool QacLaModelWriterI::IsReservedWord(const char* name) {
  for (const char* w : ReservedWords)
    if (std::strcmp(w, name) == 0) return true;
  return false;
}

void QacLaModelWriterI::GetDefaultName(const QacLaObject* node, char* buffer, std::size_t size) {
  std::snprintf(buffer, size, "%s_%ld", QacLaGetTypeName(node->getType()), node->getId());
}

QacLaModelWriterI::QacLaModelWriterI(QacLaModel* model, bool lockModel) : _model(model), _lockModel(lockModel) {
  if (lockModel) _model->lock();
}

QacLaModelWriterI::~QacLaModelWriterI() {
  if (_lockModel) _model->unlock();
}

namespace {
constexpr long kUseFileLocationsId = 100;
// Source lines are written unless the engine says not to use them.
bool locationsWanted(QacCPEngineI* engine) {
  return !engine || engine->getParameterValue(kUseFileLocationsId) == 1;
}
}  // namespace

void QacLaModelWriterI::lock(QacCPEngineI* engine) {
  _engine = engine;
  _writeLocations = locationsWanted(engine);
  _locked = true;
  _currentFile = nullptr;
  _currentLine = -1;
}

void QacLaModelWriterI::unlock() {
  _namingMode = NotComputed;
  _locked = false;
  _engine = nullptr;
  _currentFile = nullptr;
  _currentLine = -1;
  _unique.clear();
  _hasUnique = false;
  _useCount = 0;
  _priority.clear();
}

void QacLaModelWriterI::cleanupNames() {
  _namingMode = NotComputed;
  _unique.clear();
  _hasUnique = false;
  _useCount = 0;
}

void QacLaModelWriterI::initialize(std::ostream& stream, QacCPEngineI* engine, bool withPriorities) {
  _out = &stream;
  _engine = engine;
  _savedLocale = stream.imbue(std::locale::classic());
  if (!_locked) {
    _currentFile = nullptr;
    _currentLine = -1;
  }
  _topNode = nullptr;
  _kpisWritten = false;
  _nodeCount = _model->getNodeTableSize();
  _objectiveAnchor = nullptr;
  // The objective expression, or each criterion, is declared under a name
  // that the bounds lines use.
  if (_domains) {
    if (const QacLaObject* objective = findObjective()) {
      const QacLaObject* first = objective->getNbChildren() ? objective->getChild(0) : nullptr;
      const QacLaFlavor f = first ? first->getFlavor() : QacLaFlavor::Unknown;
      const bool single = f == QacLaFlavor::Int || f == QacLaFlavor::Float || f == QacLaFlavor::IntExpr ||
                          f == QacLaFlavor::BoolExpr || f == QacLaFlavor::FloatVar || f == QacLaFlavor::FloatExpr;
      _objectiveAnchor = single || !first ? objective : first;
    }
  }
  if (!(_lockModel && _useCount > 0)) checkNames();
  ++_useCount;
  if (withPriorities && _priority.empty()) calcPriorities();
}

void QacLaModelWriterI::cleanup() {
  if (_out) _out->imbue(_savedLocale);
  _stack.clear();
  _queue.clear();
  _topNode = nullptr;
  if (!_locked) {
    if (!(_lockModel && _useCount > 0)) cleanupNames();
    _engine = nullptr;
    _currentFile = nullptr;
    _currentLine = -1;
    _priority.clear();
  }
  _conflictStatus.clear();
  _implicit.clear();
  _recorded.clear();
  _pending.clear();
  _objectiveAnchor = nullptr;
}

const char* QacLaModelWriterI::storedName(const QacLaObject* node) const { return _model->getName(node); }

void QacLaModelWriterI::checkNames() {
  if (_locked ? _namingMode != NotComputed : _namingMode == Debug) return;
  if (_engine && _form == Dump && _anonymizer) {
    _namingMode = Anonymous;
    return;
  }
  if (!_engine && _form == Dump && _anonymizer) {
    _namingMode = Anonymous;
    return;
  }
  const std::vector<QacLaObject*>& nodes = _model->getNodeTable();
  bool anyName = false;
  for (const QacLaObject* n : nodes)
    if (n && storedName(n)) {
      anyName = true;
      break;
    }
  if (!anyName) {
    _namingMode = Anonymous;
    return;
  }
  _namingMode = NamesAsStored;
  QacFastAllocator allocator(nullptr, "Allocator of QacLaModelWriterI");
  QacSymbolTable<long> table(&allocator);
  for (const char* w : ReservedWords) table.insert(w, -1);
  _unique.assign(std::size_t(_nodeCount), true);
  std::vector<std::string> defaults;
  defaults.reserve(nodes.size());
  auto claim = [&](const char* name, long id) {
    long owner;
    if (table.find(name, &owner)) {
      if (id >= 0) _unique[std::size_t(id)] = false;
      _namingMode = NamesWithExtensions;
      if (owner >= 0) _unique[std::size_t(owner)] = false;
    } else {
      table.insert(name, id);
    }
  };
  for (const QacLaObject* n : nodes) {
    if (!n) continue;
    if (const char* name = storedName(n)) {
      claim(name, n->getId());
    } else if (needsName(n)) {
      char buffer[128];
      GetDefaultName(n, buffer, sizeof buffer);
      defaults.emplace_back(buffer);
    }
  }
  // Default names go in after every stored name, from stable storage.
  long k = 0;
  for (const QacLaObject* n : nodes) {
    if (!n || storedName(n) || !needsName(n)) continue;
    claim(defaults[std::size_t(k++)].c_str(), n->getId());
  }
  for (long i = 0; i < _model->getNbAliases(); ++i) {
    long owner;
    if (table.find(_model->getAliasName(i), &owner)) {
      if (owner >= 0) _unique[std::size_t(owner)] = false;
      _namingMode = NamesWithExtensions;
    } else {
      table.insert(_model->getAliasName(i), _model->getAlias(i)->getId());
    }
  }
  _hasUnique = _namingMode == NamesWithExtensions;
  if (!_hasUnique) _unique.clear();
}

bool QacLaModelWriterI::isAddedAutomatically(const QacLaObject* node) const {
  QacLaType t = node->getType();
  return t == QacLaType::IntervalVar || t == QacLaType::SequenceVar || t == QacLaType::StateFunction ||
         t == QacLaType::VarCumulAtom;
}

bool QacLaModelWriterI::isTopLevel(const QacLaObject* node) const {
  return node->isAdded() && !isAddedAutomatically(node);
}

bool QacLaModelWriterI::needsName(const QacLaObject* node) const {
  if (_namingMode != Anonymous && storedName(node)) return true;
  QacLaType t = node->getType();
  if (t == QacLaType::Constant) return false;
  if (isVariableType(t)) return true;
  long uses = node->getNbParents() + (isTopLevel(node) ? 1 : 0);
  if (uses != 1) return true;
  if (_objectiveAnchor) {
    for (long i = 0; i < node->getNbParents(); ++i)
      if (node->getParent(i) == _objectiveAnchor) return true;
  }
  return false;
}

bool QacLaModelWriterI::nameNeedsIdExtension(const QacLaObject* node) const {
  switch (_namingMode) {
    case NamesWithExtensions: {
      long id = node->getId();
      return id >= 0 && id < long(_unique.size()) && !_unique[std::size_t(id)];
    }
    case Debug:
    case NotComputed: return true;
    default: return false;
  }
}

void QacLaModelWriterI::writeNameInternal(const char* text, bool extension, long id) {
  std::ostream& out = *_out;
  if (!extension && isPlainIdentifier(text)) {
    out << text;
    return;
  }
  if (!*text && !extension) return;
  out << '"';
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '\b': out << "\\b"; break;
      case '\t': out << "\\t"; break;
      case '\n': out << "\\n"; break;
      case '\f': out << "\\f"; break;
      case '\r': out << "\\r"; break;
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '@': out << (_namingMode != NamesAsStored ? "@@" : "@"); break;
      default: out << *p; break;
    }
  }
  if (extension) {
    out << '@';
    if (id >= 0) out << id;
  }
  out << '"';
}

void QacLaModelWriterI::writeName(const QacLaObject* node) {
  const char* name = _namingMode == Anonymous ? nullptr : storedName(node);
  char buffer[128];
  if (!name) {
    GetDefaultName(node, buffer, sizeof buffer);
    name = buffer;
  }
  writeNameInternal(name, nameNeedsIdExtension(node), node->getId());
}

void QacLaModelWriterI::writeFreeName(const char* text) { writeNameInternal(text, IsReservedWord(text), -1); }

long QacLaModelWriterI::calcAddedConstraintPriority(const QacLaObject* node) const {
  long id = node->getId();
  int status = id < long(_conflictStatus.size()) ? _conflictStatus[std::size_t(id)] : -1;
  return status == Member ? 13 : status == PossibleMember ? 14 : 15;
}

void QacLaModelWriterI::calcPriorities() {
  _priority.assign(std::size_t(_nodeCount), -1);
  for (const QacLaObject* n : _model->getNodeTable()) {
    if (!n) continue;
    long id = n->getId();
    int status = id < long(_conflictStatus.size()) ? _conflictStatus[std::size_t(id)] : -1;
    auto split = [&](long first) -> long {
      if (status == NotInSubmodel) return 17;
      return status == Member ? first : status == PossibleMember ? first + 1 : first + 2;
    };
    long g;
    switch (n->getType()) {
      case QacLaType::Constant:
      case QacLaType::FloatArray:
      case QacLaType::IntArray:
      case QacLaType::IntervalArray:
      case QacLaType::SegmentedFunction:
      case QacLaType::StepFunction:
      case QacLaType::TransitionMatrix: g = 0; break;
      case QacLaType::IntervalVar:
      case QacLaType::SequenceVar:
      case QacLaType::StateFunction: g = split(1); break;
      case QacLaType::IntVar: g = split(4); break;
      case QacLaType::FloatVar: g = split(7); break;
      case QacLaType::Objective: g = 11; break;
      default: {
        QacLaFlavor f = n->getFlavor();
        if (n->isType(QacLaType::SearchPhase) || isSearchFlavor(f)) {
          g = 16;
        } else if (n->getNbParents() > 0) {
          g = 10;
        } else if (f == QacLaFlavor::Annotation) {
          g = 15;
        } else if (isTopLevel(n) && (f == QacLaFlavor::BoolExpr || f == QacLaFlavor::Constraint)) {
          g = calcAddedConstraintPriority(n);
        } else {
          g = 10;
        }
      }
    }
    _priority[std::size_t(id)] = static_cast<signed char>(g);
  }
  for (long i = 0; i < _model->getNbKPIs(); ++i) {
    const QacLaObject* n = _model->getKPI(i);
    signed char& g = _priority[std::size_t(n->getId())];
    if (g > 10) {
      g = 10;
    } else if (n->getNbParents() == 0 && storedName(n) && std::strcmp(storedName(n), _model->getKPIName(i)) == 0) {
      g = 12;
    }
  }
}

long QacLaModelWriterI::fileOrder(const char* file) {
  if (!file) return -1;
  for (std::size_t i = 0; i < _fileOrder.size(); ++i)
    if (_fileOrder[i] == file) return long(i);
  _fileOrder.push_back(file);
  return long(_fileOrder.size()) - 1;
}

namespace {
bool queueLess(long ap, long af, long al, long aid, long bp, long bf, long bl, long bid) {
  if (ap != bp) return ap < bp;
  if (af != bf) return af < bf;
  if (al != bl) return al < bl;
  return aid < bid;
}
}  // namespace

void QacLaModelWriterI::push(const QacLaObject* node, long priority) {
  QacLaLocation loc = _model->getLocation(node->getId());
  QueueElement e{node, priority, fileOrder(loc.sourceFile), loc.sourceFile ? loc.sourceLine : -1, node->getId()};
  _queue.push_back(e);
  std::push_heap(_queue.begin(), _queue.end(), [](const QueueElement& a, const QueueElement& b) {
    return queueLess(b.priority, b.fileOrder, b.line, b.id, a.priority, a.fileOrder, a.line, a.id);
  });
}

QacLaModelWriterI::QueueElement QacLaModelWriterI::pop() {
  std::pop_heap(_queue.begin(), _queue.end(), [](const QueueElement& a, const QueueElement& b) {
    return queueLess(b.priority, b.fileOrder, b.line, b.id, a.priority, a.fileOrder, a.line, a.id);
  });
  QueueElement e = _queue.back();
  _queue.pop_back();
  return e;
}

void QacLaModelWriterI::markReady(const QacLaObject* node) {
  if (!needsName(node) && !isTopLevel(node)) {
    _implicit.push_back(node);
    return;
  }
  if (node->isType(QacLaType::SearchPhase)) return;
  push(node, _priority[std::size_t(node->getId())]);
}

void QacLaModelWriterI::processNewReady() {
  while (!_implicit.empty()) {
    const QacLaObject* n = _implicit.back();
    _implicit.pop_back();
    for (long i = 0; i < n->getNbParents(); ++i) {
      const QacLaObject* p = n->getParent(i);
      long& pending = _pending[std::size_t(p->getId())];
      if (pending > 0 && --pending == 0) markReady(p);
    }
  }
}

void QacLaModelWriterI::writeHeaderLine(const char* title) {
  std::string line = "// ------ ";
  line += title;
  line += ": ";
  if (long(line.size()) < kLineWidth) line.append(std::size_t(kLineWidth - long(line.size())), '-');
  *_out << line << '\n';
}

void QacLaModelWriterI::writeHeader(long g) {
  if (g < 0 || g >= NbPriorities || _headerWritten[g]) return;
  _headerWritten[g] = true;
  if (!_comments) return;
  if (g == 12) {
    *_out << "\n\n";
    return;
  }
  bool other = (g == 3 && (_headerGroupWritten[1] || _headerGroupWritten[2])) ||
               (g == 6 && (_headerGroupWritten[4] || _headerGroupWritten[5])) ||
               (g == 9 && (_headerGroupWritten[7] || _headerGroupWritten[8]));
  const char* title = groupTitle(g, other, _conflict);
  if (!title) return;
  _headerGroupWritten[g] = true;
  *_out << '\n';
  writeHeaderLine(title);
  *_out << '\n';
}

void QacLaModelWriterI::writeLocation(const QacLaLocation& location) {
  if (!_writeLocations) return;
  std::ostream& out = *_out;
  if (!location.sourceFile) {
    if (_currentFile) {
      out << "#line off\n";
      _currentFile = nullptr;
    }
    _currentLine = location.sourceLine;
    return;
  }
  if (_currentFile && std::strcmp(_currentFile, location.sourceFile) == 0) {
    if (location.sourceLine != _currentLine) out << "#line " << location.sourceLine << '\n';
  } else {
    out << "#line " << location.sourceLine << " \"" << location.sourceFile << "\"\n";
    _currentFile = location.sourceFile;
  }
  _currentLine = location.sourceLine;
}

void QacLaModelWriterI::resetLocation() {
  if (_writeLocations && _currentFile) *_out << "#line off\n";
  _currentFile = nullptr;
  _currentLine = -1;
}

void QacLaModelWriterI::record(const QacLaObject* node) { _recorded.push_back(node->getId()); }

void QacLaModelWriterI::process(const QacLaObject* node, long g) {
  std::ostream& out = *_out;
  writeHeader(g);
  writeLocation(_model->getLocation(node->getId()));
  long& pending = _pending[std::size_t(node->getId())];
  if (pending == kDeclared) {
    if (g == 16) out << "  ";
    writeName(node);
    out << ";\n";
  } else if (isTopLevel(node) && g == 10) {
    writeName(node);
    out << " = ";
    writeObject(node);
    out << ";\n";
    pending = kDeclared;
    push(node, calcAddedConstraintPriority(node));
    return;
  } else {
    if (g == 16) out << "  ";
    if (needsName(node)) {
      writeName(node);
      out << (isTopLevel(node) ? ": " : " = ");
      writeObject(node);
      pending = node->isType(QacLaType::Constant) ? kConstantRecorded : kDeclared;
    } else {
      writeObject(node);
    }
    out << ";\n";
    if (node->isType(QacLaType::Constant)) record(node);
  }
  _implicit.push_back(node);
  processNewReady();
}

bool QacLaModelWriterI::isWrittenByName(const QacLaObject* node) const {
  if (node == _topNode) return false;
  if (!_singleNode) return _pending[std::size_t(node->getId())] == kDeclared;
  if (_namingMode != Anonymous && storedName(node)) return !node->isType(QacLaType::Constant);
  return isVariableType(node->getType());
}

bool QacLaModelWriterI::needsParenthesis(const QacLaObject* node, int nodeClass) const {
  if (_stack.empty()) return false;
  const StackItem& parent = _stack.back();
  int parentClass = parent.signature ? parent.signature->priority : -1;
  if (parentClass < 0 || parent.array) return false;
  bool bothCompare = (parentClass == 5 || parentClass == 6) && (nodeClass == 5 || nodeClass == 6);
  if (parentClass < nodeClass) return true;
  bool first = parent.next <= 1;
  if (parentClass > nodeClass || first) return bothCompare;
  if (_form == Export && parent.node->isType(QacLaType::Plus) &&
      (node->isType(QacLaType::Plus) || node->isType(QacLaType::Minus)))
    return false;
  return true;
}

void QacLaModelWriterI::writeHumanScalProd(const QacLaObject* node) {
  // Children: the variables array; the coefficients are the signature's
  // numbers after it.
  QacLaCatalog* catalog = _model->getCatalog();
  const QacLaSignature* s = catalog ? catalog->getSignatureFor(node, 1) : nullptr;
  QacLaParamList* args = s ? s->getParameters(nullptr, node) : nullptr;
  std::ostream& out = *_out;
  std::vector<double> coefs;
  std::vector<const QacLaObject*> terms;
  if (args) {
    for (const QacLaParameter& p : *args) {
      if (p.kind != QacLaParameter::Node || !p.getNode()) continue;
      const QacLaObject* a = p.getNode();
      if (a->isType(QacLaType::IntArray)) {
        const auto* ia = static_cast<const QacLaIntArray*>(a);
        for (long i = 0; i < ia->getSize(); ++i) coefs.push_back(double(ia->getValue(i)));
      } else if (a->isType(QacLaType::FloatArray)) {
        const auto* fa = static_cast<const QacLaFloatArray*>(a);
        for (long i = 0; i < fa->getSize(); ++i) coefs.push_back(fa->getValue(i));
      } else {
        for (long i = 0; i < a->getNbChildren(); ++i) terms.push_back(a->getChild(i));
      }
    }
  }
  delete args;
  std::size_t n = std::min(coefs.size(), terms.size());
  if (n == 0) {
    out << "0";
    return;
  }
  bool paren = needsParenthesis(node, 4);
  if (paren) out << '(';
  for (std::size_t i = 0; i < n; ++i) {
    double c = coefs[i];
    if (i == 0) {
      if (c < 0) out << '-';
    } else {
      out << (c < 0 ? " - " : " + ");
    }
    double a = c < 0 ? -c : c;
    if (a != 1) {
      QacLaWriteFloat(out, a);
      out << '*';
    }
    const QacLaObject* t = terms[i];
    const QacLaSignature* ts = catalog->getSignatureFor(t, 1);
    bool termParen = ts && ts->priority >= 3 && !t->isType(QacLaType::Times) && !t->isType(QacLaType::FloatDiv) &&
                     !isWrittenByName(t);
    if (termParen) out << '(';
    writeObject(t);
    if (termParen) out << ')';
  }
  if (paren) out << ')';
}

bool QacLaModelWriterI::specialWrite(const QacLaObject* node) {
  if (node->isType(QacLaType::ScalProd) && _form == Export) {
    writeHumanScalProd(node);
    return true;
  }
  if (node->isType(QacLaType::TransitionMatrix)) {
    static_cast<const QacLaTransitionMatrix*>(node)->getMatrix()->display(*_out, 0);
    return true;
  }
  if (node->isType(QacLaType::Inferred)) {
    std::ostream& out = *_out;
    out << "inferred(";
    if (node->getNbChildren() == 1) {
      writeObject(node->getChild(0));
    } else {
      out << '[';
      for (long i = 0; i < node->getNbChildren(); ++i) {
        if (i) out << ", ";
        writeObject(node->getChild(i));
      }
      out << ']';
    }
    out << ')';
    return true;
  }
  return false;
}

void QacLaModelWriterI::lowLevelWrite(const QacLaObject* node) {
  std::ostream& out = *_out;
  if (isWrittenByName(node)) {
    writeName(node);
    return;
  }
  if (specialWrite(node)) {
    if (!_singleNode) record(node);
    return;
  }
  QacLaCatalog* catalog = _model->getCatalog();
  const QacLaSignature* s = catalog ? catalog->getSignatureFor(node, 1) : nullptr;
  if (!s) {
    // No readable form: the type name stands for it.
    out << QacLaGetTypeName(node->getType()) << "()";
    return;
  }
  QacLaParamList* args = currentDomainArguments(node);
  if (!args) args = s->getParameters(nullptr, node);
  StackItem item{node, s, args, 0, false, false};
  if (s->isFunction()) {
    if (s->getElementFlavor() != QacLaFlavor::Unknown) {
      item.array = true;
      int64_t count = args->getCount();
      bool prefix = count == 0;
      if (!prefix && node->isType(QacLaType::FloatArray)) {
        prefix = true;
        for (const QacLaParameter& p : *args)
          if (p.kind == QacLaParameter::Number && !QacIsExactInteger(p.getNumber())) prefix = false;
      } else if (!prefix && !node->isType(QacLaType::IntArray)) {
        prefix = true;
        for (const QacLaParameter& p : *args)
          if (p.kind != QacLaParameter::Node || !p.getNode() || !p.getNode()->isType(QacLaType::Constant))
            prefix = false;
      }
      if (prefix) out << s->getName();
      out << '[';
    } else {
      out << s->getName() << '(';
    }
  } else {
    item.parenthesised = needsParenthesis(node, s->priority);
    if (item.parenthesised) out << '(';
    if (s->minParams <= 1 && s->maxParams <= 1 && s->priority == 1) out << s->getName();
  }
  _stack.push_back(item);
}

void QacLaModelWriterI::finishItem(StackItem& item) {
  std::ostream& out = *_out;
  if (item.array) {
    out << ']';
  } else if (item.signature->isFunction() || item.parenthesised) {
    out << ')';
  }
  const QacLaObject* node = item.node;
  if (!_singleNode) {
    if (_form == Dump) {
      for (long i = 0; i < node->getNbChildren(); ++i) {
        const QacLaObject* c = node->getChild(i);
        if (c && c->isType(QacLaType::Constant) && _pending[std::size_t(c->getId())] == 0) {
          record(c);
          _pending[std::size_t(c->getId())] = kConstantRecorded;
        }
      }
    }
    if (!node->isType(QacLaType::Constant)) record(node);
  }
  delete item.args;
}

void QacLaModelWriterI::writeArgument(const QacLaParameter& p) {
  std::ostream& out = *_out;
  if (p.kind == QacLaParameter::Null) {
    if (p.name) out << p.name;
    return;
  }
  if (p.name) out << p.name << '=';
  switch (p.kind) {
    case QacLaParameter::Number: QacLaWriteFloat(out, p.getNumber()); break;
    case QacLaParameter::Range:
      QacLaWriteInteger(out, p.getMin());
      out << "..";
      QacLaWriteInteger(out, p.getMax());
      break;
    case QacLaParameter::Pair:
    case QacLaParameter::Triplet: {
      const double values[3] = {p.getFirst(), p.getSecond(), p.getThird()};
      int n = p.kind == QacLaParameter::Pair ? 2 : 3;
      out << '(';
      for (int i = 0; i < n; ++i) {
        if (i) out << ", ";
        QacLaWriteFloat(out, values[i]);
      }
      out << ')';
      break;
    }
    case QacLaParameter::Node:
      if (p.getNode()) lowLevelWrite(p.getNode());
      break;
    default: break;
  }
}

void QacLaModelWriterI::writeObject(const QacLaObject* node) {
  std::size_t depth = _stack.size();
  lowLevelWrite(node);
  while (_stack.size() > depth) {
    StackItem& top = _stack.back();
    if (top.next >= top.args->getCount()) {
      StackItem done = top;
      _stack.pop_back();
      finishItem(done);
      continue;
    }
    int64_t i = top.next++;
    if (i > 0) {
      if (top.array || top.signature->isFunction()) {
        *_out << ", ";
      } else if (top.signature->priority > 1) {
        *_out << ' ' << top.signature->getName() << ' ';
      }
    }
    // The argument may push a new item: copy it first.
    QacLaParameter arg = (*top.args)[i];
    writeArgument(arg);
  }
}

void QacLaModelWriterI::writeKPIs() {
  _kpisWritten = true;
  std::ostream& out = *_out;
  long n = _model->getNbKPIs();
  if (n > 0) {
    out << "\nKPIs {\n";
    for (long i = 0; i < n; ++i) {
      const char* kpiName = _model->getKPIName(i);
      const QacLaObject* node = _model->getKPI(i);
      long& pending = _pending[std::size_t(node->getId())];
      out << "  ";
      writeFreeName(kpiName);
      if (pending == kDeclared) {
        const char* stored = storedName(node);
        if (_namingMode == Anonymous || !stored || std::strcmp(stored, kpiName) != 0 || nameNeedsIdExtension(node)) {
          out << " = ";
          writeName(node);
        }
      } else {
        out << " = ";
        writeObject(node);
        if (node->isType(QacLaType::Constant)) record(node);
        pending = kDeclared;
        _implicit.push_back(node);
      }
      out << ";\n";
    }
    out << "}\n";
  }
  std::vector<QueueElement> kept;
  for (const QueueElement& e : _queue)
    if (e.priority != 12) kept.push_back(e);
  _queue.clear();
  for (const QueueElement& e : kept) push(e.node, e.priority);
  processNewReady();
}

void QacLaModelWriterI::writeAliases() {
  long n = _model->getNbAliases();
  if (n == 0 || _namingMode == Anonymous) return;
  std::vector<const char*> kpiNames;
  for (long i = 0; i < _model->getNbKPIs(); ++i) {
    const char* stored = storedName(_model->getKPI(i));
    if (!stored || std::strcmp(stored, _model->getKPIName(i)) != 0) kpiNames.push_back(_model->getKPIName(i));
  }
  bool any = false;
  std::ostream& out = *_out;
  for (long i = 0; i < n; ++i) {
    const char* alias = _model->getAliasName(i);
    bool isKpi = false;
    for (const char* k : kpiNames)
      if (std::strcmp(k, alias) == 0) isKpi = true;
    if (isKpi) continue;
    if (!any && _comments) {
      out << '\n';
      writeHeaderLine("Aliases");
      out << '\n';
    }
    any = true;
    writeFreeName(alias);
    out << " = ";
    writeName(_model->getAlias(i));
    out << ";\n";
  }
  if (any) out << '\n';
}

void QacLaModelWriterI::writeModel() {
  _pending.assign(std::size_t(_nodeCount), kInitial);
  for (int g = 0; g < NbPriorities; ++g) {
    _headerWritten[g] = !_comments;
    _headerGroupWritten[g] = false;
  }
  for (const QacLaObject* n : _model->getNodeTable()) {
    if (!n) continue;
    long id = n->getId();
    if (id < long(_conflictStatus.size()) && _conflictStatus[std::size_t(id)] == NotInSubmodel) {
      _pending[std::size_t(id)] = kExcluded;
      continue;
    }
    long children = 0;
    for (long i = 0; i < n->getNbChildren(); ++i)
      if (n->getChild(i)) ++children;
    _pending[std::size_t(id)] = children;
    if (children == 0) markReady(n);
  }
  processNewReady();
  while (!_queue.empty()) {
    long g = _queue.front().priority;
    if (g >= 16) break;
    if (!_conflict && g > 11 && !_kpisWritten) {
      writeKPIs();
      if (g == 12) continue;
    }
    QueueElement e = pop();
    process(e.node, e.priority);
  }
  if (!_conflict && !_kpisWritten) writeKPIs();
  if (_comments) *_out << '\n';
  writeAliases();
}

void QacLaModelWriterI::writePreamble() {
  std::ostream& out = *_out;
  out << kRuleLine << '\n';
  if (_conflict) {
    out << "// OSTREL VANTIX Zentra conflict submodel\n";
  } else {
    out << "// OSTREL VANTIX Zentra model " << (_form == Export ? "export" : "dump") << " file\n";
    if (_engine) {
      QacCPI* cpi = _engine->getQacCPI();
      const long workers = cpi ? cpi->getEffectiveWorkers() : 1;
      // An instance that has not searched yet has no workers but this one.
      if (workers <= 1) {
        out << "// Single worker\n\n";
      } else {
        out << "// Effective workers: " << workers << '\n';
        if (_engine->getWorkerId() >= 0) out << "// Writing worker id: " << _engine->getWorkerId() << '\n';
      }
    }
  }
  out << kRuleLine << '\n';
}

void QacLaModelWriterI::writeIds() {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s << "  ids(";
  std::size_t segmentStart = 0;
  const std::vector<long>& ids = _recorded;
  std::size_t i = 0;
  bool first = true;
  while (i < ids.size()) {
    std::size_t j = i;
    while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
    std::size_t runEnd = j - i + 1 >= 3 ? j : i;
    if (!first) {
      if (s.tellp() - std::streamoff(segmentStart) > 72) {
        s << ",\n    ";
        segmentStart = std::size_t(s.tellp()) - 4;
      } else {
        s << ", ";
      }
    }
    first = false;
    s << ids[i];
    if (runEnd > i) s << ".." << ids[runEnd];
    i = runEnd + 1;
  }
  s << ");\n";
  *_out << "internals {\n" << s.str() << "}\n";
}

void QacLaModelWriterI::writeSolution(const QacLaSolution* solution, const char* prefix) {
  std::ostream& out = *_out;
  const std::vector<QacLaObject*>& nodes = _model->getNodeTable();
  for (long id = 0; id < solution->getSize(); ++id) {
    const QacStoredObject* r = solution->getRecord(id);
    if (!r || !r->isValued() || id >= long(nodes.size()) || !nodes[std::size_t(id)]) continue;
    // Only variables of kinds with a written form; the others (objectives,
    // expressions, scheduling values) have none here.
    const long kind = r->getKind();
    if (kind != QacStoredIntVar::_ClassId && kind != QacStoredFloatExpr::_ClassId) continue;
    const QacLaLocation location = solution->getLocation(id);
    writeLocation(location);
    out << prefix;
    writeName(nodes[std::size_t(id)]);
    out << " = ";
    if (kind == QacStoredIntVar::_ClassId) {
      const auto* v = static_cast<const QacStoredIntVar*>(r);
      if (v->min == v->max) {
        QacLaWriteInteger(out, v->min);
      } else {
        out << "intVar(";
        QacLaWriteInteger(out, v->min);
        out << "..";
        QacLaWriteInteger(out, v->max);
        out << ')';
      }
    } else {
      const auto* v = static_cast<const QacStoredFloatExpr*>(r);
      if (v->min == v->max) {
        QacLaWriteFloat(out, v->min);
      } else {
        out << "floatVar(";
        QacLaWriteFloat(out, v->min);
        out << ", ";
        QacLaWriteFloat(out, v->max);
        out << ')';
      }
    }
    out << ";\n";
  }
}

const QacLaObject* QacLaModelWriterI::findObjective() const {
  for (const QacLaObject* n : _model->getNodeTable())
    if (n && n->isType(QacLaType::Objective) && n->isAdded()) return n;
  return nullptr;
}

QacLaParamList* QacLaModelWriterI::currentDomainArguments(const QacLaObject* node) const {
  if (!_domains || !node->isType(QacLaType::IntVar) || !_domains->getConversion(node)) return nullptr;
  const QacZTRIntVarI* x = _domains->getConvertedIntVar(node);
  if (!x) return nullptr;
  QacLaParamList* list = new QacLaParamList;
  const long lo = x->getMin(), hi = x->getMax();
  if (lo == hi) {
    list->append(QacLaParameter::number(double(lo)));
  } else if (x->getSize() == hi - lo + 1) {
    list->append(QacLaParameter::range(lo, hi));
  } else {
    // One argument per run of consecutive values.
    long v = lo;
    while (true) {
      const long start = v;
      long next = v < hi ? x->getNextHigher(v) : v;
      while (v < hi && next == v + 1) {
        v = next;
        next = v < hi ? x->getNextHigher(v) : v;
      }
      list->append(start == v ? QacLaParameter::number(double(v)) : QacLaParameter::range(start, v));
      if (v >= hi) break;
      v = next;
    }
  }
  return list;
}

void QacLaModelWriterI::writeCurrentObjectiveBounds() {
  const QacLaObject* objective = findObjective();
  if (!objective || !_domains->getConversion(objective) || objective->getNbChildren() == 0) return;
  std::ostream& out = *_out;
  writeHeaderLine("Current objective bounds");
  const QacLaObject* first = objective->getChild(0);
  std::vector<const QacLaObject*> criteria;
  if (first->isType(QacLaType::ObjectArray))
    for (long i = 0; i < first->getNbChildren(); ++i) criteria.push_back(first->getChild(i));
  else
    criteria.push_back(first);
  for (std::size_t i = 0; i < criteria.size(); ++i) {
    const QacLaObject* c = criteria[i];
    // The engine keeps the criterion's own range whatever the direction.
    const QacZTRIntExpI* e = _domains->getConversion(c) ? _domains->getConvertedIntExpr(c) : nullptr;
    if (!e) continue;
    out << "range(";
    if (_pending[std::size_t(c->getId())] == kDeclared)
      writeName(c);
    else
      writeObject(c);
    out << ", ";
    QacLaWriteFloat(out, double(e->getMin()));
    out << ", ";
    QacLaWriteFloat(out, double(e->getMax()));
    out << ");\n";
    _recorded.push_back(_nodeCount + long(i));
  }
  out << '\n';
}

void QacLaModelWriterI::writeZTRParameters(const QacParameterSet* parameters) {
  std::ostream& out = *_out;
  bool any = false;
  for (QacParameterSet::Iterator p(parameters); p; ++p) {
    if (!p.isScalar() || p.isDefault()) continue;
    // These two only govern reading.
    const char* name = p.getName();
    if (std::strcmp(name, "ZTRFileCompatibility") == 0 || std::strcmp(name, "ForbidIncludeDirective") == 0) continue;
    if (!any) {
      resetLocation();
      out << "parameters {\n";
      any = true;
    }
    out << "  " << name << " = ";
    const char* symbol = p.isSymbolic() ? p.getValueName() : nullptr;
    if (symbol)
      out << symbol;
    else
      QacLaWriteFloat(out, p.getValue());
    out << ";\n";
  }
  if (any) out << "}\n\n";
}

void QacLaModelWriterI::writeSearchSection() {
  std::ostream& out = *_out;
  resetLocation();
  out << "search {\n";
  // What the phases use and nothing declared yet: choosers, evaluators.
  while (!_queue.empty()) {
    QueueElement e = pop();
    process(e.node, 16);
  }
  for (const QacLaObject* phase : _searchPhases) {
    long& pending = _pending[std::size_t(phase->getId())];
    out << "  ";
    if (pending == kDeclared) {
      writeName(phase);
    } else {
      if (_namingMode != Anonymous && storedName(phase)) {
        writeName(phase);
        out << ": ";
        writeObject(phase);
        pending = kDeclared;
      } else {
        writeObject(phase);
      }
    }
    out << ";\n";
  }
  out << "}\n";
}

void QacLaModelWriterI::doWrite(const QacLaSolution* solution) {
  std::ostream& out = *_out;
  if (_comments) writePreamble();
  if (_versionBlock && !_conflict) {
    if (_comments) {
      out << '\n';
      writeHeaderLine("Internal data");
      out << '\n';
    }
    out << "internals {\n  version(" << kVersion << ");\n  architecture(\"" << kArchitecture << "\", 64);\n}\n";
  }
  writeModel();
  if (_domains && !_conflict) writeCurrentObjectiveBounds();
  if (solution) {
    out << "startingPoint {\n";
    writeSolution(solution, "  ");
    out << "}\n\n";
  }
  if (!_conflict) {
    const QacParameterSet* parameters = _parameters;
    if (!parameters && _engine) parameters = _engine;
    if (parameters) writeZTRParameters(parameters);
    // The engine keeps no phases of its own: the caller hands them over.
    if (!_searchPhases.empty()) writeSearchSection();
  }
  if (_form == Dump && !_conflict) {
    resetLocation();
    if (_comments) {
      out << '\n';
      writeHeaderLine("Internal data");
      out << '\n';
    }
    writeIds();
  }
  out.flush();
}

template <class F>
void QacLaModelWriterI::guardedWrite(F&& body) {
  RoundToNearest rounding;
  try {
    body();
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
}

void QacLaModelWriterI::write(std::ostream& stream, QacCPEngineI* engine, const QacLaSolution* solution) {
  _singleNode = false;
  guardedWrite([&] {
    initialize(stream, engine, true);
    doWrite(solution);
  });
}

void QacLaModelWriterI::write(std::ostream& stream, const QacLaObject* node) {
  struct Single {
    bool& flag;
    bool saved;
    explicit Single(bool& f) : flag(f), saved(f) { flag = true; }
    ~Single() { flag = saved; }
  } single(_singleNode);
  guardedWrite([&] {
    initialize(stream, nullptr, false);
    _topNode = node;
    if ((_namingMode != Anonymous && storedName(node)) || isVariableType(node->getType())) {
      writeName(node);
      stream << " = ";
    }
    writeObject(node);
  });
}

void QacLaModelWriterI::writeWithLocation(std::ostream& stream, const QacLaObject* node) {
  _out = &stream;
  // Unlocked, every write starts without a current "#line".
  if (!_locked) {
    _currentFile = nullptr;
    _currentLine = -1;
  }
  QacLaLocation loc = _model->getLocation(node->getId());
  if (loc.sourceFile) writeLocation(loc);
  write(stream, node);
  stream << ";\n";
}

void QacLaModelWriterI::writeConflict(std::ostream& stream, const std::vector<QacLaObject*>& members,
                                      const std::vector<QacLaObject*>& possibleMembers,
                                      const std::vector<QacLaObject*>& others) {
  _singleNode = false;
  int savedForm = _form;
  _form = ConflictForm;
  _conflict = true;
  _out = &stream;
  _nodeCount = _model->getNodeTableSize();
  _conflictStatus.assign(std::size_t(_nodeCount), NotInSubmodel);
  std::vector<const QacLaObject*> work;
  auto mark = [&](const std::vector<QacLaObject*>& list, Status status) {
    for (const QacLaObject* n : list) {
      _conflictStatus[std::size_t(n->getId())] = status;
      work.push_back(n);
    }
  };
  mark(members, Member);
  mark(possibleMembers, PossibleMember);
  mark(others, OtherNeeded);
  while (!work.empty()) {
    const QacLaObject* n = work.back();
    work.pop_back();
    for (long i = 0; i < n->getNbChildren(); ++i) {
      const QacLaObject* c = n->getChild(i);
      if (c && _conflictStatus[std::size_t(c->getId())] == NotInSubmodel) {
        _conflictStatus[std::size_t(c->getId())] = OtherNeeded;
        work.push_back(c);
      }
    }
  }
  std::vector<signed char> statuses = _conflictStatus;
  _priority.clear();
  struct Restore {
    QacLaModelWriterI& w;
    int form;
    ~Restore() {
      w._form = form;
      w._conflict = false;
    }
  } restore{*this, savedForm};
  guardedWrite([&] {
    initialize(stream, _engine, false);
    _conflictStatus = statuses;
    calcPriorities();
    doWrite(nullptr);
  });
}

QacLaModelWriter::QacLaModelWriter(QacLaModelWriterI* writer, QacCPEngineI* engine) : _impl(writer) {
  _impl->setForm(QacLaModelWriterI::Dump);
  _impl->setComments(true);
  _impl->setVersionBlock(true);
  _impl->lock(engine);
}

QacLaModelWriter::~QacLaModelWriter() {
  _impl->setForm(QacLaModelWriterI::Dump);
  _impl->unlock();
  _impl->setComments(true);
  _impl->setVersionBlock(true);
}

void QacLaDebugFormatter::write(std::ostream& stream) const {
  QacLaModelWriterI writer(_node->getModel());
  writer.setNamingMode(QacLaModelWriterI::Debug);
  writer.write(stream, _node);
}

void QacLaWriteModel(std::ostream& stream, QacLaModel* model, QacCPEngineI* engine, const QacLaSolution* solution) {
  QacLaModelWriterI writer(model);
  writer.write(stream, engine, solution);
}

void QacLaModel::write(std::ostream& out, QacCPEngineI* engine, const QacLaSolution* solution) {
  QacLaWriteModel(out, this, engine, solution);
}

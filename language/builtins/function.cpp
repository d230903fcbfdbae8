#include "language/builtins/function.h"

#include <map>
#include <ostream>
#include <set>

#include "language/builtins/context.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"

// ------------------------------------------------------------ signatures

QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0) : env(e), types{&t0} {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, const QorKalType& t1) : env(e), types{&t0, &t1} {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2)
    : env(e), types{&t0, &t1, &t2} {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2,
                                 const QorKalType& t3)
    : env(e), types{&t0, &t1, &t2, &t3} {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2,
                                 const QorKalType& t3, const QorKalType& t4)
    : env(e), types{&t0, &t1, &t2, &t3, &t4} {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, long v) : env(e), types{&t0}, variadic(v) {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalType& t0, const QorKalType& t1, long v)
    : env(e), types{&t0, &t1}, variadic(v) {}
QorKalSignature::QorKalSignature(QorEnvI* e, const QorKalTypeList& list, long v) : env(e), types(list), variadic(v) {
  if (types.empty()) types.push_back(&QorKalType::VOID_TYPE);
}

bool QorKalSignature::isCallableAs(const QorKalSignature& call) const {
  if (this == &call) return true;
  size_t n = types.size(), m = call.types.size();
  if (variadic) {
    if (m < n) return false;
    for (size_t i = 0; i + 1 < n; ++i)
      if (!types[i]->isAssignableFrom(*call.types[i])) return false;
    const QorKalType* last = types[n - 1];
    if (call.variadic) return last->isAssignableFrom(*call.types[n - 1]);
    for (size_t i = n - 1; i < m; ++i)
      if (!last->isAssignableFrom(*call.types[i])) return false;
    return true;
  }
  if (call.variadic || m != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!types[i]->isAssignableFrom(*call.types[i])) return false;
  return true;
}

std::string QorKalSignature::toString() const {
  std::string text = "(";
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) text += ",";
    // An element's type reads as the type it stands for, not as its name.
    text += GetTypeName(types[i]->getTargetType());
  }
  if (variadic) text += ", ...";
  text += ")";
  return text;
}

QorKalFunctionId::QorKalFunctionId(const char* n, const QorKalSignature& s)
    : env(s.getEnv()), name(QorKalMakeSymbol(s.getEnv(), n)), signature(s) {
  // Without an environment keep a stable process-wide copy of the name.
  if (!env) {
    static auto* names = new std::set<std::string>;
    name = names->insert(n).first->c_str();
  }
}

std::string QorKalFunctionId::toString() const { return std::string(name) + signature.toString(); }

QorKalFunctionId QorKalOperator::getFunctionId(const QorKalSignature& signature) const {
  return QorKalFunctionId(("operator" + getName()).c_str(), signature);
}

// ------------------------------------------------------------ string tables

void QorKalFunctionMap::add(const QorKalFunction* function) { byName[function->getName()].push_back(function); }

const std::vector<const QorKalFunction*>* QorKalFunctionMap::get(const char* name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &it->second;
}

const QorKalFunction* QorKalFunctionMap::find(const QorKalFunctionId& id) const {
  const auto* list = get(id.getName());
  if (!list) return nullptr;
  for (const QorKalFunction* f : *list)
    if (f->getSignature().isCallableAs(id.getSignature())) return f;
  return nullptr;
}

std::vector<std::string> QorKalFunctionMap::getSortedNames() const {
  std::set<std::string> sorted;
  for (const auto& entry : byName) sorted.insert(entry.first);
  return {sorted.begin(), sorted.end()};
}

QorKalFunctionIdSet::~QorKalFunctionIdSet() {
  for (auto& entry : ids)
    for (const QorKalFunctionId* id : entry.second) delete id;
}

void QorKalFunctionIdSet::add(const QorKalFunctionId* id) { ids[id->getName()].push_back(id); }

bool QorKalFunctionIdSet::exists(const QorKalFunctionId& id) const {
  auto it = ids.find(id.getName());
  if (it == ids.end()) return false;
  for (const QorKalFunctionId* stored : it->second)
    if (stored->getSignature().isCallableAs(id.getSignature())) return true;
  return false;
}

std::ostream& PrintOn(std::ostream& out, const char* label, const QorKalFunctionIdSet& set) {
  out << "------- " << label << " Start " << std::endl;
  for (const auto& entry : set.getIds())
    for (const QorKalFunctionId* id : entry.second)
      out << "  " << id->getName() << id->getSignature().toString() << std::endl;
  out << "------- " << label << " Done " << std::endl;
  return out;
}

// ------------------------------------------------------------ the table

namespace {
// Tables of no environment (tools and tests without one) live for the process.
QorKalFunctionTable*& processTable() {
  static QorKalFunctionTable* table = nullptr;
  return table;
}
}  // namespace

// Ends the environment's table with the environment.
class QorKalFunctionTableHolder : public QorDestroyableI {
public:
  QorKalFunctionTableHolder(QorEnvI* env, QorKalFunctionTable* table) : QorDestroyableI(env), table(table) {}
  ~QorKalFunctionTableHolder() override {
    if (!table) return;
    table->holder = nullptr;
    delete table;
  }
  QorKalFunctionTable* table;
};

QorKalFunctionTable* QorKalFunctionTable::GetInstance(QorEnvI* env) {
  if (!env) {
    if (!processTable()) processTable() = new QorKalFunctionTable(nullptr);
    return processTable();
  }
  if (env->hasProperty(INSTANCE_NAME)) return static_cast<QorKalFunctionTable*>(env->getAnyProperty(INSTANCE_NAME));
  auto* table = new QorKalFunctionTable(env);
  table->holder = new (env) QorKalFunctionTableHolder(env, table);
  env->setAnyProperty(INSTANCE_NAME, table);
  return table;
}

void QorKalFunctionTable::ReleaseInstance(QorEnvI* env) {
  if (!env) {
    delete processTable();
    return;
  }
  if (!env->hasProperty(INSTANCE_NAME)) return;
  auto* table = static_cast<QorKalFunctionTable*>(env->getAnyProperty(INSTANCE_NAME));
  if (table->holder)
    delete table->holder;
  else
    delete table;
}

QorKalFunctionTable::QorKalFunctionTable(QorEnvI* e) : env(e) { initPredefined(); }

QorKalFunctionTable::~QorKalFunctionTable() {
  if (!env) {
    if (processTable() == this) processTable() = nullptr;
  } else if (!env->isEnding() && env->hasProperty(INSTANCE_NAME) && env->getAnyProperty(INSTANCE_NAME) == this) {
    env->removeProperty(INSTANCE_NAME);
  }
  if (holder) {
    // Deleted directly: the holder must not end the table again.
    QorKalFunctionTableHolder* h = holder;
    holder = nullptr;
    h->table = nullptr;
    delete h;
  }
  for (const QorKalFunction* f : owned) delete f;
  delete defaultContext;
  delete evalContext;
  delete voraxContext;
  delete cpContext;
  delete postEvalContext;
  delete transitionSetType;
}

void QorKalFunctionTable::add(const QorKalFunction* function) {
  map.add(function);
  owned.push_back(function);
  ++functionCount;
}

const QorKalFunctionTable& QorKalFunctionTable::outermost() const {
  const QorKalFunctionTable* t = this;
  while (t->outerTable) t = t->outerTable;
  return *t;
}

const QorKalFunction* QorKalFunctionTable::find(const QorKalFunctionId& id) const {
  return outermost().map.find(id);
}

bool QorKalFunctionTable::exists(const char* name) const { return outermost().map.has(name); }

void QorKalFunctionTable::getFunctionNames(std::vector<std::string>& names, long selector) const {
  std::vector<std::string> kept;
  for (const std::string& name : map.getSortedNames()) {
    if (name.rfind("operator", 0) == 0 || name == "InvokePwlFunction") continue;
    bool cpOnly = true;
    for (const QorKalFunction* f : *map.get(name.c_str())) {
      if (!(cpContext->isAvailable(f->getId()) && !voraxContext->isAvailable(f->getId()))) {
        cpOnly = false;
        break;
      }
    }
    if (cpOnly == (selector != 0)) kept.push_back(name);
  }
  names = std::move(kept);
}

std::ostream& QorKalFunctionTable::printOn(std::ostream& out) const {
  out << "+++ QorKalFunctionTable START" << std::endl;
  for (const std::string& name : map.getSortedNames()) {
    for (const QorKalFunction* f : *map.get(name.c_str())) {
      out << "  " << name << f->getSignature().toString() << ":" << GetTypeName(*f->getResultType());
      if (defaultContext->isAvailable(f->getId())) out << " DEFAULT";
      if (evalContext->isAvailable(f->getId())) out << " EVAL";
      if (voraxContext->isAvailable(f->getId())) out << " VORAX";
      if (cpContext->isAvailable(f->getId())) out << " CP";
      if (postEvalContext->isAvailable(f->getId())) out << " POST";
      out << std::endl;
    }
  }
  voraxContext->printOn(out);
  evalContext->printOn(out);
  cpContext->printOn(out);
  postEvalContext->printOn(out);
  out << "+++ QorKalFunctionTable DONE" << std::endl;
  return out;
}

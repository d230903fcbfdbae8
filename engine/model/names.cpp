// Names, aliases, KPIs and the name table of the engine model.
#include <cstring>

#include "engine/model/model.h"
#include "engine/model/reports.h"

void QacLaModel::setName(QacLaObject* node, const char* name) {
  long id = node->getId();
  if (!name && id >= long(_names.size())) return;
  QacLaUseIndex(_names, id, static_cast<char*>(nullptr));
  if (char* old = _names[id]) {
    if (_symbols) {
      auto it = _symbols->find(old);
      if (it != _symbols->end() && it->second == node) _symbols->erase(it);
    }
    freeText(old);
    _names[id] = nullptr;
  }
  if (!name) return;
  char* copy = copyText(name);
  _names[id] = copy;
  if (_symbols) {
    if (_symbols->count(copy)) QacLaThrowDuplicateName(this, copy);
    _symbols->emplace(copy, node);
  }
}

void QacLaModel::setPreferedName(QacLaObject* node, const char* name) {
  long id = node->getId();
  if (id < long(_names.size()) && _names[id]) {
    char* old = _names[id];
    _names[id] = copyText(name);
    _aliases.emplace_back(old, node);
    return;
  }
  setName(node, name);
}

void QacLaModel::moveName(QacLaObject* from, QacLaObject* to) {
  QacLaUseIndex(_names, to->getId(), static_cast<char*>(nullptr));
  char* moved = from->getId() < long(_names.size()) ? _names[from->getId()] : nullptr;
  freeText(_names[to->getId()]);
  _names[to->getId()] = moved;
  if (from->getId() < long(_names.size())) _names[from->getId()] = nullptr;
}

const char* QacLaModel::createAlias(QacLaObject* node, const char* name) {
  char* copy = copyText(name);
  if (_symbols) {
    if (_symbols->count(copy)) {
      freeText(copy);
      QacLaThrowDuplicateName(this, name);
    }
    _symbols->emplace(copy, node);
  }
  _aliases.emplace_back(copy, node);
  return copy;
}

void QacLaModel::addKPI(QacLaObject* node, const char* name) { _kpis.emplace_back(copyText(name), node); }

void QacLaModel::removeKPI(const char* name) {
  for (long i = 0; i < _fileKpiCount && i < long(_kpis.size()); ++i) {
    if (std::strcmp(_kpis[i].first, name) == 0) {
      freeText(_kpis[i].first);
      _kpis.erase(_kpis.begin() + i);
      --_fileKpiCount;
      return;
    }
  }
  QacLaThrowNoSuchKPI(this, name);
}

void QacLaModel::removeAllKPIs() {
  for (auto& k : _kpis) freeText(k.first);
  _kpis.clear();
  _fileKpiCount = 0;
}

void QacLaModel::buildSymbolTable() {
  deleteSymbolTable();
  auto* table = new QacLaSymbolTable();
  try {
    for (long id = 0; id < long(_names.size()) && id < long(_nodes.size()); ++id) {
      if (!_nodes[id] || !_names[id]) continue;
      if (!table->emplace(_names[id], _nodes[id]).second) QacLaThrowDuplicateName(this, _names[id]);
    }
    for (auto& a : _aliases)
      if (!table->emplace(a.first, a.second).second) QacLaThrowDuplicateName(this, a.first);
  } catch (...) {
    delete table;
    throw;
  }
  _symbols = table;
}

QacLaObject* QacLaModel::findObjectByName(const char* name) {
  if (!_symbols) buildSymbolTable();
  auto it = _symbols->find(name);
  return it == _symbols->end() ? nullptr : it->second;
}

void QacLaModel::deleteSymbolTable() {
  delete _symbols;
  _symbols = nullptr;
}

// Least form of the tree-search engine's one-pointer handle, as the core
// manager passes it to search monitors; the engine fills in the rest.
#pragma once

class QacCPEngineI;

class QacCPEngine {
public:
  QacCPEngine(QacCPEngineI* impl = nullptr) : _impl(impl) {}
  QacCPEngineI* getImpl() const { return _impl; }

private:
  QacCPEngineI* _impl;
};

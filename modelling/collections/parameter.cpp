#include "modelling/collections/parameter.h"

#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/objects/extractable.h"

QorParameterI* QorParameterExtractableLinkI::remove() {
  QorParameterI* parameter = _parameter;
  parameter->unlinkExtractable(this);
  return parameter;
}

void QorParameterExtractableLinkI::removeAndDestroyOrphan() {
  QorParameterI* parameter = remove();
  if (parameter->getNbReference() == 0 && parameter->getParameterObject()) delete parameter;
}

QorParameterI::QorParameterI(QorEnvI* env, const char* name, void* object)
    : QorParameterI(env->getGeneralAllocator(), name, object) {}

QorParameterI::QorParameterI(QorGenAlloc* alloc, const char* name, void* object)
    : QorExtensibleRttiMemoryManagerObjectI(alloc), _object(object) {
  if (name) setName(name);
}

QorParameterI::~QorParameterI() {
  // Links that the hooks add meanwhile land in a fresh list, handled by the next pass.
  while (_links) {
    QorParameterExtractableLinkI* link = _links;
    _links = nullptr;
    while (link) {
      QorParameterExtractableLinkI* next = link->_next;
      link->_extractable->endParameter(link);
      release(link);
      link = next;
    }
  }
  while (_records) {
    Record* first = _records;
    first->manager->unManage(this);
    // A manager that does not list the parameter leaves its record: drop it here.
    if (_records == first) unextract(first->manager);
  }
}

void QorParameterI::display(std::ostream& out) const {
  out << getRttiTypeName();
  if (getName()) out << ' ' << getName();
  out << std::endl;
}

QorParameterExtractableLinkI* QorParameterI::linkExtractable(QorExtractableI* extractable, void* data) {
  auto* link = make<QorParameterExtractableLinkI>(this, extractable, data);
  link->_next = _links;
  if (_links) _links->_previous = link;
  _links = link;
  return link;
}

void QorParameterI::unlinkExtractable(QorParameterExtractableLinkI* link) {
  if (link->_previous) link->_previous->_next = link->_next;
  else _links = link->_next;
  if (link->_next) link->_next->_previous = link->_previous;
  if (link == _notifyNext) _notifyNext = link->_next;
  release(link);
}

bool QorParameterI::isParameterOf(const QorExtractableI* extractable, const void* data) const {
  for (const QorParameterExtractableLinkI* l = _links; l; l = l->_next)
    if (l->_extractable == extractable && l->_data == data) return true;
  return false;
}

int64_t QorParameterI::getNbReference() const {
  int64_t n = 0;
  for (const QorParameterExtractableLinkI* l = _links; l; l = l->_next) ++n;
  return n;
}

// The next link is read after each hook; a hook that removes its own link or
// the next one leaves the walk on a live link.
void QorParameterI::notifyChange() {
  QorParameterExtractableLinkI* saved = _notifyNext;
  for (QorParameterExtractableLinkI* link = _links; link;) {
    _notifyNext = link->_next;
    link->_extractable->changeParameter(link);
    link = _notifyNext;
  }
  _notifyNext = saved;
}

void QorParameterI::setExtractedObject(QorParameterManagerI* manager, void* object) {
  _records = make<Record>(_records, manager, object);
}

void* QorParameterI::getExtractedObject(QorParameterManagerI* manager) {
  for (Record** at = &_records; *at; at = &(*at)->next) {
    Record* r = *at;
    if (r->manager != manager) continue;
    if (r != _records) {
      *at = r->next;
      r->next = _records;
      _records = r;
    }
    return r->object;
  }
  return nullptr;
}

void QorParameterI::unextract(QorParameterManagerI* manager) {
  for (Record** at = &_records; *at; at = &(*at)->next) {
    Record* r = *at;
    if (r->manager != manager) continue;
    *at = r->next;
    void* object = r->object;
    release(r);
    unsetExtractedObject(manager, object);
    return;
  }
}

namespace {

template <class T>
void releaseFrom(QorEnvI* env, T* p) {
  p->~T();
  env->getGeneralAllocator()->free(p, sizeof(T));
}

}  // namespace

void QorParameterManagerI::manage(QorParameterI* parameter, void* object) {
  if (!parameter->getExtractedObject(this)) parameter->setExtractedObject(this, object);
  _entries = new (_env->getGeneralAllocator()->alloc(sizeof(Entry))) Entry{_entries, parameter};
}

void QorParameterManagerI::unManage(QorParameterI* parameter) {
  for (Entry** at = &_entries; *at; at = &(*at)->next) {
    Entry* e = *at;
    if (e->parameter != parameter) continue;
    *at = e->next;
    releaseFrom(_env, e);
    parameter->unextract(this);
    return;
  }
}

void QorParameterManagerI::clear() {
  while (_entries) unManage(_entries->parameter);
}

QorParameterManagerI::~QorParameterManagerI() {
  while (_entries) {
    QorParameterI* parameter = _entries->parameter;
    delete parameter;
    // Entries its end did not take out (the parameter listed twice) go without a second end.
    for (Entry** at = &_entries; *at;) {
      if ((*at)->parameter == parameter) {
        Entry* e = *at;
        *at = e->next;
        releaseFrom(_env, e);
      } else {
        at = &(*at)->next;
      }
    }
  }
}

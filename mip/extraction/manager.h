// The extractor manager: per-id extraction records, dispatch to the
// registered extractors, auxiliary objects, failures and names.
#pragma once

#include <string>
#include <unordered_map>

#include "mip/extraction/extractor.h"
#include "mip/solver/carray.h"
#include "modelling/env/plugin.h"
#include "modelling/objects/extractable_array.h"

class QorLabelCallbackI;
class QorVoraxI;

struct ExtractionData {
  void* result;
  long count;
  QorExtractableI* items[1];  // count entries follow
  long getCount() const { return count < 0 ? ~count : count; }
};

struct ExtractionRecord {
  QorVrxExtractor* extractor;
  ExtractionData* data;
  long useCount;
};

struct ExtractionTable {
  long capacity = 0;
  long size = 0;
  ExtractionRecord* records = nullptr;
  void grow(long newSize);
  bool has(long id) const { return id >= 0 && id < size; }
};

class QorLPExtractorManager : public QorPlugIn {
  QOR_RTTI_DECL(QorLPExtractorManager, QorPlugIn)
 public:
  explicit QorLPExtractorManager(QorVoraxI* solver);
  ~QorLPExtractorManager() override;

  void addExtractor(QorLPExtractor* x);
  void addExtractor(QorExprExtractor* x);
  void removeExtractor(QorLPExtractor* x);
  void removeExtractor(QorExprExtractor* x);
  void setMaxId(long maxId);
  void setMaxId();  // with the environment's id count
  bool isConsistent() const { return true; }
  bool isConsistent(QorLPExtractorManager*) const { return true; }

  // Queries.
  bool isExtracted(const QorExtractableI* o) const;
  bool isExprExtracted(const QorNumExprI* e) const;
  long getConNadded(long id) const;
  QorExtractableI* getConAdded(long id, long i) const;
  void setConAdded(const QorExtractableI* o, long i, QorExtractableI* x);
  QorExtractableI* getConLastAdded(const QorExtractableI* o) const;
  long getVarNadded(long id) const;
  QorExtractableI* getVarAdded(long id, long i) const;
  void setVarAdded(const QorExtractableI* o, long i, QorExtractableI* x);
  QorExtractableI* getVarLastAdded(const QorExtractableI* o) const;
  void getSubExtractables(const QorExtractableI* o, QorExtractableArray out) const;
  QorExtractableArray getFailedExtractables() const;

  // Extraction and removal.
  bool doExtract(const QorExtractableI* o);
  QorExtractableI* add(QorExtractableI* o);
  // As add, for a caller that holds no result of the current expression
  // parser: the parser is not set aside (making one per add is costly).
  QorExtractableI* addParserFree(QorExtractableI* o);
  QorExtractableArray add(QorExtractableArray a);
  int* doMakeIndex(const QorNumExprI* e);
  // One more use of an expression's column, made when it has none; raises
  // CannotExtractException when no extractor makes one.
  int* takeColumn(const QorNumExprI* e);
  // One use less; the column goes with its last use. False when its removal failed.
  bool releaseColumn(const QorNumExprI* e);
  // The data-check failure of a NaN entry.
  [[noreturn]] static void throwNaN();
  bool doRemove(const QorExtractableI* o);
  bool doRemoveIndex(const QorNumExprI* e);
  void unuse(long id);
  void unuseExpr(long id);
  void clear();

  // Changes.
  bool apply(const QorChange& c);
  bool apply(const QorChange& c, const QorExtractableI* o);
  bool change(long id, const QorChange* c);
  bool change(const QorChange* c);

  // Auxiliary-object bookkeeping.
  ExtractionData* makeData(void* result, long first, long end);
  void freeData(ExtractionData* data, bool release);
  void pushConData(long id, long first, long end, void* result);
  void pushConData(long id, QorExtractableArray items, void* result);
  void popConData(long id, QorExtractableArray out);
  void moveConData(const QorExtractableI* from, const QorExtractableI* to);
  void endAdded();
  void removeAndDestroyAdded();
  // Takes off the list the objects that clear() will end: auxiliary objects
  // of the records and the added stack.
  void dropAuxiliary(QorCarray<QorExtractableI*>& list) const;

  const char* makeName(const char* base, const char* suffix);
  void checkLabelCB();
  // An unnamed labelled object that a logical extractor takes is extracted
  // with its label as the base of the names made for it (outside a forall
  // also as its own name), so that its rows and columns carry the label; when
  // the label callback then names the object (or the forall member that takes
  // its record), those rows and columns follow with their suffixes.
  struct Provisional {
    std::string label;
    long row0, row1, col0, col1;  // rows and columns made meanwhile
  };
  bool takeProvisional(long id, Provisional& out);
  void renameProvisional(const Provisional& p, const char* name);

  QorVoraxI* getSolver() const { return solver; }
  ExtractionRecord* objectRecord(long id) { return objectRecords.has(id) ? &objectRecords.records[id] : nullptr; }
  ExtractionRecord* exprRecord(long id) { return exprRecords.has(id) ? &exprRecords.records[id] : nullptr; }
  long getExprTableSize() const { return exprRecords.size; }
  long getObjectTableSize() const { return objectRecords.size; }
  // The column cell recorded for an expression, or null.
  int* getExprCell(long id) const {
    if (!exprRecords.has(id) || !exprRecords.records[id].data) return nullptr;
    return static_cast<int*>(exprRecords.records[id].data->result);
  }
  // The side rays of a piecewise term stop at its argument's bounds; they
  // follow when those bounds change.
  void addPWLRays(long argId, long leftId, double first, long rightId, double last);
  void updatePWLRays(long argId, double lb, double ub);
  // Arguments without bounds stop at 2^53 - 1, which a column reads as infinite.
  static constexpr double PWLArgumentLimit = 9007199254740991.0;
  static double pwlLeftRay(double first, double lb);
  static double pwlRightRay(double last, double ub);
  QorCarray<QorExtractableI*>& getFailedList() { return failedList; }
  QorCarray<QorExtractableI*>& getAddedStack() { return addedStack; }
  QorLPExtractor* getLPExtractors() const { return lpExtractors; }
  QorExprExtractor* getExprExtractors() const { return exprExtractors; }

  char nameBuffer[256];
  QorVoraxI* solver;
  QorLabelCallbackI* labelCallback = nullptr;
  QorCarray<QorExtractableI*> addedStack{16};
  QorCarray<QorExtractableI*> failedList{16};
  QorLPExtractor* lpExtractors = nullptr;
  ExtractionTable objectRecords;
  QorExprExtractor* exprExtractors = nullptr;
  ExtractionTable exprRecords;
  long recordExprIndexes = 1;
  long makingPlaceholder = 0;  // set while a placeholder is being extracted
  long logicalInstalled = 0;   // the logical and auxiliary-column extractors are in the lists
  std::unordered_map<long, Provisional> provisionalNames;  // by object id, until it is named
  std::string labelBase;  // while a labelled object is extracted
  std::unordered_map<std::string, long> labelInstances;  // forall instances extracted per label
  // Adds the logical extractor and the auxiliary-column extractor once; false
  // when they were there already.
  bool installLogicalExtractors();

 private:
  struct PWLRays {
    long leftId;
    double first;
    long rightId;
    double last;
  };
  std::unordered_multimap<long, PWLRays> pwlRays;
  void addOne(QorExtractableI* o);
  void endStackFrom(long mark);
  void freeBlock(ExtractionData* data);
};

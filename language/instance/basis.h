// Holders of warm-start information of the MIP solver object: a simplex
// basis (a status per column and row) and start vectors (MIP starts, or an
// LP start). Without attached arrays they keep a copy of the library's whole
// state; with attached arrays they move values between the solver and them.
#pragma once

#include <vector>

#include "modelling/env/env.h"

class QorVoraxI;
class QorMapI;

class QorKalVoraxBasisI : public QorEnvObjectI {
 public:
  explicit QorKalVoraxBasisI(QorEnvI* env);
  ~QorKalVoraxBasisI() override;

  // A variable array and an integer array of the same shape.
  void attach(QorMapI* variables, QorMapI* statuses);
  bool getBasis(QorVoraxI* mip);
  bool setBasis(QorVoraxI* mip);
  void reset();

  int getStatus() const { return _status; }
  int getNrows() const { return _nrows; }
  int getNcols() const { return _ncols; }
  const int* getRowStatuses() const { return _rowStatuses; }
  const int* getColumnStatuses() const { return _colStatuses; }
  bool hasAttachments() const { return !_pairs.empty(); }

 private:
  bool getDefaultBasis(QorVoraxI* mip);
  bool setDefaultBasis(QorVoraxI* mip);
  bool getPairsBasis(QorVoraxI* mip);
  bool setPairsBasis(QorVoraxI* mip);

  int _status = -1;
  int _nrows = 0;
  int _ncols = 0;
  int* _rowStatuses = nullptr;
  int* _colStatuses = nullptr;
  struct Pair {
    QorMapI* variables;
    QorMapI* values;
  };
  std::vector<Pair> _pairs;
};

class QorKalVoraxVectorsI : public QorEnvObjectI {
 public:
  explicit QorKalVoraxVectorsI(QorEnvI* env);
  ~QorKalVoraxVectorsI() override;

  // A variable array and a value array (integer or float) of the same shape.
  void attach(QorMapI* variables, QorMapI* values);
  bool getStart(QorVoraxI* mip);
  bool setStart(QorVoraxI* mip);
  int deleteStart(QorVoraxI* mip);
  void clear();
  void reset();

  int getStatus() const { return _status; }
  int getNrows() const { return _nrows; }
  int getNcols() const { return _ncols; }
  int getNstarts() const { return _nstarts; }
  int getNentries() const { return _nentries; }
  bool hasAttachments() const { return !_pairs.empty(); }

 private:
  bool getDefaultVectors(QorVoraxI* mip);
  bool setDefaultVectors(QorVoraxI* mip);
  bool getPairsVectors(QorVoraxI* mip);
  bool setPairsVectors(QorVoraxI* mip);

  int _status = -1;
  int _nstarts = 0;
  int _nrows = 0;
  int _ncols = 0;
  int _nentries = 0;
  int* _columns = nullptr;
  char** _names = nullptr;
  int* _begins = nullptr;
  double* _values = nullptr;
  struct Pair {
    QorMapI* variables;
    QorMapI* values;
  };
  std::vector<Pair> _pairs;
};

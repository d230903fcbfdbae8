#include "engine/search/learn/learners.h"

#include <cmath>
#include <cstring>
#include <iostream>

#include "engine/core/util/random.h"
#include "engine/model/errors/reporter.h"

namespace {

constexpr double RewardCap = 9007199254740991.0;  // 2^53 - 1
constexpr double WeightFloor = 1e-20;

uint64_t rotl3(uint64_t h) { return (h << 3) | (h >> 61); }

uint64_t hashName(const char* name) {
  uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) h = rotl3(h) ^ *p;
  return h;
}

uint64_t hashAddress(const void* address) {
  uint64_t bits = reinterpret_cast<uintptr_t>(address);
  uint64_t h = 0;
  for (int i = 0; i < 8; ++i, bits >>= 8) h = rotl3(h) ^ (bits & 0xff);
  return h;
}

double* newArray(QacAllocator* alloc, long n, double fill) {
  auto* a = static_cast<double*>(alloc->allocBlock(sizeof(double) * static_cast<unsigned long>(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) a[i] = fill;
  return a;
}

void freeArray(QacAllocator* alloc, double* a, long n) {
  if (a) alloc->freeBlock(a, sizeof(double) * static_cast<unsigned long>(n > 0 ? n : 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// Learner

QacLearnerI::QacLearnerI(QacAllocator* allocator, QacZTRRandomI* random, const double* values, long n)
    : QacNamedAllocatedObject(allocator), _random(random), _values(values), _n(n) {}

void QacLearnerI::checkIndex(long index) const {
  if (index < 0 || index >= _n) QacThrowExceptionOutOfArrayBounds();
}

double QacLearnerI::getValue() {
  if (_activeIndex >= 0) {
    doSetReward(_activeIndex, 0.0);
    _activeIndex = -1;
  }
  long index = -1;
  const double value = doGetValue(index);
  _activeIndex = index;
  return value;
}

void QacLearnerI::setReward(double reward) {
  if (_activeIndex < 0) throw QacLaErrorReporter::exceptionLearnerCannotSetReward();
  setReward(_activeIndex, reward);
}

void QacLearnerI::setReward(long index, double reward) {
  checkIndex(index);
  if (!(reward < RewardCap)) reward = RewardCap;
  doSetReward(index, reward);
  _activeIndex = -1;
}

void QacLearnerI::displayArray(std::ostream& out, const char* title, const double* values) const {
  out << title;
  if (getName()) out << "(" << getName() << ")";
  out << ": [";
  for (long i = 0; i < _n; ++i) out << " " << values[i];
  out << "]" << std::endl;
}

void QacLearnerI::display(std::ostream& out) const { displayArray(out, "Values", _values); }

std::ostream& operator<<(std::ostream& out, const QacLearnerI& learner) {
  learner.display(out);
  return out;
}

// ---------------------------------------------------------------------------
// Roulette wheel

QacRouletteWheelLearnerI::QacRouletteWheelLearnerI(QacAllocator* allocator, QacZTRRandomI* random,
                                                   const double* values, long n, double explorationFactor,
                                                   const double* initialWeights, long nWeights)
    : QacLearnerI(allocator, random, values, n), _explorationFactor(explorationFactor) {
  if (initialWeights && nWeights < n) QacThrowExceptionOutOfArrayBounds();
  _weights = newArray(allocator, n, 1.0);
  _sumWeights = 0;
  for (long i = 0; i < n; ++i) {
    if (initialWeights) _weights[i] = initialWeights[i];
    _sumWeights += _weights[i];
  }
}

QacRouletteWheelLearnerI::~QacRouletteWheelLearnerI() { freeArray(getAllocator(), _weights, _n); }

void QacRouletteWheelLearnerI::recomputeSumWeights() {
  _sumWeights = 0;
  for (long i = 0; i < _n; ++i) {
    if (_weights[i] < WeightFloor) _weights[i] = WeightFloor;
    _sumWeights += _weights[i];
  }
}

double QacRouletteWheelLearnerI::doGetValue(long& index) {
  if (_n < 1) QacThrowExceptionOutOfArrayBounds();
  if (_n == 1) {
    index = 0;
    return _values[0];
  }
  if (!(_sumWeights >= 0)) QacThrowExceptionOutOfArrayBounds();
  const uint64_t a = _random->genrand_int32() >> 5;
  const uint64_t b = _random->genrand_int32() >> 6;
  const double u = (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * (1.0 / 9007199254740992.0);
  double x = u * (_explorationFactor + 1) * _sumWeights;
  const double share = _explorationFactor * _sumWeights / static_cast<double>(_n);
  index = _n - 1;
  for (long i = 0; i < _n; ++i) {
    x -= share + _weights[i];
    if (x < 0) {
      index = i;
      break;
    }
  }
  return _values[index];
}

void QacRouletteWheelLearnerI::display(std::ostream& out) const {
  QacLearnerI::display(out);
  displayArray(out, "Weights", _weights);
}

// ---------------------------------------------------------------------------
// Reinforcement

QacReinforcementLearnerI::QacReinforcementLearnerI(QacAllocator* allocator, QacZTRRandomI* random,
                                                   const double* values, long n, double learningRate,
                                                   double warmUpFactor, double explorationFactor)
    : QacRouletteWheelLearnerI(allocator, random, values, n, explorationFactor, nullptr, 0),
      _learningRate(learningRate), _rewardSums(newArray(allocator, n, 0.0)), _rewardCounts(newArray(allocator, n, 0.0)),
      _warmUpLength(static_cast<long>(static_cast<double>(n) * warmUpFactor)) {}

QacReinforcementLearnerI::~QacReinforcementLearnerI() {
  freeArray(getAllocator(), _rewardSums, _n);
  freeArray(getAllocator(), _rewardCounts, _n);
}

void QacReinforcementLearnerI::doSetReward(long i, double r) {
  checkIndex(i);
  ++_rewardCount;
  const double alpha = _learningRate;
  if (_rewardCount > _warmUpLength) {
    _weights[i] = (1 - alpha) * _weights[i] + alpha * r;
  } else {
    _rewardSums[i] += r;
    _totalReward += r;
    _rewardCounts[i] += 1;
    if (_rewardCount == _warmUpLength) {
      const double avg = _totalReward / static_cast<double>(_rewardCount);
      for (long j = 0; j < _n; ++j)
        _weights[j] = _rewardCounts[j] > 0 ? (1 - alpha) * avg + alpha * _rewardSums[j] / _rewardCounts[j]
                                           : (1 - alpha) * avg;
    }
  }
  recomputeSumWeights();
}

// ---------------------------------------------------------------------------
// Learner set

QacLearnerSetI::QacLearnerSetI(QacAllocator* allocator) : QacNamedAllocatedObject(allocator) {
  initTable(_learners);
  initTable(_pending);
}

QacLearnerSetI::~QacLearnerSetI() {
  for (long b = 0; b < _learners._bucketCount; ++b)
    for (Node* n = _learners._buckets[b]; n; n = n->_next) {
      const char* name = static_cast<const char*>(n->_key);
      getAllocator()->freeBlock(const_cast<char*>(name), std::strlen(name) + 1);
    }
  freeTable(_learners);
  freeTable(_pending);
}

void QacLearnerSetI::initTable(Table& t) {
  t._buckets = static_cast<Node**>(getAllocator()->allocBlock(sizeof(Node*)));
  t._buckets[0] = nullptr;
  t._bucketCount = 1;
  t._count = 0;
}

void QacLearnerSetI::freeNodes(Table& t) {
  for (long b = 0; b < t._bucketCount; ++b) {
    for (Node* n = t._buckets[b]; n;) {
      Node* next = n->_next;
      getAllocator()->freeBlock(n, sizeof(Node));
      n = next;
    }
    t._buckets[b] = nullptr;
  }
  t._count = 0;
}

void QacLearnerSetI::freeTable(Table& t) {
  freeNodes(t);
  getAllocator()->freeBlock(t._buckets, sizeof(Node*) * static_cast<unsigned long>(t._bucketCount));
  t._buckets = nullptr;
  t._bucketCount = 0;
}

void QacLearnerSetI::growIfNeeded(Table& t) {
  if (static_cast<double>(t._count) <= static_cast<double>(t._bucketCount) * 2.0) return;
  const long size = t._bucketCount * 2;
  auto** buckets = static_cast<Node**>(getAllocator()->allocBlock(sizeof(Node*) * static_cast<unsigned long>(size)));
  for (long b = 0; b < size; ++b) buckets[b] = nullptr;
  for (long b = 0; b < t._bucketCount; ++b)
    for (Node* n = t._buckets[b]; n;) {
      Node* next = n->_next;
      const uint64_t at = n->_hash & static_cast<uint64_t>(size - 1);
      n->_next = buckets[at];
      buckets[at] = n;
      n = next;
    }
  getAllocator()->freeBlock(t._buckets, sizeof(Node*) * static_cast<unsigned long>(t._bucketCount));
  t._buckets = buckets;
  t._bucketCount = size;
}

void QacLearnerSetI::insert(Table& t, const void* key, uint64_t hash, QacLearnerI* value) {
  growIfNeeded(t);
  auto* node = static_cast<Node*>(getAllocator()->allocBlock(sizeof(Node)));
  const uint64_t at = hash & static_cast<uint64_t>(t._bucketCount - 1);
  *node = Node{key, hash, t._buckets[at], value};
  t._buckets[at] = node;
  ++t._count;
}

QacLearnerI* QacLearnerSetI::getLearner(const char* name) const {
  const uint64_t h = hashName(name);
  for (Node* n = _learners._buckets[h & static_cast<uint64_t>(_learners._bucketCount - 1)]; n; n = n->_next)
    if (n->_hash == h && std::strcmp(static_cast<const char*>(n->_key), name) == 0) return n->_value;
  return nullptr;
}

void QacLearnerSetI::addLearner(const char* name, QacLearnerI* learner) {
  const uint64_t h = hashName(name);
  for (Node* n = _learners._buckets[h & static_cast<uint64_t>(_learners._bucketCount - 1)]; n; n = n->_next)
    if (n->_hash == h && std::strcmp(static_cast<const char*>(n->_key), name) == 0) {
      n->_value = learner;
      return;
    }
  const size_t length = std::strlen(name) + 1;
  char* copy = static_cast<char*>(getAllocator()->allocBlock(length));
  std::memcpy(copy, name, length);
  insert(_learners, copy, h, learner);
}

void QacLearnerSetI::addLearnerSet(const QacLearnerSetI* other) {
  other->forEachLearner([this](const char* name, QacLearnerI* learner) { addLearner(name, learner); });
}

double QacLearnerSetI::getValue(const char* name) {
  QacLearnerI* learner = getLearner(name);
  // An unknown name is a caller's error, not an index into nothing.
  if (!learner) QacThrowExceptionOutOfArrayBounds();
  const uint64_t h = hashAddress(learner);
  bool pending = false;
  for (Node* n = _pending._buckets[h & static_cast<uint64_t>(_pending._bucketCount - 1)]; n; n = n->_next)
    if (n->_key == learner) pending = true;
  if (!pending) insert(_pending, learner, h, reinterpret_cast<QacLearnerI*>(1));
  return learner->getValue();
}

void QacLearnerSetI::setReward(double reward, QacRewardInfoI*) {
  for (long b = 0; b < _pending._bucketCount; ++b)
    for (Node* n = _pending._buckets[b]; n; n = n->_next)
      static_cast<QacLearnerI*>(const_cast<void*>(n->_key))->setReward(reward);
  freeNodes(_pending);
}

void QacLearnerSetI::display(std::ostream& out) const {
  forEachLearner([&out](const char* name, QacLearnerI* learner) {
    out << "LearnerSet: Key: " << name << std::endl;
    learner->display(out);
  });
}

std::ostream& operator<<(std::ostream& out, const QacLearnerSetI& set) {
  set.display(out);
  return out;
}

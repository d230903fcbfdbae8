#include "script/compiler/input_stream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "script/compiler/runtime_deps.h"

// ---------------------------------------------------------------- QijFillBuffer

QijFillBuffer::QijFillBuffer(int capacity)
    : _bytes(capacity > 0 ? new char[capacity] : nullptr), _capacity(capacity), _length(0) {}

QijFillBuffer::~QijFillBuffer() { delete[] _bytes; }

void QijFillBuffer::resize(int capacity) {
    char* bytes = new char[capacity > 0 ? capacity : 1];
    if (_length > 0) memcpy(bytes, _bytes, _length);
    delete[] _bytes;
    _bytes = bytes;
    _capacity = capacity;
}

void QijFillBuffer::append(const char* bytes, int count) {
    int needed = _length + count;
    if (_capacity < needed) resize(needed + needed / 3);
    if (count > 0) memcpy(_bytes + _length, bytes, count);
    _length = needed;
}

// ------------------------------------------------------------ QijPositionRecord

QijPositionRecord::QijPositionRecord(int start, int firstLine, int firstColumn)
    : _startCount(start), _currentCount(start), _firstLine(firstLine), _firstColumn(firstColumn) {
    reset();
}

void QijPositionRecord::reset() {
    _lineStarts.clear();
    _currentCount = _startCount;
    _lineStarts.push_back(_startCount);
}

void QijPositionRecord::setFrom(const QijPositionRecord& other) {
    _startCount = other._startCount;
    _currentCount = other._currentCount;
    _firstLine = other._firstLine;
    _firstColumn = other._firstColumn;
    _lineStarts = other._lineStarts;
}

bool QijPositionRecord::getCountPosition(int count, int& line, int& column) const {
    if (count < _startCount || count > _currentCount) {
        line = -1;
        column = -1;
        return false;
    }
    // Last line start not above the count.
    int lo = 0, hi = (int)_lineStarts.size() - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (_lineStarts[mid] <= count) lo = mid;
        else hi = mid - 1;
    }
    line = _firstLine + lo;
    column = count - _lineStarts[lo];
    if (lo == 0) column += _firstColumn;
    return true;
}

bool QijPositionRecord::getPositionCount(int line, int column, int& count) const {
    int d = line - _firstLine;
    int nLines = (int)_lineStarts.size();
    if (d < 0 || d >= nLines || (d == 0 && column < _firstColumn)) {
        count = -1;
        return false;
    }
    int c = (d == 0) ? _lineStarts[0] + column - _firstColumn : _lineStarts[d] + column;
    if (c > _currentCount || (d < nLines - 1 && c >= _lineStarts[d + 1])) {
        count = -1;
        return false;
    }
    count = c;
    return true;
}

// --------------------------------------------------------------- QijInputStream

static const char kEmptyChunk[1] = {0};

QijInputStream::QijInputStream(QijPositionRecord* record)
    : _record(record), _multibyte(MB_CUR_MAX > 1), _current(kEmptyChunk) {}

QijInputStream::~QijInputStream() {}

bool QijInputStream::isEos() {
    if (*_current != 0) return false;
    int c = feed();
    return c < 0 && c != QIJ_STREAM_INTERRUPT;
}

int QijInputStream::mbskip(char* destination) {
    if (!_multibyte) {
        consume();
        return 1;
    }
    unsigned char first = (unsigned char)*_current;
    _record->consumed(first);
    int len = mblen(_current, MB_CUR_MAX);
    if (len <= 0) {
        ++_current;
        return 1;
    }
    memcpy(destination, _current, len);
    _current += len;
    return len;
}

// ------------------------------------------------------------ QijStrInputStream

QijStrInputStream::QijStrInputStream(const char* text, QijPositionRecord* record)
    : QijInputStream(record), _mark(nullptr) {
    _current = text ? text : kEmptyChunk;
}

const char* QijStrInputStream::getMarkedString(int& length) {
    length = (int)(_current - _mark);
    const char* m = _mark;
    _mark = nullptr;
    return m;
}

// ------------------------------------------------------- QijBufferedInputStream

QijBufferedInputStream::QijBufferedInputStream(QijPositionRecord* record, int size)
    : QijInputStream(record), _chunk(nullptr), _size(size), _condition(0), _marking(0), _mark(nullptr),
      _markBuffer(new QijFillBuffer(50)) {
    if (!(size > MB_LEN_MAX)) {
        QijConfig::AssertFailed("bufsize > MB_LEN_MAX", "src/stream", __LINE__, nullptr);
        _size = size = MB_LEN_MAX + 1;
    }
    _chunk = new char[size];
    _chunk[0] = 0;
}

QijBufferedInputStream::~QijBufferedInputStream() {
    delete[] _chunk;
    delete _markBuffer;
}

int QijBufferedInputStream::feed() {
    if (_condition) return _condition;
    if (_marking) {
        if (_mark) {
            _markBuffer->append(_mark, (int)(_current - _mark));
            _mark = nullptr;
        } else {
            _markBuffer->append(_chunk, (int)(_current - _chunk));
        }
    }
    readAndSetCondition(_chunk, _size);
    if (_condition) {
        _current = kEmptyChunk;
        return _condition;
    }
    _current = _chunk;
    return (unsigned char)_chunk[0];
}

void QijBufferedInputStream::setMark() {
    _marking = 1;
    _mark = _current;
    _markBuffer->setLength(0);
}

const char* QijBufferedInputStream::getMarkedString(int& length) {
    _marking = 0;
    if (_mark) {
        const char* m = _mark;
        length = (int)(_current - _mark);
        _mark = nullptr;
        return m;
    }
    if (!_condition) _markBuffer->append(_chunk, (int)(_current - _chunk));
    length = _markBuffer->getLength();
    _markBuffer->appendByte(0);
    _markBuffer->setLength(0);
    return _markBuffer->getBytes();
}

// ---------------------------------------------------------------- text readers

int QijTextReader::read(char* buffer, int size) {
    if (!(size >= MB_LEN_MAX)) {
        QijConfig::AssertFailed("size >= MB_LEN_MAX", "src/stream", __LINE__, nullptr);
        return -1;
    }
    int mbMax = (int)MB_CUR_MAX;
    int n = mbMax != 0 ? size + 1 - mbMax : size;
    int count = readBytes(buffer, n);
    if (count <= 0 || mbMax <= 1) return count;
    int p = 0;
    while (p < count) {
        if (buffer[p] == 0) {
            ++p;
            continue;
        }
        int len = mblen(buffer + p, count - p);
        if (len <= 0) break;
        p += len;
    }
    if (p >= count) return count;
    // A partial character at the end: complete it a byte at a time.
    while (count - p < mbMax) {
        if (readBytes(buffer + count, 1) <= 0) break;
        ++count;
        mblen(nullptr, 0);
        if (mblen(buffer + p, count - p) > 0) break;
    }
    return count;
}

QijIstreamTextReader::QijIstreamTextReader(std::istream& istr) : _istr(istr) {
    if (istr.fail()) QijConfig::AssertFailed("!istr.fail()", "src/stream", __LINE__, nullptr);
}

int QijIstreamTextReader::readBytes(char* buffer, int count) {
    if (_istr.eof() || count <= 0) return 0;
    _istr.read(buffer, count);
    if (_istr.bad()) return -1;
    return (int)_istr.gcount();
}

QijStrTableTextReader::QijStrTableTextReader(int count, const char* const* strings)
    : _count(count), _strings(strings), _index(0), _position(0) {}

int QijStrTableTextReader::readBytes(char* buffer, int count) {
    if (_index >= _count) return 0;
    int n = 0;
    while (n < count - 1 && _index < _count) {
        const char* s = _strings[_index];
        int len = (int)strlen(s);
        if (_position < len) {
            int take = len - _position;
            if (take > count - 1 - n) take = count - 1 - n;
            memcpy(buffer + n, s + _position, take);
            n += take;
            _position += take;
        } else {
            buffer[n++] = '\n';
            ++_index;
            _position = 0;
        }
    }
    buffer[n] = 0;
    return n;
}

// --------------------------------------------------------- reader-based streams

QijTextReaderInputStream::QijTextReaderInputStream(QijTextReader* reader, QijPositionRecord* record, int size)
    : QijBufferedInputStream(record, size), _reader(reader) {
    if (!(size > MB_LEN_MAX)) QijConfig::AssertFailed("bufsize > MB_LEN_MAX", "src/stream", __LINE__, nullptr);
}

QijTextReaderInputStream::~QijTextReaderInputStream() { delete _reader; }

void QijTextReaderInputStream::readAndSetCondition(char* buffer, int size) {
    int count = _reader->read(buffer, size - 1);
    if (count == 0) {
        _condition = QIJ_STREAM_EOS;
    } else if (count < 0) {
        setIoErrorCondition();
    } else {
        buffer[count] = 0;
    }
}

QijIstreamInputStream::QijIstreamInputStream(std::istream& istr, QijPositionRecord* record, int size)
    : QijTextReaderInputStream(new QijIstreamTextReader(istr), record, size) {}

QijIstreamInputStream::~QijIstreamInputStream() {}

QijStrTableInputStream::QijStrTableInputStream(int count, const char* const* strings, QijPositionRecord* record,
                                               int size)
    : QijTextReaderInputStream(new QijStrTableTextReader(count, strings), record, size) {}

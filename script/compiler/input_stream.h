// Character sources for the script tokenizer: strings, standard streams and
// string tables, with character counts mapped back to lines and columns.
#ifndef KAL_SCRIPT_COMPILER_INPUT_STREAM_H
#define KAL_SCRIPT_COMPILER_INPUT_STREAM_H

#include <istream>
#include <vector>

// Growable byte buffer; grows by a third of the needed size.
class QijFillBuffer {
public:
    explicit QijFillBuffer(int capacity);
    ~QijFillBuffer();
    QijFillBuffer(const QijFillBuffer&) = delete;
    QijFillBuffer& operator=(const QijFillBuffer&) = delete;

    void resize(int capacity);
    void append(const char* bytes, int count);
    void appendByte(char byte) {
        if (_capacity < _length + 1) resize(_length + (_length + 1) / 3 + 1);
        _bytes[_length++] = byte;
    }
    char* getBytes() const { return _bytes; }
    int getLength() const { return _length; }
    int getCapacity() const { return _capacity; }
    void setLength(int length) { _length = length; }

private:
    char* _bytes;
    int _capacity;
    int _length;
};

// Character counts of one input, with the counts at which lines start.
class QijPositionRecord {
public:
    QijPositionRecord(int start, int firstLine, int firstColumn);

    void reset();
    void setFrom(const QijPositionRecord& other);
    int getCurrentLineno() const { return _firstLine + (int)_lineStarts.size() - 1; }
    bool getCountPosition(int count, int& line, int& column) const;
    bool getPositionCount(int line, int column, int& count) const;

    // Consumption of one character; a line feed opens a new line.
    void consumed(int byte) {
        ++_currentCount;
        if (byte == '\n') _lineStarts.push_back(_currentCount);
    }

    int getStartCount() const { return _startCount; }
    int getCurrentCount() const { return _currentCount; }
    int getFirstLine() const { return _firstLine; }
    int getFirstColumn() const { return _firstColumn; }
    int getLineStartCount() const { return (int)_lineStarts.size(); }
    int getLineStart(int index) const { return _lineStarts[index]; }

private:
    int _startCount;
    int _currentCount;
    int _firstLine;
    int _firstColumn;
    std::vector<int> _lineStarts;
};

// Stream conditions answered by feed() instead of a byte.
enum {
    QIJ_STREAM_EOS = -1,
    QIJ_STREAM_IO_ERROR = -2,
    QIJ_STREAM_INTERRUPT = -3
};

class QijInputStream {
public:
    explicit QijInputStream(QijPositionRecord* record);
    virtual int feed() = 0;
    virtual ~QijInputStream();
    virtual void setMark() = 0;
    virtual const char* getMarkedString(int& length) = 0;
    virtual void clearInterruption() {}

    bool isEos();

    // Inline primitives used by the tokenizer.
    int peek() {
        unsigned char c = (unsigned char)*_current;
        return c != 0 ? c : feed();
    }
    void consume() {
        _record->consumed((unsigned char)*_current);
        ++_current;
    }
    int mbskip(char* destination);

    QijPositionRecord* getPositionRecord() const { return _record; }
    int getCurrentCount() const { return _record->getCurrentCount(); }
    bool isMultibyte() const { return _multibyte; }

protected:
    QijPositionRecord* _record;
    int _multibyte;
    const char* _current;
};

class QijStrInputStream : public QijInputStream {
public:
    QijStrInputStream(const char* text, QijPositionRecord* record);
    int feed() override { return QIJ_STREAM_EOS; }
    void setMark() override { _mark = _current; }
    const char* getMarkedString(int& length) override;

private:
    const char* _mark;
};

class QijBufferedInputStream : public QijInputStream {
public:
    QijBufferedInputStream(QijPositionRecord* record, int size);
    ~QijBufferedInputStream() override;
    int feed() override;
    void setMark() override;
    const char* getMarkedString(int& length) override;
    void clearInterruption() override { _condition = 0; }
    virtual void readAndSetCondition(char* buffer, int size) = 0;

protected:
    void setIoErrorCondition() { _condition = QIJ_STREAM_IO_ERROR; }

    char* _chunk;
    int _size;
    int _condition;
    int _marking;
    const char* _mark;
    QijFillBuffer* _markBuffer;
};

class QijTextReader {
public:
    virtual int readBytes(char* buffer, int count) = 0;
    virtual ~QijTextReader() {}
    int read(char* buffer, int size);
};

class QijIstreamTextReader : public QijTextReader {
public:
    explicit QijIstreamTextReader(std::istream& istr);
    int readBytes(char* buffer, int count) override;

private:
    std::istream& _istr;
};

class QijStrTableTextReader : public QijTextReader {
public:
    QijStrTableTextReader(int count, const char* const* strings);
    int readBytes(char* buffer, int count) override;

private:
    int _count;
    const char* const* _strings;
    int _index;
    int _position;   // inside the current string; its length means the line feed is due
};

class QijTextReaderInputStream : public QijBufferedInputStream {
public:
    QijTextReaderInputStream(QijTextReader* reader, QijPositionRecord* record, int size);
    ~QijTextReaderInputStream() override;
    void readAndSetCondition(char* buffer, int size) override;

protected:
    QijTextReader* _reader;
};

class QijIstreamInputStream : public QijTextReaderInputStream {
public:
    QijIstreamInputStream(std::istream& istr, QijPositionRecord* record, int size);
    ~QijIstreamInputStream() override;
};

class QijStrTableInputStream : public QijTextReaderInputStream {
public:
    QijStrTableInputStream(int count, const char* const* strings, QijPositionRecord* record, int size);
};

#endif

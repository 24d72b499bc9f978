// Byte-level access to the tau-p table files: little-endian record
// encoding, the header's framed records (a 4-byte byte count before and
// after the data) and the units of unformatted files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace taup {

// Builds a record of little-endian numbers.
class RecordBuilder {
public:
    void putInt(std::int32_t v);
    void putReal(float v);
    void putDouble(double v);
    void putChars(const char *p, std::size_t n);
    void putZeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    const std::vector<unsigned char> &bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
};

// Reads little-endian numbers from a record; reading beyond its end sets
// a flag and yields zeros.
class RecordParser {
public:
    RecordParser(const unsigned char *p, std::size_t n) : p_(p), n_(n) {}
    std::int32_t getInt();
    float getReal();
    double getDouble();
    void getChars(char *dest, std::size_t n);
    bool overrun() const { return overrun_; }
    std::size_t position() const { return pos_; }

private:
    bool take(void *dest, std::size_t n);
    const unsigned char *p_;
    std::size_t n_;
    std::size_t pos_ = 0;
    bool overrun_ = false;
};

// Writes data framed by its byte count; false on a write error.
bool writeFramedRecord(std::FILE *f, const std::vector<unsigned char> &data);
// Reads one framed record that must hold exactly `expected` bytes; false
// when the file ends early or a marker differs.
bool readFramedRecord(std::FILE *f, std::size_t expected, std::vector<unsigned char> &data);

// Units attached to unformatted files (sequential or direct access).
bool attachUnit(int unit, std::FILE *f, long recordLength);
std::FILE *unitFile(int unit);
long unitRecordLength(int unit);
// Closes an unformatted unit; false when none is attached.
bool detachUnit(int unit);

} // namespace taup

#include <ravlin/polarity/TauRecordIO.h>

#include <cstring>
#include <map>

namespace taup {

namespace {

void putLittle(std::vector<unsigned char> &out, std::uint64_t bits, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<unsigned char>((bits >> (8 * i)) & 0xffu));
}

std::uint64_t getLittle(const unsigned char *p, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct UnitEntry {
    std::FILE *file;
    long recordLength;
};

std::map<int, UnitEntry> &units()
{
    static std::map<int, UnitEntry> table;
    return table;
}

} // namespace

void RecordBuilder::putInt(std::int32_t v)
{
    putLittle(bytes_, static_cast<std::uint32_t>(v), 4);
}

void RecordBuilder::putReal(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putLittle(bytes_, bits, 4);
}

void RecordBuilder::putDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putLittle(bytes_, bits, 8);
}

void RecordBuilder::putChars(const char *p, std::size_t n)
{
    bytes_.insert(bytes_.end(), p, p + n);
}

bool RecordParser::take(void *dest, std::size_t n)
{
    if (pos_ + n > n_) {
        overrun_ = true;
        std::memset(dest, 0, n);
        return false;
    }
    std::memcpy(dest, p_ + pos_, n);
    pos_ += n;
    return true;
}

std::int32_t RecordParser::getInt()
{
    unsigned char b[4];
    take(b, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittle(b, 4)));
}

float RecordParser::getReal()
{
    unsigned char b[4];
    take(b, 4);
    std::uint32_t bits = static_cast<std::uint32_t>(getLittle(b, 4));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double RecordParser::getDouble()
{
    unsigned char b[8];
    take(b, 8);
    std::uint64_t bits = getLittle(b, 8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void RecordParser::getChars(char *dest, std::size_t n)
{
    take(dest, n);
}

bool writeFramedRecord(std::FILE *f, const std::vector<unsigned char> &data)
{
    std::vector<unsigned char> marker;
    putLittle(marker, static_cast<std::uint32_t>(data.size()), 4);
    return std::fwrite(marker.data(), 1, 4, f) == 4
        && std::fwrite(data.data(), 1, data.size(), f) == data.size()
        && std::fwrite(marker.data(), 1, 4, f) == 4;
}

bool readFramedRecord(std::FILE *f, std::size_t expected, std::vector<unsigned char> &data)
{
    unsigned char marker[4];
    if (std::fread(marker, 1, 4, f) != 4 || getLittle(marker, 4) != expected)
        return false;
    data.resize(expected);
    if (std::fread(data.data(), 1, expected, f) != expected)
        return false;
    if (std::fread(marker, 1, 4, f) != 4 || getLittle(marker, 4) != expected)
        return false;
    return true;
}

bool attachUnit(int unit, std::FILE *f, long recordLength)
{
    detachUnit(unit);
    units()[unit] = UnitEntry{f, recordLength};
    return true;
}

std::FILE *unitFile(int unit)
{
    auto it = units().find(unit);
    return it == units().end() ? nullptr : it->second.file;
}

long unitRecordLength(int unit)
{
    auto it = units().find(unit);
    return it == units().end() ? 0 : it->second.recordLength;
}

bool detachUnit(int unit)
{
    auto it = units().find(unit);
    if (it == units().end())
        return false;
    std::fclose(it->second.file);
    units().erase(it);
    return true;
}

} // namespace taup

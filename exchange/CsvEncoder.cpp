#include "exchange/CsvEncoder.h"

#include "exchange/CsvColumns.h"
#include "exchange/PurchaseText.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brivanto {
namespace {

// Each stored byte as UTF-8 (one to three bytes).
struct Utf8Of
{
    std::uint8_t size = 0;
    std::array<char, 3> bytes{};
};

const std::array<Utf8Of, 256>& utf8Table()
{
    static const std::array<Utf8Of, 256> table = [] {
        std::array<Utf8Of, 256> t;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            const QByteArray utf8 = platform::fromWindows1252(&byte, 1).toUtf8();
            t[b].size = static_cast<std::uint8_t>(utf8.size());
            std::memcpy(t[b].bytes.data(), utf8.constData(), static_cast<std::size_t>(utf8.size()));
        }
        return t;
    }();
    return table;
}

// What each stored byte asks of the value that holds it. Quotes: the separator, the quote and
// every control character put the value in quotes wherever they stand (quoting control characters
// keeps a NUL byte inside quotes, where the import's test for binary files does not look).
// Recode: a byte outside ASCII takes two or three bytes in UTF-8.
constexpr unsigned Quotes = 1;
constexpr unsigned Recode = 2;

constexpr std::array<std::uint8_t, 256> NeedsOf = [] {
    std::array<std::uint8_t, 256> needs{};
    for (int b = 0; b < 0x20; ++b)
        needs[b] = Quotes;
    needs[static_cast<unsigned char>(CsvSeparator)] = needs['"'] = Quotes;
    for (int b = 0x80; b < 0x100; ++b)
        needs[b] = Recode;
    return needs;
}();

#ifdef __SSE2__
// The needs of the first `length` (1 to 16) of the 16 bytes at `bytes`, all of which are readable.
unsigned needsOf16(const std::uint8_t* bytes, std::size_t length)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    const unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
    const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(CsvSeparator)), _mm_cmpeq_epi8(v, _mm_set1_epi8('"')))));
    const unsigned wanted = (1u << length) - 1;
    // A signed comparison: the bytes from 0x80 on are below 0x20 too, and only the others are
    // control characters.
    return (((low & ~high) | marks) & wanted ? Quotes : 0) | (high & wanted ? Recode : 0);
}
#endif

// The needs of a value of `length` bytes at `value`, of which `readable` can be read.
unsigned needsOf(const std::uint8_t* value, std::size_t length, std::size_t readable)
{
    unsigned needs = value[0] <= 0x20 || value[length - 1] <= 0x20 ? Quotes : 0;
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i < length && i + 16 <= readable; i += 16)
        needs |= needsOf16(value + i, std::min<std::size_t>(length - i, 16));
#endif
    for (; i < length; ++i)
        needs |= NeedsOf[value[i]];
    return needs;
}

// The most a value of `length` stored bytes takes in the file: three UTF-8 bytes each (a doubled
// quote takes two), and the two quotes around it.
constexpr std::size_t mostBytesOf(std::size_t length)
{
    return 3 * length + 2;
}

// The most one row of record fields takes: every field full, with its separator.
constexpr std::size_t MaxFieldBytes = [] {
    std::size_t bytes = 0;
    for (const FieldInfo& field : Fields)
        bytes += mostBytesOf(field.capacity) + 1;
    return bytes;
}();

// Where, from `at` on, the first byte of a value of `length` bytes stands that the file does not
// hold as it is (a quote, doubled, or a byte outside ASCII, recoded); `length` when there is none.
// `readable` bytes can be read from `value`.
std::size_t nextChanged(const std::uint8_t* value, std::size_t at, std::size_t length, std::size_t readable)
{
#ifdef __SSE2__
    for (; at < length && at + 16 <= readable; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + at));
        const auto changed = static_cast<unsigned>(_mm_movemask_epi8(v) |
                                                   _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        if (changed != 0)
            return std::min(length, at + static_cast<std::size_t>(std::countr_zero(changed)));
    }
#endif
    while (at < length && value[at] < 0x80 && value[at] != '"')
        ++at;
    return std::min(at, length);
}

// Writes a stored value (length byte, then Windows-1252 bytes) at `out` as the file holds it, and
// returns the end of what it wrote. `out` has room for mostBytesOf(capacity) + CsvCopySlack, and
// `readable` bytes can be read after the length byte (the rest of the record).
char* putStoredValue(char* out, const std::uint8_t* field, std::size_t capacity, std::size_t readable)
{
    const std::size_t length = std::min<std::size_t>(field[0], capacity);
    if (length == 0)
        return out;
    const std::uint8_t* const value = field + 1;
    const unsigned needs = needsOf(value, length, readable);
    if (needs == 0) {
        if (length <= 16 && readable >= 16)
            std::memcpy(out, value, 16); // one fixed move: most values are short
        else
            std::memcpy(out, value, length);
        return out + length;
    }
    const auto& utf8 = utf8Table();
    if (needs & Quotes)
        *out++ = '"';
    for (std::size_t at = 0;;) {
        // The bytes up to the next one that changes are copied as they are, in one move.
        const std::size_t changed = nextChanged(value, at, length, readable);
        std::memcpy(out, value + at, changed - at);
        out += changed - at;
        if (changed == length)
            break;
        const Utf8Of& code = utf8[value[changed]];
        if (value[changed] == '"')
            *out++ = '"';
        std::memcpy(out, code.bytes.data(), code.bytes.size()); // all three: the room is there
        out += code.size;
        at = changed + 1;
    }
    if (needs & Quotes)
        *out++ = '"';
    return out;
}

// UTF-8 text as a value of the file: quoted as a stored value would be.
QByteArray valueOfUtf8(const QByteArray& utf8)
{
    bool quote = !utf8.isEmpty() && (static_cast<std::uint8_t>(utf8.front()) <= 0x20 ||
                                     static_cast<std::uint8_t>(utf8.back()) <= 0x20);
    for (const char c : utf8)
        quote |= (NeedsOf[static_cast<std::uint8_t>(c)] & Quotes) != 0;
    if (!quote)
        return utf8;
    QByteArray quoted = utf8;
    quoted.replace('"', QByteArrayLiteral("\"\""));
    return '"' + quoted + '"';
}

} // namespace

QByteArray csvHeadingRow()
{
    QByteArray heading("\xEF\xBB\xBF");
    const auto& names = csvColumnNames();
    for (int c = 0; c < CsvColumnCount; ++c)
        heading += (c > 0 ? QByteArray(1, CsvSeparator) : QByteArray()) + valueOfUtf8(names[c].toUtf8());
    heading += "\r\n";
    return heading;
}

CsvRowEncoder::PhotoColumn::PhotoColumn(const QString& archiveName, char slot) : slot_(slot)
{
    // The name of the first position, cut around its "1": the position and the extension never
    // ask for quotes, so the rest of the name decides for every position.
    const QByteArray first = photoFileName(archiveName, 1, slot).toUtf8();
    const QByteArray value = valueOfUtf8(first);
    const bool quoted = value != first;
    start_ = value.left(value.size() - (quoted ? 6 : 5));
    for (int spelling = 0; spelling < PhotoSpellings; ++spelling) {
        const QByteArray name = photoFileName(u"", 1, slot, spelling).toUtf8();
        end_[spelling] = name.right(4) + (quoted ? QByteArrayLiteral("\"") : QByteArray());
    }
}

std::size_t CsvRowEncoder::PhotoColumn::mostBytes() const
{
    return std::size_t(start_.size() + end_[0].size()) + 10;
}

char* CsvRowEncoder::PhotoColumn::put(char* out, const PhotosPresent& photos, int position) const
{
    if (!photos.has(slot_, position))
        return out;
    out = std::copy(start_.cbegin(), start_.cend(), out);
    out = std::to_chars(out, out + 10, position).ptr;
    const QByteArray& end = end_[photos.shownSpelling(slot_, position)];
    return std::copy(end.cbegin(), end.cend(), out);
}

CsvRowEncoder::CsvRowEncoder(const QString& archiveName, const PhotosPresent& photos, const StoreRows* store)
    : photos_(photos), photoA_(archiveName, 'A'), photoB_(archiveName, 'B'), store_(store)
{
    if (!store_)
        return;
    // Each purchase's columns made once: a record only finds its own and copies them.
    purchaseCells_.reserve(std::size_t(store_->games().size()));
    for (const StoredGame& game : store_->games()) {
        const Purchase& bought = game.purchase;
        QByteArray cells;
        for (const QString& text :
             {purchasePriceText(bought), purchaseDateText(bought.acquiredOn), bought.acquiredFrom})
            cells += CsvSeparator + valueOfUtf8(text.toUtf8());
        mostPurchaseBytes_ = std::max(mostPurchaseBytes_, std::size_t(cells.size()));
        purchaseCells_.push_back(std::move(cells));
    }
}

std::size_t CsvRowEncoder::mostRowBytes() const
{
    return MaxFieldBytes + photoA_.mostBytes() + photoB_.mostBytes() + mostPurchaseBytes_ + 3;
}

char* CsvRowEncoder::put(char* out, const GameRecord& record, int position) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    for (const FieldInfo& field : Fields) {
        out = putStoredValue(out, bytes + field.offset, field.capacity, RecordSize - field.offset - 1);
        *out++ = CsvSeparator;
    }
    out = photoA_.put(out, photos_, position);
    *out++ = CsvSeparator;
    out = photoB_.put(out, photos_, position);
    const qsizetype rows = store_ ? store_->find(record, position) : -1;
    if (rows >= 0) {
        const QByteArray& cells = purchaseCells_[std::size_t(rows)];
        out = std::copy(cells.cbegin(), cells.cend(), out);
    } else {
        for (int c = 0; c < CsvPurchaseColumnCount; ++c)
            *out++ = CsvSeparator;
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace brivanto

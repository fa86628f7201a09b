/*
 * Converts imported values into the archive's field layout: a length byte followed by up to
 * capacity Windows-1252 bytes, with the rest zeroed. storeFileValue copies raw file bytes and
 * converts UTF-8 by hand, through a table built from the platform's Windows-1252 decoder.
 * storeText, fitsField and appendNote work on text the import has made. Each store adds to
 * StoreCounts the values it cut and the characters it replaced with '?'.
 */
#include "exchange/ImportText.h"

#include "platform/Windows1252.h"
#include "storage/FieldText.h"

#include <QRegularExpression>

#include <array>
#include <cstring>

namespace brivanto {
namespace {

// The byte of a character 0x80..0xFFFF in Windows-1252, '?' when it has none. Built from the
// code page's own table.
class Windows1252Encoder
{
public:
    Windows1252Encoder()
    {
        // Only 0x80..0x9F needs a table: every other byte maps to the code point with the same
        // number.
        for (int b = 0x80; b < 0xA0; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            high_[b - 0x80] = platform::fromWindows1252(&byte, 1).at(0).unicode();
        }
    }
    // 0 when the code page cannot hold the character.
    std::uint8_t byteOf(char32_t c) const
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return static_cast<std::uint8_t>(c);
        // A linear search over the 32 entries of the table.
        for (std::size_t i = 0; i < high_.size(); ++i) {
            if (high_[i] == c)
                return static_cast<std::uint8_t>(0x80 + i);
        }
        return 0;
    }

private:
    std::array<char16_t, 32> high_{};
};

const Windows1252Encoder& encoder()
{
    static const Windows1252Encoder e;
    return e;
}

// Decodes one UTF-8 character at p (end > p); a broken sequence yields U+FFFD for its first byte.
char32_t nextCodePoint(const std::uint8_t*& p, const std::uint8_t* end)
{
    const std::uint8_t b = *p++;
    if (b < 0x80)
        return b;
    // The number of continuation bytes the lead byte calls for. A byte from 0x80 to 0xBF cannot
    // start a character and gives -1.
    const int due = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (due < 0 || end - p < due)
        return 0xFFFD;
    // Keeps the lead byte's payload bits. Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> due);
    for (int k = 0; k < due; ++k) {
        // On a broken sequence only the lead byte is used up, so the next byte is decoded again
        // from scratch.
        if ((p[k] & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (p[k] & 0x3F);
    }
    p += due;
    return c;
}

} // namespace

void storeFileValue(QByteArrayView value, bool longer, TextEncoding encoding, std::uint8_t* field,
                    std::size_t capacity, StoreCounts& counts)
{
    // The value starts after the length byte.
    std::uint8_t* out = field + 1;
    std::size_t length = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(value.data());
    const auto* const end = p + value.size();
    if (encoding == TextEncoding::Windows1252) {
        // Windows-1252 bytes are already in the archive's code page, so they are copied as they
        // are and cut at the capacity.
        length = std::min<std::size_t>(std::size_t(value.size()), capacity);
        std::memcpy(out, p, length);
        longer |= std::size_t(value.size()) > capacity;
    } else {
        while (p < end) {
            const auto* run = p;
            // A run of ASCII bytes is copied with a single memcpy, and the run stops at the
            // capacity.
            while (p < end && *p < 0x80 && length + std::size_t(p - run) < capacity)
                ++p;
            std::memcpy(out + length, run, std::size_t(p - run));
            length += std::size_t(p - run);
            if (p == end)
                break;
            // The capacity is full while bytes remain, so the value is cut.
            if (length == capacity) {
                longer = true;
                break;
            }
            const char32_t c = nextCodePoint(p, end);
            std::uint8_t byte = encoder().byteOf(c);
            if (byte == 0) {
                ++counts.unmappableCharacters;
                byte = '?';
            }
            // Each non-ASCII character takes exactly one byte, and the check above keeps length
            // below the capacity.
            out[length++] = byte;
        }
    }
    // A value is counted as cut once, whether it was cut here or the reader had already cut it.
    if (longer)
        ++counts.cutValues;
    field[0] = static_cast<std::uint8_t>(length);
    std::memset(out + length, 0, capacity - length);
}

void storeText(QStringView text, std::uint8_t* field, std::size_t capacity, StoreCounts& counts)
{
    const QStringView value = trimmedView(text);
    const QByteArray bytes = platform::toWindows1252(value);
    // Each character the code page lacks became one '?'; the value's own '?' stay.
    counts.unmappableCharacters += int(bytes.count('?') - value.count(QLatin1Char('?')));
    if (std::size_t(bytes.size()) > capacity)
        ++counts.cutValues;
    // Example: 30 bytes into a field of capacity 24 keep 24 bytes and count one cut value.
    const std::size_t kept = std::min(std::size_t(bytes.size()), capacity);
    field[0] = static_cast<std::uint8_t>(kept);
    std::memcpy(field + 1, bytes.constData(), kept);
    std::memset(field + 1 + kept, 0, capacity - kept);
}

bool fitsField(QStringView text, std::size_t capacity)
{
    return std::size_t(platform::toWindows1252(trimmedView(text)).size()) <= capacity;
}

QString fileText(QByteArrayView value, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(value);
    return platform::fromWindows1252(reinterpret_cast<const std::uint8_t*>(value.data()),
                                     std::size_t(value.size()));
}

QString oneLine(const QString& text)
{
    // Built once and reused on every call.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    QString line = text;
    line.replace(breaks, QStringLiteral(" "));
    return trimmed(line);
}

bool appendNote(QString& notes, const QString& line, std::size_t capacity)
{
    // Example: notes "Regalo" with line "12,5x" become "Regalo / 12,5x", provided that fits the
    // field.
    const QString longer = notes.isEmpty() ? line : notes + QStringLiteral(" / ") + line;
    if (!fitsField(longer, capacity))
        return false;
    notes = longer;
    return true;
}

} // namespace brivanto

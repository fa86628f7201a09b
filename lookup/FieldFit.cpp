/*
 * Makes site text fit one archive field. oneLineInCodePage turns line breaks and tabs into spaces
 * and maps each character into the code page. fitText then cuts the text to the capacity at a
 * sentence or word end, while fitWhole keeps or drops the value whole.
 */
#include "lookup/FieldFit.h"

#include "platform/Windows1252.h"

namespace brivanto::lookup {
namespace {

bool fitsCodePage(QStringView character)
{
    // The converter gives '?' for a character it lacks, so a real '?' has to be accepted on its
    // own.
    return character == u"?" || platform::toWindows1252(character) != "?";
}

// One character (one or two UTF-16 units) as the code page can hold it.
QString inCodePage(QStringView character, bool& replaced)
{
    if (fitsCodePage(character))
        return character.toString();
    // Compatibility decomposition splits "ő" into "o" and a combining mark. Marks are dropped, and
    // if any base piece still does not fit, the whole character becomes '?'.
    const QString bare = character.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    for (const QChar c : bare) {
        if (c.isMark())
            continue;
        if (!fitsCodePage(QStringView(&c, 1))) {
            kept.clear();
            break;
        }
        kept += c;
    }
    replaced = true;
    return kept.isEmpty() ? QStringLiteral("?") : kept;
}

QString oneLineInCodePage(QStringView text, bool& replaced)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate with its partner counts as one character, so a character beyond the BMP
        // becomes one '?' rather than two.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        i += length - 1;
        if (character == u"\n" || character == u"\r" || character == u"\t")
            line += u' ';
        else
            line += inCodePage(character, replaced);
    }
    // simplified collapses runs of spaces, including the ones made from line breaks, and trims
    // both ends.
    return line.simplified();
}

bool isSentenceEnd(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

} // namespace

FittedText fitText(QStringView text, std::size_t capacity)
{
    FittedText fitted;
    fitted.text = oneLineInCodePage(text, fitted.replaced);
    const auto room = static_cast<qsizetype>(capacity);
    if (fitted.text.size() <= room)
        return fitted;
    fitted.cut = true;
    // A sentence that ends where the next one starts, in the second half of the room.
    for (qsizetype end = room; end > room / 2; --end) {
        if (isSentenceEnd(fitted.text[end - 1]) && fitted.text[end] == u' ') {
            fitted.text.truncate(end);
            return fitted;
        }
    }
    // A blank at or before index room keeps the result within room. With no blank, or only one at
    // index 0, a single word fills the room and is cut hard.
    const qsizetype blank = fitted.text.lastIndexOf(u' ', room);
    fitted.text.truncate(blank > 0 ? blank : room);
    while (fitted.text.endsWith(u',') || fitted.text.endsWith(u';') || fitted.text.endsWith(u':'))
        fitted.text.chop(1);
    fitted.text = fitted.text.trimmed();
    return fitted;
}

FittedText fitWhole(QStringView text, std::size_t capacity)
{
    FittedText fitted;
    fitted.text = oneLineInCodePage(text, fitted.replaced);
    if (fitted.text.size() > static_cast<qsizetype>(capacity)) {
        fitted.text.clear();
        fitted.leftOut = true;
    }
    return fitted;
}

} // namespace brivanto::lookup

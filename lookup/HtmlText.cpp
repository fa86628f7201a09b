/*
 * Decodes one level of entities in site text and then reshapes it into paragraphs. A single pass
 * copies characters and replaces each recognised entity, whose body between '&' and ';' has at
 * most nine characters. The result is split at line breaks, each line is simplified, and empty
 * lines are dropped.
 */
#include "lookup/HtmlText.h"

#include <QHash>
#include <QStringList>

namespace brivanto::lookup {
namespace {

const QHash<QString, char32_t>& namedEntities()
{
    // Only these names are known. Any other name, or a known one with other capitals such as
    // "AMP", stays in the text as written.
    static const QHash<QString, char32_t> names{
        {QStringLiteral("amp"), U'&'},         {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},          {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},       {QStringLiteral("nbsp"), U' '},
        {QStringLiteral("ndash"), U'\u2013'},  {QStringLiteral("mdash"), U'\u2014'},
        {QStringLiteral("hellip"), U'\u2026'}, {QStringLiteral("lsquo"), U'\u2018'},
        {QStringLiteral("rsquo"), U'\u2019'},  {QStringLiteral("ldquo"), U'\u201C'},
        {QStringLiteral("rdquo"), U'\u201D'},  {QStringLiteral("bull"), U'\u2022'},
        {QStringLiteral("eacute"), U'\u00E9'}, {QStringLiteral("egrave"), U'\u00E8'},
        {QStringLiteral("agrave"), U'\u00E0'}, {QStringLiteral("ograve"), U'\u00F2'},
        {QStringLiteral("ugrave"), U'\u00F9'}, {QStringLiteral("igrave"), U'\u00EC'},
        {QStringLiteral("uuml"), U'\u00FC'},   {QStringLiteral("ouml"), U'\u00F6'},
        {QStringLiteral("auml"), U'\u00E4'},   {QStringLiteral("szlig"), U'\u00DF'},
        {QStringLiteral("times"), U'\u00D7'},  {QStringLiteral("copy"), U'\u00A9'},
        {QStringLiteral("reg"), U'\u00AE'},    {QStringLiteral("trade"), U'\u2122'},
        {QStringLiteral("euro"), U'\u20AC'},
    };
    return names;
}

// The character of the entity whose name or number lies between '&' and ';', or 0.
char32_t entityCharacter(QStringView body)
{
    if (body.startsWith(u'#')) {
        bool ok = false;
        // The hex form reads the digits after 'x' in base 16: "#x2013" gives 0x2013, and "#8211"
        // gives the same character in base 10.
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, values past the Unicode range and surrogate codes give 0, so the entity is copied
        // as written.
        return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? code : 0;
    }
    return namedEntities().value(body.toString(), 0);
}

} // namespace

QString decodeSiteText(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            const qsizetype end = text.indexOf(u';', i + 1);
            // The body must hold one to nine characters. An '&' with no nearby ';', or "&;", is
            // copied as a plain character.
            if (end > i + 1 && end - i <= 10) {
                if (const char32_t c = entityCharacter(text.mid(i + 1, end - i - 1))) {
                    decoded += QString::fromUcs4(&c, 1);
                    // Jumping past the ';' means decoded output is never scanned again, so
                    // "&amp;lt;" becomes "&lt;", not "<".
                    i = end;
                    continue;
                }
            }
        }
        decoded += text[i];
    }
    QStringList paragraphs;
    // Only '\n' splits, whether it was in the text or came from "&#10;". A '\r' left in a line is
    // whitespace that simplified removes.
    for (const QString& line : decoded.split(u'\n')) {
        const QString paragraph = line.simplified();
        if (!paragraph.isEmpty())
            paragraphs << paragraph;
    }
    return paragraphs.join(u'\n');
}

} // namespace brivanto::lookup

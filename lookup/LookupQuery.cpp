/*
 * Turns the record's ID code and name into a LookupQuery that prefers a game id over a search by
 * name.
 */
#include "lookup/LookupQuery.h"

#include "storage/FieldText.h"

#include <QRegularExpression>

namespace brivanto::lookup {
namespace {

bool isGameId(const QString& text)
{
    // Accepts one to nine digits with no leading zero: "822" matches, while "0822" and
    // "1234567890" do not.
    static const QRegularExpression id(QStringLiteral("^[1-9][0-9]{0,8}$"));
    return id.match(text).hasMatch();
}

} // namespace

// The order of checks is: the ID code as an id, then the name as a bare id, then the name as a
// site address. Anything else becomes a name search, which is empty when the name is blank.
LookupQuery queryFromRecord(const QString& idCode, const QString& name)
{
    const QString code = trimmed(idCode);
    if (isGameId(code))
        return {code, {}};
    const QString typed = trimmed(name);
    if (isGameId(typed))
        return {typed, {}};
    static const QRegularExpression address(
        QStringLiteral(
            "boardgamegeek\\.com/(?:boardgame|boardgameexpansion|thing)/([1-9][0-9]{0,8})(?:[/?#]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(typed);
    if (match.hasMatch())
        return {match.captured(1), {}};
    return {{}, typed};
}

} // namespace brivanto::lookup

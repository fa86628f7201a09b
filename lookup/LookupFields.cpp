/*
 * Turns the facts of one game into proposals for the record's fields. Each non-blank site value is
 * paired with its fitted text, chosen by whether the field holds words or a number, in the fixed
 * order of proposeFields. withChoice refits another of a field's choices, startsTicked decides
 * which proposals start selected, and fittingNote tells the user what fitting cost.
 */
#include "lookup/LookupFields.h"

#include "exchange/BoardGameGeekValues.h"
#include "lookup/GenreNames.h"
#include "storage/FieldText.h"

namespace brivanto::lookup {
namespace {

std::size_t capacityOf(GameField field)
{
    return Fields[field].capacity;
}

// Names, lists and descriptions are cut at a word end; numbers and codes are whole or nothing.
bool isWordText(GameField field)
{
    switch (field) {
    case GameField::name:
    case GameField::genre:
    case GameField::publisher:
    case GameField::description:
    case GameField::author:
        return true;
    default:
        return false;
    }
}

FieldProposal proposal(GameField field, const QString& siteText, const QStringList& choices = {})
{
    const std::size_t capacity = capacityOf(field);
    // The choices travel with the proposal so that withChoice can refit another one later.
    return {field, siteText, isWordText(field) ? fitText(siteText, capacity) : fitWhole(siteText, capacity),
            choices};
}

} // namespace

QList<FieldProposal> proposeFields(const GameFacts& game)
{
    QList<FieldProposal> fields;
    const auto add = [&](GameField field, const QString& text, const QStringList& choices = {}) {
        // A value that is blank after trimming adds nothing, so a field the site leaves empty gets
        // no proposal.
        if (!trimmed(text).isEmpty())
            fields.append(proposal(field, text, choices));
    };
    add(GameField::name, game.primaryName);
    add(GameField::idCode, game.id);
    // Only the first category and the first publisher are proposed; every publisher is passed on
    // as a choice.
    if (!game.categories.isEmpty())
        add(GameField::genre, italianGenre(game.categories.first()));
    if (!game.publishers.isEmpty())
        add(GameField::publisher, game.publishers.first(), game.publishers);
    add(GameField::description, game.description);
    add(GameField::year, game.year);
    add(GameField::marketValue, marketPrice(game.listings).fieldText());
    add(GameField::author, game.designers.join(QStringLiteral(", ")));
    add(GameField::complexity, complexityFromWeight(game.averageWeight));
    add(GameField::players, numberRange(game.minPlayers, game.maxPlayers));
    // An age of 0 or less gives an empty text and so no proposal; 10 gives "10+".
    add(GameField::recommendedAge, game.minAge > 0 ? QString::number(game.minAge) + u'+' : QString());
    add(GameField::playingTime, playingTimeText(game.playingTime, game.minPlayTime, game.maxPlayTime));
    // A list of designers cut at a word end could end inside a name: cut it after the last whole one.
    for (FieldProposal& p : fields) {
        if (p.field == GameField::author && p.fitted.cut) {
            // Example: "Designer One, Designer Two" cut to "Designer One, Designer" becomes
            // "Designer One". Without a comma the word-end cut stays.
            const qsizetype comma = p.fitted.text.lastIndexOf(u',');
            if (comma > 0)
                p.fitted.text.truncate(comma);
        }
    }
    return fields;
}

FieldProposal withChoice(const FieldProposal& current, const QString& choice)
{
    // Keeps the field and its full list of choices, so the user can switch again.
    return proposal(current.field, choice, current.choices);
}

bool startsTicked(const FieldProposal& p, const QString& recordText)
{
    // Nothing to write means never ticked, which includes a fitWhole value left out with empty
    // text.
    if (p.fitted.text.isEmpty())
        return false;
    const QString shown = trimmed(recordText);
    if (p.field == GameField::marketValue)
        return shown.isEmpty() || shown == QLatin1String("0,00");
    return shown.isEmpty();
}

QString fittingNote(const FittedText& fitted)
{
    QStringList notes;
    if (fitted.leftOut)
        notes << QStringLiteral("troppo lungo per il campo: non viene scritto");
    if (fitted.cut)
        notes << QStringLiteral("accorciato per stare nel campo");
    if (fitted.replaced)
        notes << QStringLiteral("caratteri non rappresentabili sostituiti");
    // Empty when fitting cost nothing.
    return notes.join(QStringLiteral("; "));
}

} // namespace brivanto::lookup

#pragma once

#include "lookup/BoardGameGeekAnswers.h"
#include "lookup/FieldFit.h"
#include "lookup/MarketPrice.h"
#include "storage/GameRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brivanto::lookup {

// One field as the lookup would fill it: the site's value whole, what the field would hold, and
// what fitting it cost.
struct FieldProposal
{
    GameField field;
    QString siteText;    // as the site gives it (all the publishers, the whole description)
    FittedText fitted;   // what the field would receive
    QStringList choices; // where the user may pick another value of the site (the publishers)
};

// Every field a game's answer fills, in record order; fields the site says nothing of are absent.
QList<FieldProposal> proposeFields(const GameFacts& game);

// The proposal with another of its choices (the publisher the user picked).
FieldProposal withChoice(const FieldProposal& proposal, const QString& choice);

// Whether the preview ticks a field to begin with: the record's field is empty (a market value
// of "0,00" counts as empty) and the site has a value for it.
bool startsTicked(const FieldProposal& proposal, const QString& recordText);

// What the preview says of a proposal beside its value: "accorciato", "caratteri sostituiti"...
QString fittingNote(const FittedText& fitted);

} // namespace brivanto::lookup

#pragma once

#include <QString>

namespace brivanto::lookup {

// What the user asks the site for: a game by its id, or a search by name.
struct LookupQuery
{
    QString gameId; // digits, when the game is known
    QString name;   // otherwise the name to search for
    bool isEmpty() const { return gameId.isEmpty() && name.isEmpty(); }
};

// From the record on screen: an ID code that is a BoardGameGeek id (digits, as the collection
// import writes it) goes straight to that game; else the name field, which may itself hold an id
// or an address of the site ("https://boardgamegeek.com/boardgame/822/carcassonne").
LookupQuery queryFromRecord(const QString& idCode, const QString& name);

} // namespace brivanto::lookup

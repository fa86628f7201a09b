/*
 * Translates a site category to Italian with one fixed table, looked up by exact, case-sensitive
 * match of the whole category text.
 */
#include "lookup/GenreNames.h"

#include <QHash>

namespace brivanto::lookup {

QString italianGenre(const QString& category)
{
    // Built once, on the first call. Keys must match the site's spelling exactly, including
    // capitals, the apostrophe in "Children's Game" and the slash in "Murder/Mystery". "Horror"
    // maps to itself, which gives the same result as a missing key, while "Party Game" only
    // changes case.
    static const QHash<QString, QString> names{
        {QStringLiteral("Abstract Strategy"), QStringLiteral("Strategia astratta")},
        {QStringLiteral("Adventure"), QStringLiteral("Avventura")},
        {QStringLiteral("Age of Reason"), QStringLiteral("Età dei Lumi")},
        {QStringLiteral("Ancient"), QStringLiteral("Antichità")},
        {QStringLiteral("Animals"), QStringLiteral("Animali")},
        {QStringLiteral("Bluffing"), QStringLiteral("Bluff")},
        {QStringLiteral("Card Game"), QStringLiteral("Gioco di carte")},
        {QStringLiteral("Children's Game"), QStringLiteral("Gioco per bambini")},
        {QStringLiteral("City Building"), QStringLiteral("Costruzione di città")},
        {QStringLiteral("Civilization"), QStringLiteral("Civiltà")},
        {QStringLiteral("Deduction"), QStringLiteral("Deduzione")},
        {QStringLiteral("Dice"), QStringLiteral("Dadi")},
        {QStringLiteral("Economic"), QStringLiteral("Economico")},
        {QStringLiteral("Educational"), QStringLiteral("Educativo")},
        {QStringLiteral("Exploration"), QStringLiteral("Esplorazione")},
        {QStringLiteral("Farming"), QStringLiteral("Agricoltura")},
        {QStringLiteral("Fighting"), QStringLiteral("Combattimento")},
        {QStringLiteral("Horror"), QStringLiteral("Horror")},
        {QStringLiteral("Humor"), QStringLiteral("Umoristico")},
        {QStringLiteral("Medieval"), QStringLiteral("Medievale")},
        {QStringLiteral("Memory"), QStringLiteral("Memoria")},
        {QStringLiteral("Miniatures"), QStringLiteral("Miniature")},
        {QStringLiteral("Murder/Mystery"), QStringLiteral("Giallo")},
        {QStringLiteral("Mythology"), QStringLiteral("Mitologia")},
        {QStringLiteral("Nautical"), QStringLiteral("Navale")},
        {QStringLiteral("Negotiation"), QStringLiteral("Negoziazione")},
        {QStringLiteral("Party Game"), QStringLiteral("Party game")},
        {QStringLiteral("Pirates"), QStringLiteral("Pirati")},
        {QStringLiteral("Political"), QStringLiteral("Politico")},
        {QStringLiteral("Puzzle"), QStringLiteral("Rompicapo")},
        {QStringLiteral("Racing"), QStringLiteral("Corse")},
        {QStringLiteral("Renaissance"), QStringLiteral("Rinascimento")},
        {QStringLiteral("Science Fiction"), QStringLiteral("Fantascienza")},
        {QStringLiteral("Space Exploration"), QStringLiteral("Esplorazione spaziale")},
        {QStringLiteral("Sports"), QStringLiteral("Sport")},
        {QStringLiteral("Territory Building"), QStringLiteral("Costruzione di territori")},
        {QStringLiteral("Trains"), QStringLiteral("Treni")},
        {QStringLiteral("Transportation"), QStringLiteral("Trasporti")},
        {QStringLiteral("Travel"), QStringLiteral("Viaggio")},
        {QStringLiteral("Trivia"), QStringLiteral("Quiz")},
        {QStringLiteral("Wargame"), QStringLiteral("Gioco di guerra")},
        {QStringLiteral("Word Game"), QStringLiteral("Gioco di parole")},
        {QStringLiteral("World War II"), QStringLiteral("Seconda guerra mondiale")},
        {QStringLiteral("Zombies"), QStringLiteral("Zombi")},
    };
    // The default of value returns the category unchanged for any name not in the table.
    return names.value(category, category);
}

} // namespace brivanto::lookup

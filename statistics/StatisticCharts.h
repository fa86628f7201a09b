#pragma once

#include "collection/GameFields.h"

#include <array>
#include <cstddef>

namespace brivanto::statistics {

// The charts of the statistics screen, in the order the screen lists them.
enum class ChartId
{
    Genre,
    Publisher,
    Condition,
    Rarity,
    Language,
    Country,
    StoragePlace,
    Decade,
    Players,
    PlayingTime,
    Complexity,
    Age,
    MostValuable,
    ValueOverTime,  // from the store beside the archive
    AcquisitionYear // from the store beside the archive
};
inline constexpr int ChartCount = 15;

// How a chart makes its groups out of a field.
enum class Grouping
{
    Text,        // the field's text, without regard to case, accents and blanks; small groups in "Altro"
    Decade,      // the decade of the year of release
    Players,     // each number of players the game can be played by, 1 to 7 and 8 or more
    PlayingTime, // the length of a game, in bands
    Age,         // the youngest recommended age
    MostValuable,    // the ten games of highest market value, one a bar
    ValueOverTime,   // the collection's value at the end of each month
    AcquisitionYear  // the year of acquisition
};

// Whether a chart groups a field of the record; the others group what the store holds, or the
// games themselves.
constexpr bool groupsAField(Grouping grouping)
{
    return grouping != Grouping::MostValuable && grouping != Grouping::ValueOverTime &&
           grouping != Grouping::AcquisitionYear;
}

struct ChartInfo
{
    ChartId id;
    const char16_t* title;   // as the list of charts and the printed page name it
    const char16_t* heading; // the table's first column
    GameField field;         // unused where the grouping is not of a field
    Grouping grouping;
};

// The chart of a field, under the title and heading of the field's descriptor; a field without
// a chart is not a constant expression.
consteval ChartInfo fieldChart(ChartId id, GameField field, Grouping grouping)
{
    const FieldChart& chart = fieldDescriptor(field).chart;
    if (!hasChart(fieldDescriptor(field)))
        throw "the field has no chart";
    return {id, chart.title, chart.heading, field, grouping};
}

inline constexpr std::array<ChartInfo, ChartCount> Charts{{
    fieldChart(ChartId::Genre, GameField::genre, Grouping::Text),
    fieldChart(ChartId::Publisher, GameField::publisher, Grouping::Text),
    fieldChart(ChartId::Condition, GameField::condition, Grouping::Text),
    fieldChart(ChartId::Rarity, GameField::rarity, Grouping::Text),
    fieldChart(ChartId::Language, GameField::language, Grouping::Text),
    fieldChart(ChartId::Country, GameField::countryOfOrigin, Grouping::Text),
    fieldChart(ChartId::StoragePlace, GameField::storagePlace, Grouping::Text),
    fieldChart(ChartId::Decade, GameField::year, Grouping::Decade),
    fieldChart(ChartId::Players, GameField::players, Grouping::Players),
    fieldChart(ChartId::PlayingTime, GameField::playingTime, Grouping::PlayingTime),
    fieldChart(ChartId::Complexity, GameField::complexity, Grouping::Text),
    fieldChart(ChartId::Age, GameField::recommendedAge, Grouping::Age),
    {ChartId::MostValuable, u"I dieci giochi pi\u00F9 preziosi", u"Gioco", GameField::name,
     Grouping::MostValuable},
    {ChartId::ValueOverTime, u"Valore nel tempo", u"Fine del mese", GameField::name, Grouping::ValueOverTime},
    {ChartId::AcquisitionYear, u"Valore per anno di acquisto", u"Anno di acquisto", GameField::name,
     Grouping::AcquisitionYear},
}};

// Each chart stands at the place of its id, and every field whose descriptor has a chart is
// charted once: a chart given to a field is not forgotten here.
consteval bool chartsCoverTheirFields()
{
    for (std::size_t i = 0; i < Charts.size(); ++i) {
        if (Charts[i].id != static_cast<ChartId>(i))
            return false;
    }
    for (const GameFieldDescriptor& d : GameFields) {
        int charted = 0;
        for (const ChartInfo& chart : Charts)
            charted += groupsAField(chart.grouping) && chart.field == d.field ? 1 : 0;
        if (charted != (hasChart(d) ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(chartsCoverTheirFields());

inline const ChartInfo& chartInfo(ChartId id)
{
    return Charts[static_cast<std::size_t>(id)];
}

// A chart of a text field shows at most this many groups of its own; the smaller ones make "Altro".
inline constexpr int ShownTextGroups = 12;
// The ten most valuable games.
inline constexpr int MostValuableCount = 10;

} // namespace brivanto::statistics

#pragma once

#include "storage/GameRecord.h"

#include <Qt>

#include <array>
#include <cstddef>

namespace brivanto {

namespace field_text {
inline constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment Centre = Qt::AlignCenter;
inline constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
} // namespace field_text

// The edit of a field on the record editor. The field panel is 872 pixels wide inside its
// margins; fields in one row stand 12 pixels apart.
struct FieldEdit
{
    const char16_t* label;   // "Nome del gioco:"; none: the field has no edit
    int row;                 // 0-based row of the field panel
    int x, width;            // inside the field panel
    Qt::Alignment alignment; // of the text inside the edit
};

// The column of a field in the export grid and in the exported worksheet.
struct FieldExportColumn
{
    const char* objectName; // colTitolo, the control's id after another prefix; none: not exported
    const char16_t* header; // the grid's header and the worksheet's heading
    int gridWidth;
    bool editable;   // typing changes the exported cell, never the archive
    int exportWidth; // the heading cell's width in the worksheet
};

// The filter of a field on the search screen: a box with the editor control's id, in a grid of
// two columns whose rows are also the tab order.
struct FieldFilter
{
    const char* highlight; // drawn round the box while it has the focus; none: not a filter
    int row, column;
    const char16_t* label; // the label above the box, where it is not the editor's label
};

// The chart of a field on the statistics screen; how it groups the field is the statistics' own.
struct FieldChart
{
    const char16_t* title;   // as the list of charts and the printed page name it; none: no chart
    const char16_t* heading; // the table's first column
};

// Everything the program tells of one field of the game record, in one place.
struct GameFieldDescriptor
{
    GameField field;
    const char* control;       // on the record editor: txtTitolo, chkInVendita; none for attachments
    const char16_t* csvColumn; // the heading of its column in the program's own CSV file
    FieldEdit edit;
    FieldExportColumn exportColumn;
    FieldFilter filter;
    FieldChart chart;
};

// In record order. The CSV headings, the worksheet's headings and the labels on screen are the
// program's file formats and screens as users know them: change none without meaning to.
inline constexpr std::array<GameFieldDescriptor, FieldCount> GameFields{{
    {GameField::name,
     "txtTitolo",
     u"Nome del gioco",
     {u"Nome del gioco:", 0, 0, 580, field_text::Left},
     {"colTitolo", u"Nome del gioco", 280, false, 300},
     {"effCampo01", 0, 0, nullptr},
     {}},
    {GameField::idCode,
     "txtTipologia",
     u"Codice ID",
     {u"Codice ID:", 0, 592, 280, field_text::Left},
     {"colTipologia", u"Codice ID", 200, true, 250},
     {"effCampo02", 0, 1, nullptr},
     {}},
    {GameField::genre,
     "txtEditore",
     u"Genere (es. strategico, cooperativo ecc.)",
     {u"Genere (es. strategico, cooperativo ecc.):", 1, 0, 580, field_text::Left},
     {"colEditore", u"Genere", 250, false, 300},
     {"effCampo09", 1, 0, u"Genere:"},
     {u"Genere", u"Genere"}},
    {GameField::publisher,
     "txtSerie",
     u"Casa editrice",
     {u"Casa editrice:", 1, 592, 280, field_text::Left},
     {"colSerie", u"Casa editrice", 200, false, 250},
     {"effCampo10", 1, 1, nullptr},
     {u"Casa editrice", u"Casa editrice"}},
    {GameField::description,
     "txtDescrizione",
     u"Descrizione del gioco",
     {u"Descrizione del gioco:", 2, 0, 872, field_text::Left},
     {"colDescrizione", u"Descrizione del gioco", 400, false, 450},
     {"effCampo05", 2, 0, nullptr},
     {}},
    {GameField::year,
     "txtAnno",
     u"Anno di uscita",
     {u"Anno di uscita:", 3, 0, 130, field_text::Centre},
     {"colAnno", u"Anno di uscita", 180, false, 200},
     {"effCampo06", 2, 1, nullptr},
     {u"Decennio di uscita", u"Decennio"}},
    {GameField::marketValue,
     "txtValore",
     u"Valore di mercato: \u20AC",
     {u"Valore di mercato: \u20AC", 3, 142, 200, field_text::Right},
     {"colValore", u"Valore di mercato", 180, true, 250},
     {},
     {}},
    {GameField::language,
     "txtDimensioni",
     u"Lingua del gioco",
     {u"Lingua del gioco:", 3, 354, 518, field_text::Left},
     {"colDimensioni", u"Lingua del gioco", 200, false, 250},
     {},
     {u"Lingua", u"Lingua"}},
    {GameField::author,
     "txtCarta",
     u"Autore",
     {u"Autore:", 4, 0, 580, field_text::Left},
     {"colCarta", u"Autore", 200, false, 250},
     {"effCampo08", 3, 1, nullptr},
     {}},
    {GameField::rarity,
     "txtRarita",
     u"Rarit\u00E0",
     {u"Rarit\u00E0:", 4, 592, 280, field_text::Left},
     {"colRarita", u"Rarit\u00E0", 200, true, 250},
     {},
     {u"Rarit\u00E0", u"Rarit\u00E0"}},
    {GameField::countryOfOrigin,
     "txtMittente",
     u"Paese di origine",
     {u"Paese di origine:", 5, 0, 430, field_text::Left},
     {"colMittente", u"Paese di origine", 200, false, 300},
     {"effCampo07", 3, 0, nullptr},
     {u"Paese di origine", u"Paese"}},
    {GameField::complexity,
     "txtIndirizzoMit",
     u"Livello di complessit\u00E0",
     {u"Livello di complessit\u00E0:", 5, 442, 430, field_text::Left},
     {"colIndirizzoMit", u"Livello di complessit\u00E0", 200, false, 300},
     {},
     {u"Livello di complessit\u00E0", u"Complessit\u00E0"}},
    {GameField::boxSize,
     "txtDestinatario",
     u"Dimensioni della scatola",
     {u"Dimensioni della scatola:", 6, 0, 430, field_text::Left},
     {"colDestinatario", u"Dimensioni della scatola", 250, true, 350},
     {},
     {}},
    {GameField::defects,
     "txtIndirizzoDes",
     u"Difetti",
     {u"Difetti:", 6, 442, 430, field_text::Left},
     {"colIndirizzoDes", u"Difetti", 250, true, 350},
     {},
     {}},
    {GameField::boxContents,
     "txtTesto",
     u"Contenuto della scatola",
     {u"Contenuto della scatola:", 7, 0, 872, field_text::Left},
     {"colTesto", u"Contenuto della scatola", 400, true, 450},
     {"effCampo03", 4, 0, nullptr},
     {}},
    {GameField::players,
     "txtData",
     u"Numero di giocatori",
     {u"Numero di giocatori:", 8, 0, 282, field_text::Left},
     {"colData", u"Numero di giocatori", 200, true, 250},
     {},
     {u"Numero di giocatori", u"Giocatori"}},
    {GameField::recommendedAge,
     "txtFrancobollo",
     u"Et\u00E0 consigliata",
     {u"Et\u00E0 consigliata:", 8, 294, 282, field_text::Left},
     {"colFrancobollo", u"Et\u00E0 consigliata", 200, true, 300},
     {},
     {u"Et\u00E0 consigliata", u"Et\u00E0"}},
    {GameField::playingTime,
     "txtTimbro",
     u"Durata media della partita",
     {u"Durata media della partita:", 8, 588, 284, field_text::Left},
     {"colTimbro", u"Durata media della partita", 200, true, 300},
     {},
     {u"Durata della partita", u"Durata"}},
    {GameField::condition,
     "txtStato",
     u"Stato conservazione",
     {u"Stato conservazione:", 9, 0, 430, field_text::Left},
     {"colStato", u"Stato conservazione", 200, true, 250},
     {},
     {u"Stato di conservazione", u"Stato"}},
    {GameField::storagePlace,
     "txtLuogo",
     u"Luogo conservazione",
     {u"Luogo conservazione:", 9, 442, 430, field_text::Left},
     {"colLuogo", u"Luogo conservazione", 250, true, 300},
     {},
     {u"Luogo di conservazione", u"Luogo"}},
    // "Note:" stands to the left of its edit, and the for-sale mark follows it on the same row.
    {GameField::notes,
     "txtNote",
     u"Note",
     {u"Note:", 10, 56, 600, field_text::Left},
     {"colNote", u"Note", 350, true, 400},
     {"effCampo04", 4, 1, nullptr},
     {}},
    {GameField::forSale,
     "chkInVendita",
     u"In vendita",
     {},
     {"colInVendita", u"In vendita", 120, true, 200},
     {},
     {}},
    {GameField::attachment1, nullptr, u"Allegato 1", {}, {}, {}, {}},
    {GameField::attachment2, nullptr, u"Allegato 2", {}, {}, {}, {}},
    {GameField::attachment3, nullptr, u"Allegato 3", {}, {}, {}, {}},
    {GameField::attachmentDescription1, nullptr, u"Descrizione allegato 1", {}, {}, {}, {}},
    {GameField::attachmentDescription2, nullptr, u"Descrizione allegato 2", {}, {}, {}, {}},
    {GameField::attachmentDescription3, nullptr, u"Descrizione allegato 3", {}, {}, {}, {}},
}};

constexpr const GameFieldDescriptor& fieldDescriptor(GameField field)
{
    return GameFields[index(field)];
}

// Which parts a descriptor gives: a part left out ({}) has no name.
constexpr bool hasEdit(const GameFieldDescriptor& d)
{
    return d.edit.label != nullptr;
}
constexpr bool isExported(const GameFieldDescriptor& d)
{
    return d.exportColumn.objectName != nullptr;
}
constexpr bool isSearchFilter(const GameFieldDescriptor& d)
{
    return d.filter.highlight != nullptr;
}
constexpr bool hasChart(const GameFieldDescriptor& d)
{
    return d.chart.title != nullptr;
}

// How many fields give a part, for the size of a table made of that part.
template <typename Gives> consteval int countFields(Gives gives)
{
    int count = 0;
    for (const GameFieldDescriptor& d : GameFields)
        count += gives(d) ? 1 : 0;
    return count;
}

namespace game_fields_checks {

constexpr std::size_t length(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

constexpr bool sameText(const char16_t* a, std::size_t aLength, const char16_t* b)
{
    if (aLength != length(b))
        return false;
    for (std::size_t i = 0; i < aLength; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

constexpr bool sameId(const char* a, const char* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each descriptor stands at its field's position. A CSV file names an edited field by its label
// on the editor without the final colon, so that a user finds the editor's words in the file. An
// exported column bears the id of its control after its own prefix ("colTitolo", "txtTitolo").
consteval bool descriptorsAgree()
{
    for (std::size_t i = 0; i < GameFields.size(); ++i) {
        const GameFieldDescriptor& d = GameFields[i];
        if (d.field != static_cast<GameField>(i) || d.csvColumn == nullptr)
            return false;
        if (hasEdit(d)) {
            std::size_t n = length(d.edit.label);
            if (n > 0 && d.edit.label[n - 1] == u':')
                --n;
            if (d.control == nullptr || !sameText(d.edit.label, n, d.csvColumn))
                return false;
        }
        if (isExported(d) && (d.control == nullptr || !sameId(d.exportColumn.objectName + 3, d.control + 3)))
            return false;
        if (isSearchFilter(d) && !hasEdit(d))
            return false;
        if (hasChart(d) != (d.chart.heading != nullptr))
            return false;
    }
    return true;
}
static_assert(descriptorsAgree());

} // namespace game_fields_checks

} // namespace brivanto

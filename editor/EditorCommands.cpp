/*
 * Keeps the editor's commands in one constant table indexed by EditorAction and hands it out by
 * reference. Each entry pairs a toolbar group, button name, picture and hint with a lambda that
 * captures nothing, so it converts to the function pointer run. Each lambda opens the matching
 * screen or calls the editor. Two helpers build the callbacks that the search and for-sale lists
 * take, so those lists reach the statistics and the loan store through the editor alone. A check
 * at compile time holds the table's order against the actions.
 */
#include "editor/EditorCommands.h"

#include "editor/AttachmentsDialog.h"
#include "editor/LoansScreen.h"
#include "editor/PhotoSlot.h"
#include "editor/RecordEditor.h"
#include "exchange/CsvCommands.h"
#include "editor/StoreMessages.h"
#include "help/Help.h"
#include "lookup/LookupPreviewDialog.h"
#include "media/CaptureScreen.h"
#include "media/Slideshow.h"
#include "output/CardPreviewDialog.h"
#include "output/CardPrintDialog.h"
#include "output/ExportScreen.h"
#include "search/ForSaleList.h"
#include "search/SearchScreen.h"
#include "statistics/StatisticsScreen.h"

namespace brivanto {
namespace {

// How the search and for-sale lists open the statistics of the games they list: the lists know
// nothing of the statistics screen, which sits above them.
OpenListStatistics listStatistics(RecordEditor& editor)
{
    // The lambda holds a reference to the editor, so it is only valid while the editor lives. The
    // ListedGames fields pass through, in order, as the statistics' coverage.
    return [&editor](QWidget* over, const ListedGames& games) {
        return statistics::showStatistics(editor, over, {games.listed, games.one, games.many, games.count});
    };
}

// How the search reads the games lent now for its filter "in prestito": the search reads no store.
ReadLentGames lentGames(RecordEditor& editor)
{
    return [&editor](QWidget* over) -> std::optional<QList<LentGame>> {
        QList<LentGame> lent;
        // A false from runOnStore gives nullopt rather than an empty list, so the search can tell
        // a store it could not read from one with no game lent.
        if (!runOnStore(over, [&] { lent = editor.gameArchive().gamesLent(); }))
            return std::nullopt;
        return lent;
    };
}

// Group numbers never fall going down the table, so the toolbar's groups read left to right. The
// first five entries fill group 0, and group 5 holds only the guide and Exit. Every lambda must
// stay free of captures to fit the run pointer in a constexpr table.
constexpr std::array<EditorCommand, EditorCommandCount> Commands{{
    {EditorAction::NewRecord, 0, "cmdNuovo", ":/editor/nuovo.svg",
     u"Prepara la schermata per l'inserimento di una nuova scheda.", [](RecordEditor& e) { e.newRecord(); }},
    {EditorAction::Save, 0, "cmdSalva", ":/editor/salva.svg", u"Salva la scheda in archivio.",
     [](RecordEditor& e) { e.save(); }},
    {EditorAction::Delete, 0, "cmdElimina", ":/editor/elimina.svg", u"Elimina la scheda corrente dall'archivio.",
     [](RecordEditor& e) { e.deleteShownRecord(); }},
    {EditorAction::Search, 0, "cmdTrova", ":/editor/trova.svg", u"Trova schede in archivio.",
     [](RecordEditor& e) { showSearch(e, QStringLiteral("cartoline"), listStatistics(e), lentGames(e)); }},
    {EditorAction::ForSale, 0, "cmdCercaDisponibili", ":/editor/in_vendita.svg",
     u"Visualizza il riepilogo dei giochi da tavolo in vendita.",
     [](RecordEditor& e) { showForSale(e, listStatistics(e)); }},
    {EditorAction::Attachments, 1, "cmdFile", ":/editor/allega.svg", u"Allega file alla scheda corrente.",
     [](RecordEditor& e) { showAttachments(e); }},
    {EditorAction::Preview, 2, "cmdAnteprima", ":/editor/anteprima.svg",
     u"Visualizza l'anteprima di stampa della scheda corrente.", [](RecordEditor& e) { showCardPreview(e); }},
    {EditorAction::Print, 2, "cmdStampa", ":/editor/stampa.svg", u"Stampa la scheda corrente.",
     [](RecordEditor& e) { showCardPrint(e); }},
    {EditorAction::First, 3, "cmdPrimo", ":/editor/primo.svg", u"Visualizza la prima scheda in archivio.",
     [](RecordEditor& e) { e.showFirstRecord(); }},
    {EditorAction::Previous, 3, "cmdIndietro", ":/editor/indietro.svg",
     u"Visualizza la scheda precedente in archivio.", [](RecordEditor& e) { e.showPreviousRecord(); }},
    {EditorAction::Next, 3, "cmdAvanti", ":/editor/avanti.svg", u"Visualizza la scheda successiva in archivio.",
     [](RecordEditor& e) { e.showNextRecord(); }},
    {EditorAction::Last, 3, "cmdUltimo", ":/editor/ultimo.svg", u"Visualizza l'ultima scheda in archivio.",
     [](RecordEditor& e) { e.showLastRecord(); }},
    {EditorAction::Export, 4, "cmdEsporta", ":/editor/esporta.svg", u"Esporta l'archivio in un file di Excel.",
     [](RecordEditor& e) { showExport(e); }},
    {EditorAction::Import, 4, "cmdImporta", ":/editor/importa.svg", u"Importa giochi da un file CSV.",
     [](RecordEditor& e) { importCsvIntoEditor(e); }},
    {EditorAction::Slideshow, 4, "cmdSlideShow", ":/editor/slideshow.svg",
     u"Esegui lo slide show dei giochi da tavolo in archivio.", [](RecordEditor& e) { showSlideshow(e); }},
    {EditorAction::Statistics, 4, "cmdStatistiche", ":/editor/statistiche.svg",
     u"Visualizza le statistiche della collezione.",
     [](RecordEditor& e) {
         // The editor is both the source of the archive and the window the statistics open over.
         statistics::showStatistics(e, &e, statistics::StatisticsCoverage::wholeArchive());
     }},
    {EditorAction::LookUp, 4, "cmdCercaBgg", ":/editor/cerca_bgg.svg",
     u"Cerca su BoardGameGeek il gioco scritto nel nome e ne propone i dati.",
     [](RecordEditor& e) { lookup::lookUpOnBoardGameGeek(e); }},
    {EditorAction::Loans, 4, "cmdPrestiti", ":/editor/prestiti.svg",
     u"Visualizza i giochi in prestito e i dati staccati dalla loro scheda.",
     [](RecordEditor& e) {
         showLoans(e);
         // The extras panel on the editor reads its store again, since loans and detached data may
         // have been changed on the loans screen.
         e.refreshGameExtras();
     }},
    {EditorAction::Help, 5, "cmdGuida", ":/editor/guida.svg",
     u"Visualizza la pagina della guida sensibile al contesto.",
     [](RecordEditor& e) { help::showHelp(&e, help::HelpTopic::Editor); }},
    {EditorAction::Exit, 5, "cmdEsci", ":/editor/esci.svg", u"Esci da questa schermata.",
     [](RecordEditor& e) { e.close(); }},
}};

// Each action has exactly one command, at the index of its action, and the groups run left to right.
consteval bool commandsFollowTheActions()
{
    for (int i = 0; i < EditorCommandCount; ++i) {
        // Entry i must carry action i, so that editorCommand can index by action. Each group must
        // lie from 0 to EditorToolbarGroups - 1, and no group may be lower than the one before it.
        if (static_cast<int>(Commands[i].action) != i || Commands[i].group < 0 ||
            Commands[i].group >= EditorToolbarGroups || (i > 0 && Commands[i].group < Commands[i - 1].group))
            return false;
    }
    return true;
}
// A table out of order stops the build rather than binding a button to the wrong command.
static_assert(commandsFollowTheActions());
} // namespace

const std::array<EditorCommand, EditorCommandCount>& editorCommands()
{
    return Commands;
}

const EditorCommand& editorCommand(EditorAction action)
{
    // Direct indexing rests on the static_assert above: the entry at n is the command for the
    // action whose value is n.
    return Commands[static_cast<std::size_t>(action)];
}

void capturePhoto(RecordEditor& editor, const PhotoSlot& slot)
{
    // The capture screen receives only the slot's tag, not the slot itself.
    showCapture(editor, slot.captureTag());
}

} // namespace brivanto

/*
 * Builds the modal for-sale summary: a ListPanel under a banner, filled by one scan of the
 * editor's archive through listedForSale each time the dialog is shown anew, but not when it is
 * restored. A double-click hands the selected line to openListedRecord, which writes the editor
 * and closes the dialog. "Stampa" prints the listed lines. "Statistiche" exists only when a
 * statistics opener was given, and the list closes with accept when that opener returns true. done
 * empties the list on every way out.
 */
#include "search/ForSaleList.h"

#include "collection/RecordOnScreen.h"
#include "output/ReportTemplates.h"
#include "search/SummaryPrint.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/ScreenKeys.h"
#include "report/ReportError.h"
#include "search/ArchiveScan.h"
#include "search/ListPanel.h"
#include "search/RecordMatch.h"
#include "search/ResultList.h"
#include "ui/WaitCursor.h"
#include "ui/Screen.h"
#include "storage/ArchiveFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace brivanto {
namespace {
// The top handed to ListPanel: the height kept free above the find box, so the banner placed at y
// 8 sits above the panel's controls.
constexpr int BannerHeight = 62;
} // namespace

ForSaleList::ForSaleList(RecordOnScreen& editor, QWidget* parent, OpenListStatistics statistics)
    : QDialog(parent), editor_(editor), statistics_(std::move(statistics)), frxReport_(makeSummaryReport())
{
    prepareScreen(this, QStringLiteral("TfrmInVendita"),
                  QStringLiteral(" Riepilogo giochi da tavolo in vendita"));
    makeFixedDialogWindow(this, 862, 560);
    setModal(true);

    // FindButtonFourth makes Tab run find box, list, Stampa, Trova, Chiudi.
    panContainer_ = new ListPanel(BannerHeight, ListPanel::TabOrder::FindButtonFourth, this);
    auto* banner = new platform::PictureBox(QStringLiteral("imgTitolo"),
                                            QStringLiteral(":/search/titolo_in_vendita.svg"), panContainer_);
    banner->move(30, 8);

    connect(panContainer_->closeButton(), &QPushButton::clicked, this, &ForSaleList::closeList);
    connect(panContainer_->printButton(), &QPushButton::clicked, this, &ForSaleList::printList);
    panContainer_->list()->setAccessibleName(QStringLiteral("Giochi da tavolo in vendita"));
    connect(panContainer_->list(), &ResultList::listDoubleClicked, this, &ForSaleList::openChosenGame);
    // With no opener the button is never added, so the panel's statisticsButton stays null.
    if (statistics_)
        connect(panContainer_->addStatisticsButton(), &QPushButton::clicked, this,
                &ForSaleList::openStatistics);
    // Escape takes the same path as "Chiudi".
    platform::applyScreenKeys(this, {.escape = [this] { closeList(); }});
}

const ListLines& ForSaleList::listedLines() const
{
    return panContainer_->list()->lines();
}

void ForSaleList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is not a new showing: the list stays as it is.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // The list is built here rather than in the constructor, so each new showing reads the archive
    // again.
    buildList();
}

void ForSaleList::buildList()
{
    // Empties the find box and forgets the last key, so a find starts from the top of the new
    // list.
    panContainer_->startAfresh();
    ListScan scan;
    {
        WaitCursor wait;
        // On failure scan.lines still holds the records read before it, and these are listed.
        scan = scanArchive(editor_.archiveFile(), listedForSale);
    }
    panContainer_->list()->setLines(std::move(scan.lines));
    panContainer_->findBox()->setFocus(Qt::OtherFocusReason);
    // A list the archive could not give whole must not pass for the whole list. The notice comes
    // once the screen is up, over the lines that could be read.
    if (scan.failed) {
        // Queued so that the notice runs after showEvent has returned and the dialog is on screen.
        QMetaObject::invokeMethod(
            this, [this] { platform::plainNotice(this, archiveAccessErrorText()); }, Qt::QueuedConnection);
    }
}

void ForSaleList::done(int result)
{
    // Every close, whether accept, reject or Escape, passes here, so a closed dialog keeps no
    // lines.
    panContainer_->list()->setLines({});
    QDialog::done(result);
}

void ForSaleList::closeList()
{
    reject();
}

void ForSaleList::printList()
{
    try {
        // Only report failures and running out of memory are caught here; any other exception
        // leaves this slot.
        printSummary(frxReport_, SummaryTitleForSale, listedLines(), this);
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
    } catch (const std::bad_alloc&) {
        platform::reportUnhandledFailure(this, SummaryOutOfMemory);
    }
}

void ForSaleList::openChosenGame()
{
    // Every record with the line answers, for sale or not.
    openListedRecord(this, editor_, *panContainer_->list(), true);
}

void ForSaleList::openStatistics()
{
    // The statistics get the same test that built the list, the singular and plural names, and the
    // count of listed lines.
    const ListedGames games{listedForSale, QStringLiteral("gioco in vendita"),
                            QStringLiteral("giochi in vendita"), listedLines().size()};
    if (statistics_(this, games))
        accept();
}

void showForSale(RecordOnScreen& editor, OpenListStatistics statistics)
{
    // Parented to the editor's owner. exec returns only once the dialog is closed, so it can be
    // deleted straight after.
    auto* summary = new ForSaleList(editor, editor.owner(), std::move(statistics));
    summary->exec();
    delete summary;
}

} // namespace brivanto

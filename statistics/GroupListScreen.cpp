/*
 * Builds a modal, fixed-size dialog that shows the games of one statistics group under a title and
 * a count of games, and connects the list panel's close, print and double-click signals to its own
 * handlers. The lines go to the panel's list when the dialog is built and are emptied again in
 * done(). Printing sends whatever the list holds at that moment to the summary report. Opening a
 * game is handed to the record editor.
 */
#include "statistics/GroupListScreen.h"

#include "collection/RecordOnScreen.h"
#include "output/ReportTemplates.h"
#include "search/SummaryPrint.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenKeys.h"
#include "report/ReportError.h"
#include "search/ListPanel.h"
#include "search/ResultList.h"
#include "ui/Screen.h"
#include "statistics/Money.h"
#include "statistics/StatisticsTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace brivanto::statistics {
namespace {
// The panel's room above the list. The title (10 to 38) and the count (40 to 60) both fit in it.
constexpr int TitleHeight = 62;
} // namespace

GroupListScreen::GroupListScreen(RecordOnScreen& editor, const QString& what, ListLines lines,
                                 QWidget* parent)
    : QDialog(parent), editor_(editor), what_(what), frxReport_(makeSummaryReport())
{
    prepareScreen(this, QStringLiteral("TfrmGiochiGruppo"), QStringLiteral(" Statistiche \u2014 ") + what);
    makeFixedDialogWindow(this, 862, 560);
    setModal(true);

    panContainer_ = new ListPanel(TitleHeight, ListPanel::TabOrder::FindButtonFourth, this);
    const qsizetype count = lines.size();
    auto* title = new QLabel(what, panContainer_);
    title->setObjectName(QStringLiteral("lblGruppo"));
    title->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: #1F4E8C;"));
    title->setGeometry(30, 10, 801, 28);
    auto* counted = new QLabel(gamesText(count) + QStringLiteral(" del gruppo"), panContainer_);
    counted->setObjectName(QStringLiteral("lblConta"));
    counted->setFont(QFont(QStringLiteral("Verdana"), 10));
    counted->setStyleSheet(QStringLiteral("color: #0F5E6B;"));
    counted->setGeometry(30, 40, 801, 20);

    panContainer_->list()->setAccessibleName(QStringLiteral("Giochi del gruppo ") + what);
    panContainer_->list()->setLines(std::move(lines));
    connect(panContainer_->closeButton(), &QPushButton::clicked, this, &GroupListScreen::closeScreen);
    connect(panContainer_->printButton(), &QPushButton::clicked, this, &GroupListScreen::printList);
    connect(panContainer_->list(), &ResultList::listDoubleClicked, this,
            &GroupListScreen::openChosenGame);
    platform::applyScreenKeys(this, {.escape = [this] { closeScreen(); }});
}

const ListLines& GroupListScreen::listedLines() const
{
    return panContainer_->list()->lines();
}

void GroupListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example a window being restored.
    // Skipping it keeps the user's place in the list. Centring and starting afresh happen only
    // when the application itself shows the dialog.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    panContainer_->startAfresh();
    // The list has the keyboard: the arrows choose a game and Enter opens it.
    panContainer_->list()->setFocus(Qt::OtherFocusReason);
}

void GroupListScreen::done(int result)
{
    // Emptying the list before closing means the dialog no longer holds the lines once it is done,
    // even while the object itself still exists.
    panContainer_->list()->setLines({});
    QDialog::done(result);
}

void GroupListScreen::closeScreen()
{
    reject();
}

void GroupListScreen::printList()
{
    // A printing failure or an out-of-memory error is shown in a message box instead of escaping
    // the slot. The out-of-memory case gets the summary's own text.
    try {
        printSummary(frxReport_, QStringLiteral("Riepilogo giochi da tavolo \u2014 ") + what_, listedLines(),
                     this);
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
    } catch (const std::bad_alloc&) {
        platform::reportUnhandledFailure(this, SummaryOutOfMemory);
    }
}

void GroupListScreen::openChosenGame()
{
    openListedRecord(this, editor_, *panContainer_->list(), true);
}

} // namespace brivanto::statistics

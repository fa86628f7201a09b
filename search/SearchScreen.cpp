/*
 * Runs the archive search as one dialog in two stages: the filter panel panAvvio, then the
 * ListPanel of results. "Cerca" builds a RecordFilter from the boxes, narrows it to the games lent
 * now when the box is checked, scans the archive once and swaps the panels. The filter, the lent
 * flag and the lent anchors are stored at each search, so the statistics cover the same games as
 * the list. A double-click goes to openListedRecord, which writes the editor only when the caller
 * tag, trimmed, is OpenedByEditor. showSearch creates the dialog, runs it modally and deletes it.
 */
#include "search/SearchScreen.h"

#include "ui/FocusHighlight.h"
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
#include "search/SearchFilters.h"
#include "ui/WaitCursor.h"
#include "ui/Screen.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivanto {
namespace {
constexpr int ClientWidth = 862;
constexpr int ClientHeight = 560;
// A filter's label sits at y = 112 + row × 64 and its box 22 px lower. For example, row 2 gives a
// label at y 240 and a box at y 262.
constexpr int FiltersTop = 112;
constexpr int RowPitch = 64;
// The two columns; the right one ends at 442 + 390 = 832.
constexpr std::array<int, 2> ColumnX{30, 442};
constexpr int FilterWidth = 390;
// The caller tag that lets a double-click write the editor.
const QString OpenedByEditor = QStringLiteral("cartoline");
} // namespace

SearchScreen::SearchScreen(RecordOnScreen& editor, QWidget* parent, OpenListStatistics statistics,
                           ReadLentGames lentGames)
    : QDialog(parent), editor_(editor), statistics_(std::move(statistics)), lentGames_(std::move(lentGames)),
      frxReport_(makeSummaryReport())
{
    prepareScreen(this, QStringLiteral("TfrmTrovaCartoline"),
                  QStringLiteral(" Trova giochi da tavolo in archivio"));
    makeFixedDialogWindow(this, ClientWidth, ClientHeight);
    setModal(true);

    buildFilterPanel();
    // Top 0 with Trova second in the Tab order. Hidden until a search succeeds.
    panContainer_ = new ListPanel(0, ListPanel::TabOrder::FindButtonSecond, this);
    panContainer_->hide();
    // A child of the result panel, so it shows and hides with it.
    lblTrovate_ = new QLabel(panContainer_);
    lblTrovate_->setObjectName(QStringLiteral("lblTrovate"));
    lblTrovate_->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    lblTrovate_->setStyleSheet(QStringLiteral("color: #0F5E6B;"));
    lblTrovate_->setGeometry(30, 486, 560, 22);

    // These labels keep values as text: lblConta gets the count of given filters at each search,
    // and callerTag_ gets the tag that openChosenGame compares.
    lblConta_ = hiddenLabel(QStringLiteral("lblConta"), this);
    callerTag_ = hiddenLabel(QStringLiteral("lblMemory"), this);

    connect(panContainer_->closeButton(), &QPushButton::clicked, this, &SearchScreen::closeScreen);
    connect(panContainer_->printButton(), &QPushButton::clicked, this, &SearchScreen::printList);
    connect(panContainer_->list(), &ResultList::listDoubleClicked, this, &SearchScreen::openChosenGame);
    if (statistics_)
        connect(panContainer_->addStatisticsButton(), &QPushButton::clicked, this,
                &SearchScreen::openStatistics);
    // Escape is the "Chiudi" of the panel on view.
    platform::applyScreenKeys(this, {.escape = [this] {
                                  // Escape acts as the "Chiudi" of whichever panel is showing.
                                  if (panAvvio_->isVisible())
                                      cancel();
                                  else
                                      closeScreen();
                              }});
}

void SearchScreen::buildFilterPanel()
{
    panAvvio_ = new QWidget(this);
    panAvvio_->setObjectName(QStringLiteral("panAvvio"));
    panAvvio_->setGeometry(0, 0, ClientWidth, ClientHeight);

    auto* istruzioni = new platform::PictureBox(QStringLiteral("imgIstruzioniCerca"),
                                                QStringLiteral(":/search/istruzioni_cerca.svg"), panAvvio_);
    istruzioni->move(ColumnX[0], 12);
    istruzioni->setAccessibleName(QStringLiteral("Ricerca delle schede in archivio"));
    istruzioni->setAccessibleDescription(QStringLiteral(
        "Digitare nei campi scelti una o pi\u00F9 parole consecutive contenute nelle schede "
        "cercate. Lasciare vuoti tutti gli altri campi: si possono usare pi\u00F9 campi in una "
        "sola ricerca."));

    const QFont labelFont(QStringLiteral("Verdana"), 9);
    const QFont editFont(QStringLiteral("Verdana"), 11);
    // SearchFilterBoxes is already in tab order, so index i is both the grid place and the Tab
    // step.
    for (std::size_t i = 0; i < SearchFilterBoxes.size(); ++i) {
        const SearchFilterBox& box = SearchFilterBoxes[i];
        const int x = ColumnX[static_cast<std::size_t>(box.column)];
        const int y = FiltersTop + box.row * RowPitch;
        auto* label = new QLabel(QString::fromUtf16(box.label), panAvvio_);
        // The label's name is "lbl" followed by the box's object name without its first three
        // characters.
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(box.objectName + 3));
        label->setFont(labelFont);
        label->setGeometry(x, y, FilterWidth, 18);
        auto* edit = new QLineEdit(panAvvio_);
        edit->setObjectName(QLatin1String(box.objectName));
        edit->setFont(editFont);
        edit->setGeometry(x, y + 22, FilterWidth, 30);
        // Lets eventFilter turn Enter into a move to the next filter.
        edit->installEventFilter(this);
        label->setBuddy(edit); // the label names its filter
        new FocusHighlight(QLatin1String(box.highlight), edit, panAvvio_);
        // Chains each box to the one before it, giving the tab order of the grid.
        if (i > 0)
            setTabOrder(filters_[i - 1], edit);
        filters_[i] = edit;
    }

    lblAttendere_ = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panAvvio_);
    lblAttendere_->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere_->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    lblAttendere_->setStyleSheet(QStringLiteral("color: #C98523;"));
    lblAttendere_->setAlignment(Qt::AlignCenter);
    // Spans both columns: width 442 + 390 - 30 = 802.
    lblAttendere_->setGeometry(ColumnX[0], 448, ColumnX[1] + FilterWidth - ColumnX[0], 30);
    lblAttendere_->hide();

    auto* annulla = screenButton(QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi"), panAvvio_);
    // Chiudi at x 602 and Cerca at 722, so Cerca ends at the right column's edge.
    annulla->setGeometry(ColumnX[1] + FilterWidth - 230, 500, 110, 34);
    auto* cerca = screenButton(QStringLiteral("btnCerca"), QStringLiteral("Cerca"), panAvvio_);
    cerca->setGeometry(ColumnX[1] + FilterWidth - 110, 500, 110, 34);
    setTabOrder(filters_.back(), annulla);
    setTabOrder(annulla, cerca);
    // The check box exists only when lentGames_ was given. Otherwise chkInPrestito_ stays null,
    // and lentTest reads that as not lent-only.
    if (lentGames_) {
        chkInPrestito_ = new QCheckBox(QStringLiteral("Soltanto i giochi in prestito"), panAvvio_);
        chkInPrestito_->setObjectName(QStringLiteral("chkInPrestito"));
        chkInPrestito_->setFont(QFont(QStringLiteral("Verdana"), 10));
        chkInPrestito_->setGeometry(ColumnX[0], 504, 360, 26);
        chkInPrestito_->setAccessibleDescription(
            QStringLiteral("Elenca soltanto i giochi che ora sono in prestito."));
        // Puts the check box between the last filter and Chiudi, replacing the direct link made
        // above.
        setTabOrder(filters_.back(), chkInPrestito_);
        setTabOrder(chkInPrestito_, annulla);
    }

    // pressed fires on mouse-down, before clicked on release, so the wait text is painted before
    // the scan holds up the event loop.
    connect(cerca, &QPushButton::pressed, this, &SearchScreen::btnCercaMouseDown);
    connect(cerca, &QPushButton::clicked, this, &SearchScreen::search);
    connect(annulla, &QPushButton::clicked, this, &SearchScreen::cancel);
}

void SearchScreen::setCallerTag(const QString& tag)
{
    callerTag_->setText(tag);
}

const ListLines& SearchScreen::listedLines() const
{
    return panContainer_->list()->lines();
}

void SearchScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is not a new showing: the filters and the list stay.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    panContainer_->startAfresh();
    // Each new showing starts in the first filter.
    filters_.front()->setFocus(Qt::OtherFocusReason);
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto found = std::find(filters_.begin(), filters_.end(), watched);
        if (found != filters_.end() && platform::isPlainEnter(static_cast<QKeyEvent*>(event))) {
            // Wraps around: from the last filter, index + 1 equals the size and becomes 0.
            const auto next = static_cast<std::size_t>(found - filters_.begin() + 1) % filters_.size();
            filters_[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchScreen::done(int result)
{
    panContainer_->list()->setLines({});
    // Hidden so that the next showing does not start with the wait text.
    lblAttendere_->hide();
    QDialog::done(result);
}

// Shown as the button goes down, so that it is on screen while the archive is read.
void SearchScreen::btnCercaMouseDown()
{
    lblAttendere_->show();
    lblAttendere_->repaint();
}

void SearchScreen::search()
{
    std::vector<FilterText> texts;
    // Pairs each box with its field by the shared index into SearchFilterBoxes.
    for (std::size_t i = 0; i < filters_.size(); ++i)
        texts.push_back({SearchFilterBoxes[i].recordField, filters_[i]->text()});
    const RecordFilter filter(texts);
    // Nothing means the lent store could not be read, and the user has already been told. The
    // previous filter and list are kept.
    const auto lent = lentTest();
    if (!lent)
        return;
    lastFilter_ = filter;
    // lblConta gets the number of non-blank filters.
    lblConta_->setText(QString::number(filter.givenCount()));

    ListScan scan;
    {
        WaitCursor wait;
        // The references stay valid because scanArchiveAt has returned before this block ends.
        scan = scanArchiveAt(editor_.archiveFile(), [&filter, &lent](const GameRecord& r, int position) {
            return filter.matches(r) && (*lent)(r, position);
        });
    }
    // A failed search lists nothing: the wait text stays, and the user may try again or close.
    if (scan.failed) {
        // The filter panel stays up, so the user may change the filters and search again.
        platform::plainNotice(this, archiveAccessErrorText());
        return;
    }
    const auto count = scan.lines.size();
    panContainer_->list()->setLines(std::move(scan.lines));
    lblTrovate_->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(count));
    // The swap happens only after a whole scan.
    panContainer_->show();
    panAvvio_->hide();
    panContainer_->findBox()->clear();
    panContainer_->findBox()->setFocus(Qt::OtherFocusReason);
}

std::optional<std::function<bool(const GameRecord&, int)>> SearchScreen::lentTest()
{
    // False whenever there is no check box.
    lentOnly_ = chkInPrestito_ && chkInPrestito_->isChecked();
    listedLent_.clear();
    if (!lentOnly_)
        return [](const GameRecord&, int) { return true; };
    // lentGames_ is set here, because the check box exists only when it is.
    const std::optional<QList<LentGame>> lent = lentGames_(this);
    if (!lent) {
        // The scan will not run, so the wait text would otherwise stay up.
        lblAttendere_->hide();
        return std::nullopt;
    }
    // A game counts where its anchor still matches the record at its position.
    QHash<int, GameAnchor> byPosition;
    for (const LentGame& game : *lent) {
        // QHash::insert replaces an existing key, so of two games at one position only the later
        // one is tested. listedLent_ still gets every anchor.
        byPosition.insert(game.position, game.anchor);
        listedLent_.append(game.anchor);
    }
    // byPosition is copied into the test, so it outlives this call.
    return [byPosition](const GameRecord& record, int position) {
        const auto found = byPosition.constFind(position);
        return found != byPosition.cend() && found->matches(record);
    };
}

// Both cancel and closeScreen reject: cancel is wired to the filter panel's Chiudi, closeScreen to
// the result panel's.
void SearchScreen::cancel()
{
    reject();
}

void SearchScreen::closeScreen()
{
    reject();
}

void SearchScreen::printList()
{
    try {
        printSummary(frxReport_, SummaryTitleArchive, listedLines(), this);
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
    } catch (const std::bad_alloc&) {
        platform::reportUnhandledFailure(this, SummaryOutOfMemory);
    }
}

void SearchScreen::openChosenGame()
{
    // Only a caller whose tag matches lets the double-click write the editor; any other caller
    // just closes the search.
    openListedRecord(this, editor_, *panContainer_->list(), trimmed(callerTag_->text()) == OpenedByEditor);
}

void SearchScreen::openStatistics()
{
    // The statistics test records without their positions: a lent game is known by its name and
    // ID code there.
    const ListedGames games{
        [filter = lastFilter_, lentOnly = lentOnly_, lent = listedLent_](const GameRecord& record) {
            // Copies made now, so the test matches the list that is on screen.
            return filter.matches(record) && (!lentOnly || lent.contains(GameAnchor::of(record)));
        },
        QStringLiteral("gioco trovato"), QStringLiteral("giochi trovati"), listedLines().size()};
    // A game opened on the editor from the statistics closes the search, as its own double-click does.
    if (statistics_(this, games))
        accept();
}

void showSearch(RecordOnScreen& editor, const QString& callerTag, OpenListStatistics statistics,
                ReadLentGames lentGames)
{
    // Parented to the editor's owner and deleted once exec returns, which happens only when the
    // dialog is closed.
    auto* search = new SearchScreen(editor, editor.owner(), std::move(statistics), std::move(lentGames));
    search->setCallerTag(callerTag);
    search->exec();
    delete search;
}

} // namespace brivanto

/*
 * Shows the statistics window. startReading launches a StatisticsReading whose callback is queued
 * onto the screen's thread; readingFinished takes the result, records the archive's size and time,
 * and fills the labels, buttons and chart panel through showStatistics. While reading, setReading
 * disables controls and sets the wait cursor, which the destructor restores if the window closes
 * first. A timer compares the file with what was read. The table on show can be listed, copied,
 * saved as CSV or printed.
 */
#include "statistics/StatisticsScreen.h"

#include "statistics/StoreStatistics.h"

#include "collection/PhotoFile.h"
#include "collection/RecordOnScreen.h"
#include "help/Help.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/Formats.h"
#include "platform/MessageBoxes.h"
#include "platform/Timer.h"
#include "report/ReportError.h"
#include "report/ReportOutput.h"
#include "ui/WaitCursor.h"
#include "ui/Screen.h"
#include "statistics/ChartPanel.h"
#include "statistics/GroupListScreen.h"
#include "statistics/GroupListing.h"
#include "statistics/StatisticsPage.h"
#include "statistics/StoreStatistics.h"
#include "storage/ArchiveFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>

namespace brivanto::statistics {
namespace {

// How often the screen looks whether the archive changed since it was read.
constexpr int WatchIntervalMs = 2000;

// Builds a default path in the documents folder from the archive name and chart title. Characters
// that some systems forbid in file names, and control characters, become underscores: an archive
// named "A/B" gives "A_B - statistiche " followed by the title.
QString csvFileName(const QString& archiveName, ChartId chart)
{
    QString name =
        archiveName + QStringLiteral(" - statistiche ") + QString::fromUtf16(chartInfo(chart).title);
    // Only what a file name may hold on every system the folder may be shared with.
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(name + QStringLiteral(".csv"));
}

} // namespace

// Either the whole-archive phrase, or the count and the coverage's noun, singular only for exactly
// 1 game.
QString coverageText(const StatisticsCoverage& coverage, std::int64_t games)
{
    if (coverage.isWholeArchive())
        return QStringLiteral("tutto l'archivio");
    return countText(games) + QLatin1Char(' ') + (games == 1 ? coverage.one : coverage.many);
}

StatisticsScreen::~StatisticsScreen()
{
    // A screen closed while it reads stops the reading and waits for its threads.
    if (reading_) {
        // cancel() stops the threads at their next record, and reset() joins them in the reading's
        // destructor. The cursor is restored here because readingFinished will not run.
        reading_->cancel();
        reading_.reset();
        QApplication::restoreOverrideCursor();
    }
}

bool StatisticsScreen::startReading()
{
    // A reading already under way is left alone and counts as started.
    if (reading_)
        return true;
    const QDate today = platform::Clocks::current().now().date();
    // finished runs on a worker thread, so it only queues readingFinished. When opening fails it
    // runs during construction, and that queued call then finds reading_ empty and returns.
    auto reading = std::make_unique<StatisticsReading>(
        editor_.archiveFile(), photoFolder(), editor_.archiveName(), coverage_.covered, today.year(),
        [this] { QMetaObject::invokeMethod(this, &StatisticsScreen::readingFinished, Qt::QueuedConnection); },
        today);
    if (!reading->isOpened())
        return false;
    reading_ = std::move(reading);
    setReading(true);
    return true;
}

// While the archive is read: the wait cursor, and no control that works on figures still to come.
void StatisticsScreen::setReading(bool reading)
{
    if (reading)
        focusBeforeReading_ = QApplication::focusWidget();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        // Close, help and labels stay usable. The chart panel stays enabled and only its inner
        // controls switch; every other direct child is disabled.
        if (name == QLatin1String("btnChiudi") || name == QLatin1String("btnGuida") ||
            qobject_cast<QLabel*>(control))
            continue;
        if (control == charts_)
            charts_->setControlsEnabled(!reading);
        else
            control->setEnabled(!reading);
    }
    if (reading) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // On a later reading the figures already shown stay in place.
        if (!statistics_)
            lblLettura_->setText(QStringLiteral("Lettura dell'archivio in corso..."));
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void StatisticsScreen::readingFinished()
{
    // Ignores stale calls, such as the one queued by a reading that never opened, and calls made
    // before every thread is done.
    if (!reading_ || !reading_->isFinished())
        return;
    std::unique_ptr<CollectionStatistics> read = reading_->result();
    reading_.reset();
    setReading(false);
    // A failed or cancelled reading reports the archive error; only a first reading, with no
    // figures yet, closes the window.
    if (!read) {
        platform::error(this, archiveAccessErrorText());
        // Without figures there is nothing to show: no window is left half-drawn.
        if (!statistics_)
            reject();
        Q_EMIT readingDone();
        return;
    }
    const QPointer<QWidget> focus = focusBeforeReading_;
    statistics_ = std::move(read);
    readAt_ = platform::Clocks::current().now();
    const QFileInfo file(editor_.archiveFile());
    // These are compared by checkArchiveChanged; the change label is hidden only here, after a
    // fresh reading.
    readLength_ = file.size();
    readModified_ = file.lastModified();
    lblCambiato_->hide();
    showStatistics();
    // The QPointer is null if that widget was destroyed meanwhile. Otherwise focus returns to it
    // if it is still in this window and enabled, and to the chart if not.
    if (focus && focus->window() == this && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    else
        charts_->chart()->setFocus(Qt::OtherFocusReason);
    Q_EMIT readingDone();
}

void StatisticsScreen::showStatistics()
{
    const QString covers = coverageText(coverage_, statistics_->figures().all.games);
    setWindowTitle(QStringLiteral(" Statistiche \u2014 ") + covers);
    QString coverage =
        QStringLiteral("Archivio \"") + editor_.archiveName() + QStringLiteral("\": ") + covers;
    // listed is the count the search list showed, negative when unknown; a different count of
    // games read means the archive changed after the search.
    if (!coverage_.isWholeArchive() && coverage_.listed >= 0 &&
        coverage_.listed != statistics_->figures().all.games)
        coverage += QStringLiteral(" (l'elenco ne mostrava %1: l'archivio \u00E8 cambiato dopo la ricerca)")
                        .arg(countText(coverage_.listed));
    lblCopertura_->setText(coverage);
    lblLettura_->setText(QStringLiteral("Dati letti il ") + platform::shortDate(readAt_.date()) +
                         QStringLiteral(" alle ") + platform::longTime(readAt_.time()));

    const std::vector<FigureLine> figures = figureLines(statistics_->figures());
    QStringList spoken;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // The first four lines fill caption and value labels. The last four fill the buttons,
        // caption over value, with a one-line accessible name.
        if (i < 4) {
            figureCaptions_[i]->setText(figures[i].caption);
            figureValues_[i]->setText(figures[i].value);
        } else {
            figureButtons_[i - 4]->setText(figures[i].caption + QLatin1Char('\n') + figures[i].value);
            figureButtons_[i - 4]->setAccessibleName(figures[i].caption + QStringLiteral(": ") +
                                                     figures[i].value);
        }
        spoken.append(figures[i].caption + QStringLiteral(": ") + figures[i].value);
    }
    const QStringList storeLines = statistics_->store() ? statistics_->store()->lines() : QStringList();
    lblArchivioExtra_->setText(storeLines.join(QLatin1Char('\n')));
    lblArchivioExtra_->setAccessibleName(storeLines.join(QStringLiteral("; ")));
    lblArchivioExtra_->setVisible(!storeLines.isEmpty());
    spoken.append(storeLines);
    // What a screen reader says as the window opens.
    setAccessibleDescription(spoken.join(QStringLiteral("; ")) + QLatin1Char('.'));
    charts_->setStatistics(statistics_.get());
}

const ShownChart& StatisticsScreen::shownChart() const
{
    return charts_->shownChart();
}

ChartId StatisticsScreen::chart() const
{
    return charts_->shownChart().chart;
}

Measure StatisticsScreen::measure() const
{
    return charts_->measure();
}

void StatisticsScreen::showChart(ChartId chart)
{
    charts_->showChart(chart);
}

void StatisticsScreen::setMeasure(Measure measure)
{
    charts_->setMeasure(measure);
}

int StatisticsScreen::currentBar() const
{
    return charts_->currentBar();
}

void StatisticsScreen::setCurrentBar(int row)
{
    charts_->setCurrentBar(row);
}

void StatisticsScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only the application's own show sizes
    // and centres the window and starts the timer.
    if (event->spontaneous())
        return;
    // As large as the screen allows, up to a comfortable size; the user may resize it.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Leaves 40 and 60 pixels of room, up to 1500 by 900: an available 1366 by 728 gives 1326
        // by 668.
        resize(std::min(room.width() - 40, 1500), std::min(room.height() - 60, 900));
    }
    centreOnScreen(this);
    charts_->chart()->setFocus(Qt::OtherFocusReason);
    watch_->start(WatchIntervalMs);
}

void StatisticsScreen::checkArchiveChanged()
{
    const QFileInfo file(editor_.archiveFile());
    // A change in size or modification time counts; the label stays shown until the next reading.
    if (file.size() != readLength_ || file.lastModified() != readModified_)
        lblCambiato_->show();
}

void StatisticsScreen::listBar(int row)
{
    const ShownChart& shown = charts_->shownChart();
    // Row indexes outside the chart, such as -1, list nothing.
    if (row < 0 || std::size_t(row) >= shown.rows.size())
        return;
    listSelection(Selection::ofGroup(shown.chart, shown.rows[std::size_t(row)].group));
}

void StatisticsScreen::listSubset(Subset subset)
{
    listSelection(Selection::ofSubset(subset));
}

void StatisticsScreen::listSelection(const Selection& selection)
{
    if (!statistics_)
        return;
    GroupListing listing;
    {
        // The wait cursor lasts only for the scan, ending before any message box or list window.
        WaitCursor wait;
        listing =
            statistics::listSelection(editor_.archiveFile(), *statistics_, selection, coverage_.covered);
    }
    switch (listing.status) {
    case ListingStatus::ArchiveUnreadable:
        platform::error(this, archiveAccessErrorText());
        return;
    case ListingStatus::ArchiveChanged:
        lblCambiato_->show();
        platform::warning(this, archiveChangedText());
        return;
    case ListingStatus::Listed:
        break;
    }
    auto* list =
        new GroupListScreen(editor_, statistics_->describe(selection), std::move(listing.lines), this);
    // Runs modally and is deleted right after.
    const int result = list->exec();
    delete list;
    // A game opened on the editor: the statistics make way for it.
    if (result == QDialog::Accepted) {
        recordOpened_ = true;
        accept();
    }
}

void StatisticsScreen::readAgain()
{
    if (!startReading())
        platform::error(this, archiveAccessErrorText());
}

void StatisticsScreen::copyTable()
{
    if (!statistics_)
        return;
    const ShownChart& shown = charts_->shownChart();
    // The clipboard takes ownership of the QMimeData; the table goes as tab-separated text and as
    // CSV.
    auto* copied = new QMimeData;
    copied->setText(tableTabText(shown.chart, shown.measure, shown.rows));
    copied->setData(QStringLiteral("text/csv"), tableCsv(shown.chart, shown.measure, shown.rows));
    QGuiApplication::clipboard()->setMimeData(copied);
}

void StatisticsScreen::saveTableAsCsv()
{
    if (!statistics_)
        return;
    const ShownChart& shown = charts_->shownChart();
    const QString path = platform::Dialogs::current().saveFile(
        this, {.title = QStringLiteral("Salva la tabella in un file CSV"),
               .filters = {QStringLiteral("File CSV (*.csv)")},
               .initialName = csvFileName(editor_.archiveName(), shown.chart),
               .defaultExtension = QStringLiteral("csv"),
               .askBeforeReplacing = true});
    if (path.isEmpty())
        return;
    const QByteArray csv = tableCsv(shown.chart, shown.measure, shown.rows);
    QSaveFile file(path);
    // commit() of this Qt version does not notice a failed final flush: check it here.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.flush();
    if (!written || !file.commit()) {
        if (written)
            file.cancelWriting();
        platform::warning(
            this, QStringLiteral("Attenzione: il file CSV non \u00E8 stato scritto.\n\n") +
                      QDir::toNativeSeparators(path) +
                      QStringLiteral("\n\nAccertarsi che la cartella esista, che vi si possa scrivere "
                                     "e che il disco non sia pieno."));
        return;
    }
    platform::information(this, QStringLiteral("La tabella \u00E8 stata salvata nel file CSV:\n\n") +
                                    QDir::toNativeSeparators(path));
}

namespace {

PageHeading headingOf(const RecordOnScreen& editor, const QString& coverage, const QDateTime& readAt)
{
    // The print time is taken when the page is built; readAt stays the time of reading.
    return {editor.archiveName(), coverage, readAt, platform::Clocks::current().now()};
}

} // namespace

// The A4 page of the figures and the chart on show, laid out with the wait cursor; empty when the
// report engine failed, which it has then reported.
std::unique_ptr<report::Report> StatisticsScreen::preparedPage()
{
    if (!statistics_)
        return {};
    try {
        // Inside the try, so the cursor is restored during unwinding, before the failure is
        // reported.
        WaitCursor wait;
        auto page = std::make_unique<report::Report>(makeStatisticsPage(
            *statistics_, charts_->shownChart().chart, charts_->measure(),
            headingOf(editor_, coverageText(coverage_, statistics_->figures().all.games), readAt_)));
        page->prepare();
        return page;
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
        return {};
    }
}

void StatisticsScreen::previewPage()
{
    // Laid out afresh on each request, from the chart and measure on show at that moment.
    const std::unique_ptr<report::Report> page = preparedPage();
    if (!page)
        return;
    try {
        report::preview(*page, this);
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
    }
}

void StatisticsScreen::printPage()
{
    const std::unique_ptr<report::Report> page = preparedPage();
    if (!page)
        return;
    try {
        report::print(*page, this);
    } catch (const report::ReportError& failure) {
        platform::reportUnhandledFailure(this, failure.description());
    }
}

void StatisticsScreen::openHelp()
{
    help::showHelp(this, help::HelpTopic::Statistics);
}

bool showStatistics(RecordOnScreen& editor, QWidget* over, StatisticsCoverage coverage)
{
    // The screen is deleted on every path; when the archive cannot be opened, only the error
    // appears.
    auto* screen = new StatisticsScreen(editor, std::move(coverage), over);
    if (!screen->startReading()) {
        delete screen;
        platform::error(over, archiveAccessErrorText());
        return false;
    }
    screen->exec();
    // Read before deletion: true when a game was opened from a list.
    const bool opened = screen->recordOpened();
    delete screen;
    return opened;
}

} // namespace brivanto::statistics

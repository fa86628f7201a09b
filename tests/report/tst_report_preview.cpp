// The preview window on a report of many pages: browsing, zoom, full screen, print and close.
#include "output/ReportTemplates.h"
#include "search/SummaryPrint.h"
#include "report/ReportPreview.h"
#include "search/ListLines.h"

#include "platform/testing/ScriptedPlatform.h"
#include "tests/support/PdfProbe.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace brivanto;

namespace {
// Looks up a tool button by object name. If the button is missing, qFatal stops the whole run and
// names it, instead of a null pointer being clicked.
QToolButton* tool(QWidget* window, const char* name)
{
    auto* found = window->findChild<QToolButton*>(QLatin1String(name));
    if (!found)
        qFatal("no tool %s", name);
    return found;
}
} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The summary is filled with 200 lines, and prepare() lays out its pages before the preview is
    // built on it. That gives four landscape pages.
    void browsesZoomsAndPrintsManyPages()
    {
        platform::testing::ScriptedPlatform platform;
        report::Report summary = makeSummaryReport();
        ListLines lines;
        for (int n = 1; n <= 200; ++n)
            lines.append(QStringLiteral("Riga %1").arg(n));
        fillSummary(summary, SummaryTitleArchive, lines);
        summary.prepare();

        QWidget owner;
        report::ReportPreview preview(summary, &owner);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("Riepilogo dati"));
        QCOMPARE(preview.pageCount(), 4);
        auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPagina"));
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Pagina 1 di 4"));

        // Each pair is a button and the zero-based page it must lead to. Next on the last page
        // stays on 3, and Previous on the first stays on 0.
        const QList<std::pair<const char*, int>> steps{
            {"btnPaginaSuccessiva", 1}, {"btnPaginaSuccessiva", 2}, {"btnUltimaPagina", 3},
            {"btnPaginaSuccessiva", 3}, {"btnPaginaPrecedente", 2}, {"btnPrimaPagina", 0},
            {"btnPaginaPrecedente", 0}};
        for (const auto& [button, page] : steps) {
            tool(&preview, button)->click();
            QCOMPARE(preview.currentPage(), page);
            // The label counts from 1: page index 2 shows "Pagina 3 di 4".
            QCOMPARE(label->text(), QStringLiteral("Pagina %1 di 4").arg(page + 1));
        }

        // Landscape A4 at 100 %: 297 mm across at the screen's resolution.
        QWidget* page = preview.findChild<QWidget*>(QStringLiteral("panPagina"));
        QCOMPARE(page->width(), qRound(297 * page->logicalDpiX() / 25.4));
        const int atHundred = page->width();
        tool(&preview, "btnIngrandisci")->click();
        // One step up from 1.0 gives 1.25. The two steps down below go 1.25, then 1.0, then 0.8.
        QCOMPARE(preview.zoom(), 1.25);
        QCOMPARE(page->width(), qRound(1.25 * 297 * page->logicalDpiX() / 25.4));
        QVERIFY(page->width() > atHundred);
        tool(&preview, "btnRiduci")->click();
        tool(&preview, "btnRiduci")->click();
        QCOMPARE(preview.zoom(), 0.8);
        auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cmbZoom"));
        // End selects the combo's last entry. The zoom drops below 1 so that the whole page fits
        // inside the scroll area's viewport.
        QTest::keyClick(zoom, Qt::Key_End); // the last entry: the whole page
        QVERIFY(preview.zoom() < 1);
        const QSize room = preview.findChild<QScrollArea*>(QStringLiteral("panPagine"))->viewport()->size();
        QVERIFY(page->width() <= room.width() && page->height() <= room.height());

        tool(&preview, "btnSchermoIntero")->click();
        QVERIFY(preview.windowState() & Qt::WindowFullScreen);
        tool(&preview, "btnSchermoIntero")->click();
        QVERIFY(!(preview.windowState() & Qt::WindowFullScreen));

        // Printing from the preview prints every page and leaves the preview open.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("anteprima.pdf"));
        platform.printing.printToFileNext(pdf);
        tool(&preview, "btnStampa")->click();
        QVERIFY(preview.isVisible());
        // The print request carries all four pages, not just the one on screen.
        QCOMPARE(platform.printing.requests().value(0).pageCount, 4);
        if (testing::havePdfTools())
            QCOMPARE(testing::pdfPageCount(pdf), 4);
        QVERIFY(!preview.printFailure());

        tool(&preview, "btnChiudi")->click();
        QVERIFY(!preview.isVisible());
    }
};

// Creates the QApplication that the widgets need and runs every test slot.
QTEST_MAIN(TestReportPreview)
#include "tst_report_preview.moc"

// The card print and preview screens over the real record editor: what they take from it, what
// they print, the preview window, and the two warnings.
#include "output/CardPreviewDialog.h"
#include "output/CardPrintDialog.h"
#include "report/ReportPreview.h"

#include "tests/editor/EditorFixture.h"
#include "tests/output/ReportFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/PdfProbe.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace brivanto;
using namespace brivanto::testing;
using platform::MessageButtons;
using platform::MessageKind;

namespace {
// The print screen's warning, compared character for character with what the platform's message
// stub records, including the line breaks between its two sentences, so any change to its wording
// or spacing fails aFailedPrintWarnsAndCloses.
const QString PrintFailed = QStringLiteral("Attenzione: la stampa non \u00E8 andata a buon fine.\n\r\n\r"
                                           "Si consiglia di ridurre le dimensioni della foto.");
// The preview's own warning, kept apart from PrintFailed because a failed print from inside the
// preview must show this text and not the print screen's.
const QString PreviewFailed = QStringLiteral(
    "Attenzione: la visualizzazione dell'anteprima di stampa non \u00E8 andata a buon fine.\n\r\n\r"
    "Si consiglia di ridurre le dimensioni della foto.");

// The editor on the first of two saved records, whose first photo is a real JPEG.
struct CardScreens : EditorFixture
{
    // Two saved records are made, and a 640 by 480 JPEG is written as slot A's first photo before
    // cmdPrimo moves the editor to the first record. The same jpegOf(QSize(640, 480), 3) call is
    // repeated later to get the expected pixels, so both sets of arguments must change together.
    CardScreens() : EditorFixture(2)
    {
        folder.writeFile(QStringLiteral("Foto_Gioco/Giochi rari_Foto_A_1.jpg"), jpegOf(QSize(640, 480), 3));
        press("cmdPrimo");
        pdf = folder.path(QStringLiteral("scheda.pdf"));
    }
    // Target for printToFileNext. The tests read it back with the PDF probes or check that it was
    // never written.
    QString pdf;
};

// Takes the words of the first page, or an empty entry when the PDF has no page, and keeps those
// inside a 210 by 297 rectangle, the size of an A4 portrait page in millimetres, so the whole
// page's text comes back as one string.
QString wholeText(const QString& pdf)
{
    return textIn(pdfWords(pdf).value(0), QRectF(0, 0, 210, 297));
}

} // namespace

// A Qt Test class: each private slot is run as a test, and a slot ending in _data feeds rows to
// the slot of the same name.
class TestCardScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the editor command that opens the screen, the object name and window title
    // the screen must have (the title starts with a blank), and the caption of its run button.
    void editorOpensEachScreen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("runCaption");
        QTest::newRow("print") << "cmdStampa"
                               << "TfrmStampaCartolina"
                               << " Stampa documento"
                               << "Stampa";
        QTest::newRow("preview") << "cmdAnteprima"
                                 << "TfrmAnteprimaCartolina"
                                 << " Anteprima di stampa"
                                 << "Mostra anteprima";
    }
    void editorOpensEachScreen()
    {
        QFETCH(QString, command);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, runCaption);
        CardScreens f;
        bool seen = false;
        // The callback runs while the screen is open as a modal window. seen proves that it ran at
        // all, because without it a screen that never opened would pass.
        whenModalShown([&](QWidget* modal) {
            seen = true;
            QCOMPARE(modal->objectName(), screen);
            QCOMPARE(modal->windowTitle(), caption);
            QCOMPARE(modal->parentWidget(), &f.editor);
            // A fixed 364 by 287 size with equal minimum and maximum sizes, so the screen cannot
            // be resized.
            QCOMPARE(modal->size(), QSize(364, 287));
            QCOMPARE(modal->minimumSize(), modal->maximumSize());
            auto* run = child<QPushButton>(modal, "btnStampa");
            auto* cancel = child<QPushButton>(modal, "btnAnnulla");
            QCOMPARE(run->text(), runCaption);
            QCOMPARE(cancel->text(), QStringLiteral("Annulla"));
            // Tab order: from Annulla the focus goes on to the run button.
            QCOMPARE(cancel->nextInFocusChain(), run);
            // Both hold the picture to be printed from the start.
            auto* card = static_cast<CardDialogBase*>(modal);
            // Both pictures are already loaded when the screen first shows: a 297 by 184
            // substitute, and the record's photo at its own 640 by 480 size.
            QCOMPARE(card->substitutePicture().size(), QSize(297, 184));
            QCOMPARE(card->logoPicture().size(), QSize(640, 480));
            // Cancelling closes the screen without printing, which the checks after f.press
            // confirm: no print request and no message.
            click(cancel);
            QVERIFY(!modal->isVisible());
        });
        f.press(qPrintable(command));
        QVERIFY(seen);
        QVERIFY(f.folder.platform.printing.requests().isEmpty());
        QCOMPARE(f.messages(), QStringList());
    }

    // A record being typed prints as it stands, unsaved; the photo is slot A's.
    void printPrintsWhatTheEditorShows()
    {
        // The text and raster probes need poppler-utils, so without them the test is skipped
        // rather than failed.
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        CardScreens f;
        // Leading and trailing blanks are typed into the title. The check that the printout does
        // not contain "  Gioco" proves that the title is trimmed before printing.
        f.edit("txtTitolo")->setText(QStringLiteral("  Gioco non ancora salvato  "));
        // Square and angle brackets, an ampersand and the euro sign must come out literally, not
        // read as markup.
        f.edit("txtNote")->setText(QStringLiteral("[nota] <prova> & \u20AC"));
        // The next print request goes to the pdf file instead of a printer, which is what lets the
        // printout be read back.
        f.folder.platform.printing.printToFileNext(f.pdf);
        CardPrintDialog screen(f.editor);
        screen.show();
        click(child(&screen, "btnStampa"));
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.folder.platform.printing.requests().size(), 1);
        QCOMPARE(f.folder.platform.printing.requests()[0].documentName,
                 QStringLiteral("Scheda Gioco da Tavolo"));
        QCOMPARE(pdfPageCount(f.pdf), 1);
        const QString printed = wholeText(f.pdf);
        for (const QString& expected :
             {QStringLiteral("Giochi rari"), QStringLiteral("Gioco non ancora salvato"),
              QStringLiteral("ID-1"), QStringLiteral("[nota] <prova> & \u20AC")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
        QVERIFY(!printed.contains(QStringLiteral("  Gioco")));
        // The photo's colours stand in the picture box.
        const QImage page = rasterisedPage(f.pdf, 1);
        const QImage photo = QImage::fromData(jpegOf(QSize(640, 480), 3));
        // Samples the page at 105 mm across and 86.5 mm down, inside the picture box, and compares
        // its red channel with the photo's centre pixel (320, 240). The tolerance of 40 allows for
        // JPEG decoding and rasterising to differ.
        QVERIFY(qAbs(qRed(colourAtMm(page, {105, 86.5})) - qRed(photo.pixel(320, 240))) < 40);
    }

    void pictureTakenWhenShown_data()
    {
        // Source 1 presses cmdNuovo so that the editor holds a new record. Source 2 uses a bare
        // CardSourceEditor that offers no picture.
        QTest::addColumn<int>("source"); // 0 the editor's photo, 1 its default picture, 2 no picture at all
        QTest::newRow("record with a photo") << 0;
        QTest::newRow("new record: the slot's default picture") << 1;
        QTest::newRow("no picture to be had: the blue euro") << 2;
    }
    void pictureTakenWhenShown()
    {
        QFETCH(int, source);
        CardScreens f;
        CardSourceEditor bare;
        if (source == 1)
            f.press("cmdNuovo");
        // Both branches are viewed through RecordOnScreen, the type the dialog takes, so one
        // constructor call serves all three rows.
        RecordOnScreen& editor = source == 2 ? static_cast<RecordOnScreen&>(bare) : f.editor;
        CardPreviewDialog screen(editor);
        screen.show();
        // With no picture available, the substitute must stand in as the logo. Otherwise the logo
        // must equal slot A's photo, which for a new record is the slot's default picture.
        const QImage expected = source == 2 ? screen.substitutePicture() : editor.photo(PhotoSlotId::A);
        QVERIFY(!expected.isNull());
        QCOMPARE(screen.logoPicture(), expected);
        if (source == 1)
            QVERIFY(screen.logoPicture().size() != QSize(640, 480));
        // A copy: what the editor does afterwards does not reach the screen.
        if (source == 0) {
            // The slot is replaced by a 10 by 10 green picture after the screen has shown. The
            // logo keeps the old 640 by 480 size, which shows that the picture was copied when the
            // screen was shown.
            f.editor.putPhoto(PhotoSlotId::A, solidPicture(QSize(10, 10), Qt::green));
            QCOMPARE(screen.logoPicture().size(), QSize(640, 480));
        }
    }

    void cancellingThePrintDialogueClosesQuietly()
    {
        CardScreens f;
        // The next print dialogue is cancelled. The screen must still close, show no message and
        // write no file.
        f.folder.platform.printing.cancelNext();
        CardPrintDialog screen(f.editor);
        screen.show();
        click(child(&screen, "btnStampa"));
        QVERIFY(!screen.isVisible());
        QCOMPARE(f.messages(), QStringList());
        QVERIFY(!QFile::exists(f.pdf));
    }

    void aFailedPrintWarnsAndCloses()
    {
        CardScreens f;
        // The target lies in a folder that does not exist, so writing the PDF fails and the
        // warning has to appear.
        f.folder.platform.printing.printToFileNext(f.folder.path(QStringLiteral("manca/scheda.pdf")));
        CardPrintDialog screen(f.editor);
        screen.show();
        click(child(&screen, "btnStampa"));
        QVERIFY(!screen.isVisible());
        const auto& shown = f.folder.platform.messages.shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, PrintFailed);
        QCOMPARE(shown[0].kind, MessageKind::Warning);
        QCOMPARE(shown[0].buttons, MessageButtons::OkCancel);
        // After the warning, the editor is still on the first record.
        QCOMPARE(f.position(), QStringLiteral("1"));
    }

    // The preview: modal, maximised, named after the report, at 100 %, with only its tools; what
    // it shows is what the printer gets.
    void previewShowsThePageThePrinterGets()
    {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        CardScreens f;
        CardPreviewDialog screen(f.editor);
        screen.show();
        QImage shown;
        int dotsPerInch = 0;
        bool previewed = false;
        // The zero-delay timer is queued before the click. It fires inside the preview's own event
        // loop, once the preview is the active modal widget, so the preview can be inspected while
        // it is open.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            previewed = true;
            QCOMPARE(preview->windowTitle(), QStringLiteral("Scheda Gioco da Tavolo"));
            QVERIFY(preview->isModal());
            QVERIFY(preview->windowState() & Qt::WindowMaximized);
            QCOMPARE(preview->zoom(), 1.0);
            QCOMPARE(child<QComboBox>(preview, "cmbZoom")->currentText(), QStringLiteral("100%"));
            // Only the buttons visible in the preview count, in the order findChildren returns
            // them, so hidden tools or a change of order fail the comparison.
            QStringList tools;
            for (const QToolButton* tool : preview->findChildren<QToolButton*>())
                if (tool->isVisibleTo(preview))
                    tools.append(tool->objectName());
            QCOMPARE(tools, (QStringList{"btnStampa", "btnRiduci", "btnIngrandisci", "btnSchermoIntero",
                                         "btnChiudi"}));
            QWidget* page = child(preview, "panPagina");
            dotsPerInch = page->logicalDpiX();
            // At 100 % the page is 210 mm wide at the screen's logical resolution. For example, at
            // 96 dpi that is 210 × 96 / 25.4 = 793.7, so 794 pixels.
            QCOMPARE(page->width(), qRound(210 * dotsPerInch / 25.4));
            // The page is grabbed before printing, so the screen image and the PDF show the same
            // page.
            shown = page->grab().toImage();
            f.folder.platform.printing.printToFileNext(f.pdf);
            // Printing from the preview leaves the preview open. Only btnChiudi closes it, and
            // then the card screen closes as well.
            click(child(preview, "btnStampa"));
            QVERIFY(preview->isVisible());
            click(child(preview, "btnChiudi"));
        });
        click(child(&screen, "btnStampa"));
        QVERIFY(previewed);
        QVERIFY(!screen.isVisible());
        QCOMPARE(f.messages(), QStringList());

        // The same page from the PDF, at the preview's resolution. The two rasterisers draw the
        // edges of letters and thin lines each in their own way, so both pages are looked at a
        // quarter of the size, where an object out of place by a millimetre still shows. The
        // photo, which each scales in its own way, is compared in patches.
        const QImage paper = rasterisedPage(f.pdf, 1, dotsPerInch);
        // The two rasterisers may round the page size differently, so a difference of one pixel is
        // allowed.
        QVERIFY(qAbs(paper.width() - shown.width()) <= 1 && qAbs(paper.height() - shown.height()) <= 1);
        // For example, 794 by 1123 becomes 198 by 280.
        const QSize small = paper.size() / 4;
        const QImage a = paper.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        const QImage b = shown.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        // Pixels per millimetre in the reduced images: 198 / 210 ≈ 0.943 at 96 dpi.
        const double dotsPerMm = small.width() / 210.0;
        // The photo box, 11 mm from the left and 26 mm from the top, 188 by 121 mm, in reduced
        // pixels. It is left out of the pixel-by-pixel comparison and checked in patches below.
        const QRectF photo(11 * dotsPerMm, 26 * dotsPerMm, 188 * dotsPerMm, 121 * dotsPerMm);
        double total = 0;
        int worst = 0;
        int counted = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                // One extra pixel around the box is skipped as well, because the photo's edge
                // blends into its surroundings when the images are scaled down.
                if (photo.adjusted(-1, -1, 1, 1).contains(x, y))
                    continue;
                const int d = qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
                total += d;
                worst = std::max(worst, d);
                ++counted;
            }
        }
        // Limits in grey levels out of 255: the mean difference must stay under 5, and no single
        // pixel may differ by 60 or more.
        QVERIFY2(total / counted < 5, qPrintable(QStringLiteral("mean difference %1").arg(total / counted)));
        QVERIFY2(worst < 60, qPrintable(QStringLiteral("worst difference %1").arg(worst)));

        // Where a long caption ends, white on blue: texts are as wide on screen as on paper.
        const auto captionEnd = [&](const QImage& page) {
            // Works on the full-size images, not the reduced ones, so the one-pixel tolerance
            // below is a real pixel.
            const double perMm = dotsPerInch / 25.4;
            int rightmost = -1;
            for (int y = int((233 + 1) * perMm); y < int((233 + 4.4) * perMm); ++y)
                for (int x = int(107 * perMm); x < int(199 * perMm); ++x)
                    if (qGray(page.pixel(x, y)) > 200)
                        rightmost = std::max(rightmost, x);
            return rightmost;
        };
        // Makes sure the caption was actually found on paper, so that two values of -1 cannot
        // match by chance.
        QVERIFY(captionEnd(paper) > 0);
        QVERIFY2(qAbs(captionEnd(paper) - captionEnd(shown)) <= 1,
                 qPrintable(QStringLiteral("caption ends at %1 on paper, %2 on screen")
                                .arg(captionEnd(paper))
                                .arg(captionEnd(shown))));
        // Mean grey of a rectangle. The loops include both bottom and right edges, matching the
        // division by width times height.
        const auto patch = [](const QImage& image, const QRect& area) {
            double sum = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    sum += qGray(image.pixel(x, y));
            return sum / (area.width() * area.height());
        };
        // Six 10 by 10 patches inside the photo, at 20, 50 and 80 % across and 25 and 75 % down.
        // For example, at 96 dpi the centre column starts at about 10.4 + 0.5 × 177.3 − 5 ≈ 94
        // reduced pixels.
        for (double across : {0.2, 0.5, 0.8}) {
            for (double down : {0.25, 0.75}) {
                const QRect area(QPoint(int(photo.left() + across * photo.width()) - 5,
                                        int(photo.top() + down * photo.height()) - 5),
                                 QSize(10, 10));
                const double d = qAbs(patch(a, area) - patch(b, area));
                QVERIFY2(
                    d < 8,
                    qPrintable(QStringLiteral("photo differs by %1 at %2, %3").arg(d).arg(across).arg(down)));
            }
        }
    }

    void aFailedPrintFromThePreviewWarnsAndCloses()
    {
        CardScreens f;
        CardPreviewDialog screen(f.editor);
        screen.show();
        // As in the preview test, the timer reaches the preview while it is open, here to make its
        // own print fail.
        QTimer::singleShot(0, [&] {
            QWidget* preview = QApplication::activeModalWidget();
            QVERIFY(preview);
            f.folder.platform.printing.printToFileNext(f.folder.path(QStringLiteral("manca/scheda.pdf")));
            click(child(preview, "btnStampa"));
        });
        click(child(&screen, "btnStampa"));
        QVERIFY(!screen.isVisible());
        // Only the preview's warning appears, not the print screen's, and both windows close.
        QCOMPARE(f.messages(), QStringList{PreviewFailed});
        QCOMPARE(f.folder.platform.messages.shown().value(0).kind, MessageKind::Warning);
    }
};

QTEST_MAIN(TestCardScreens)
#include "tst_card_screens.moc"

/*
 * Checks the program-wide behaviour that Application sets up when it is built in main. An
 * exception escaping an event handler ends up as one error message, and the event loop carries on.
 * Message boxes take the program's style and palette, and the archive lock shows a wait cursor
 * while it retries. A stale lock from another computer is put to the user as a question, and the
 * window icon matches the bundled SVG. Tests that need it drive the program through
 * ScriptedPlatform, whose messages record what was shown and hand back scripted answers, and
 * through ArchiveFile's test hooks, which are reset before the comparisons so later tests see the
 * usual settings.
 */
#include "shell/Application.h"

#include "platform/ApplicationStyle.h"
#include "platform/testing/ScriptedPlatform.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchiveLockFile.h"
#include "storage/GameArchive.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace brivanto;

namespace {
// A control whose handler fails in a way nobody catches.
class FailingHandler : public QObject
{
public:
    // Keeps the callable to run on a QEvent::User; it may throw anything, as the data rows do.
    explicit FailingHandler(std::function<void()> failure) : failure_(std::move(failure)) {}
    bool event(QEvent* event) override
    {
        // Only the user event fails; any other type goes straight to QObject::event, so the second
        // event in the test shows whether handling goes on after a failure.
        if (event->type() == QEvent::User)
            failure_();
        return QObject::event(event);
    }

private:
    std::function<void()> failure_;
};

// A desktop whose dialogs put icons on their buttons, as the plain X11 desktop does.
class IconButtonsStyle : public QProxyStyle
{
public:
    // Forces the icons-on-buttons hint to 1 and leaves every other hint to the wrapped style, so
    // the test can check that the program's style overrides it.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons
                   ? 1
                   : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Expected text whenever an ArchiveError escapes, whatever the error's own description says.
const QString ArchiveAccessError = QString::fromUtf8(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.");
} // namespace

class TestApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unhandledFailureReachesTheGeneralErrorReport_data();
    void unhandledFailureReachesTheGeneralErrorReport();
    void messageBoxesTakeTheProgramsLook();
    void waitCursorWhileAnotherProgramHoldsTheArchive();
    void lockFileLeftByAnotherComputerIsPutToTheUser_data();
    void lockFileLeftByAnotherComputerIsPutToTheUser();
    void windowIconIsTheProgramsIcon();
};

void TestApplication::unhandledFailureReachesTheGeneralErrorReport_data()
{
    // Each row pairs a throwing callable with the exact text the error message must show: a
    // std::runtime_error's own text, the fixed archive text for ArchiveError, and a generic text
    // for a thrown int.
    QTest::addColumn<std::function<void()>>("failure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("failure with an Italian description") << std::function<void()>([] {
        throw std::runtime_error("Impossibile scrivere: spazio su disco esaurito");
    }) << QString("Impossibile scrivere: spazio su disco esaurito");
    // The system's description of an archive failure is English and technical: never shown.
    QTest::newRow("archive failure") << std::function<void()>([] {
        throw ArchiveError("open: Permission denied");
    }) << ArchiveAccessError;
    QTest::newRow("failure of no known kind")
        << std::function<void()>([] { throw 42; }) << QString("Errore sconosciuto.");
}

void TestApplication::unhandledFailureReachesTheGeneralErrorReport()
{
    QFETCH(std::function<void()>, failure);
    QFETCH(QString, shown);
    // Constructed before the event is sent, so the message produced by the error report is
    // recorded in its messages.
    platform::testing::ScriptedPlatform platform;
    FailingHandler handler(failure);
    QEvent event(QEvent::User);
    // The exception leaves FailingHandler::event; the checks below expect Application to catch it
    // and report exactly one Error message.
    QCoreApplication::sendEvent(&handler, &event);
    QCOMPARE(platform.messages.shown().size(), 1);
    QCOMPARE(platform.messages.shown().front().kind, platform::MessageKind::Error);
    QCOMPARE(platform.messages.shown().front().text, shown);
    // The program goes on: the next event is handled as usual.
    QEvent other(QEvent::None);
    // QObject::event returns false for a QEvent::None it does not handle, so false here, with no
    // new message, shows the handler ran normally after the failure.
    QVERIFY(!QCoreApplication::sendEvent(&handler, &other));
    QCOMPARE(platform.messages.shown().size(), 1);
}

void TestApplication::messageBoxesTakeTheProgramsLook()
{
    // The program's style is built over a base that asks for icons; the hint must still come back
    // 0, so the program's choice wins over the desktop's.
    const std::unique_ptr<QStyle> overIconButtons(platform::createApplicationStyle(new IconButtonsStyle));
    QCOMPARE(overIconButtons->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    // The style actually installed by Application gives the same answer.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    box.show();
    const auto buttons = box.buttons();
    QCOMPARE(buttons.size(), 4);
    // Each of the four standard buttons must have no icon; the button's text names the one that
    // fails.
    for (const QAbstractButton* button : buttons)
        QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
    QCOMPARE(box.palette().color(QPalette::Window), QColor(0xFF, 0xF8, 0xEC));
    const auto* proxy = qobject_cast<const QProxyStyle*>(box.style());
    QVERIFY(proxy);
    // The box's style must be a proxy whose base is Fusion.
    QCOMPARE(proxy->baseStyle()->name(), QString("fusion"));
}

void TestApplication::waitCursorWhileAnotherProgramHoldsTheArchive()
{
    QTemporaryDir dir;
    QList<bool> waitCursorAtEachAttempt;
    int attempts = 0;
    // Replaces the real lock attempt: it records whether the wait cursor is up at each try, then
    // returns EAGAIN while ++attempts stays below 3 (attempts 1 and 2) and 0 at attempt 3.
    ArchiveFile::setLockAttemptForTesting([&](int, ArchiveFile::Access) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waitCursorAtEachAttempt.append(cursor && cursor->shape() == Qt::WaitCursor);
        return ++attempts < 3 ? EAGAIN : 0;
    });
    {
        // Scoped so the archive is closed before the hook is removed.
        ArchiveFile archive;
        archive.open(dir.filePath("Giochi.gdt"));
        QVERIFY(archive.isOpen());
    }
    // An empty function restores the usual locking for the tests that follow.
    ArchiveFile::setLockAttemptForTesting({});
    // The first try runs with the normal cursor; the wait cursor appears only once a try has
    // failed, and stays up for the next retry.
    QCOMPARE(waitCursorAtEachAttempt, QList<bool>({false, true, true}));
    // No override cursor is left once the lock is taken.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestApplication::lockFileLeftByAnotherComputerIsPutToTheUser_data()
{
    QTest::addColumn<platform::Answer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the user takes the archive over") << platform::Answer::Yes << true;
    QTest::newRow("the user waits") << platform::Answer::No << false;
}

// PC-CUCINA took the archive at 10:42 and never let it go; at noon a change on this computer asks
// the user, through the program's message box, whether to wait or take it over.
void TestApplication::lockFileLeftByAnotherComputerIsPutToTheUser()
{
    QFETCH(platform::Answer, answer);
    QFETCH(bool, saved);
    platform::testing::ScriptedPlatform platform;
    platform.clock.set(QDateTime(QDate::currentDate(), QTime(12, 0)));
    // Waiting on the held lock ends after 100 ms instead of 10000; it is restored before the
    // comparisons below, so a failed comparison cannot leave it short.
    ArchiveFile::setLockTimeoutMs(100);
    QTemporaryDir dir;
    const QString archive = dir.filePath("Giochi.gdt");
    const QString lockFile = lockFilePath(archive);
    {
        // Writes the lock file by hand in the format serializeLockHolder produces, as if another
        // computer held the archive; the block closes the file before the save reads it.
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(serializeLockHolder(
            {"mario", "PC-CUCINA", 4242, QDateTime(QDate::currentDate(), QTime(10, 42)).toUTC()}));
    }
    // Scripts the reply to the one question the save is expected to ask.
    platform.messages.answerNext(answer);
    bool refused = false;
    try {
        // Saving one empty record at index 0 needs the lock; a refusal surfaces as
        // ArchiveLockError.
        GameArchive(archive).saveRecord(0, {}, GameRecord{}, {});
    } catch (const ArchiveLockError&) {
        refused = true;
    }
    ArchiveFile::setLockTimeoutMs(10000);
    QCOMPARE(platform.messages.shown().size(), 1);
    const platform::testing::ShownMessage& question = platform.messages.shown().front();
    QCOMPARE(question.kind, platform::MessageKind::Confirmation);
    QCOMPARE(question.buttons, platform::MessageButtons::YesNoDefaultNo);
    // Only the opening is checked; it names the holder, its computer and the lock time.
    QVERIFY2(question.text.startsWith(QString::fromUtf8("L'archivio è in uso da mario su PC-CUCINA dalle "
                                                        "10:42. ")),
             qPrintable(question.text));
    QCOMPARE(refused, !saved);
    // Taking over writes exactly one record; waiting leaves nothing, and QFileInfo::size reports 0
    // also for a file that does not exist.
    QCOMPARE(QFileInfo(archive).size(), saved ? qint64(RecordSize) : 0);
    // Taking over removes the stale lock file once the save is done; waiting leaves it to its
    // holder.
    QCOMPARE(QFileInfo::exists(lockFile), !saved);
}

// The window icon is the program's icon (resources/app/brivanto.svg, the one the install puts in
// the icon theme) at each size window lists and task bars show, and the desktop groups the
// windows under the menu entry brivanto.desktop.
void TestApplication::windowIconIsTheProgramsIcon()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QString("brivanto"));
    const QIcon icon = QApplication::windowIcon();
    // Each icon size must match the SVG drawn at that size on a transparent, antialiased,
    // premultiplied canvas, pixel for pixel, so any other rendering path fails the comparison.
    QSvgRenderer drawing(QString(":/app/brivanto.svg"));
    QVERIFY(drawing.isValid());
    QCOMPARE(drawing.defaultSize(), QSize(256, 256));
    // Exactly these five sizes, in this order; the SVG's own 256 size is not among them.
    QCOMPARE(icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    for (const QSize& size : icon.availableSizes()) {
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        // Converted to the reference's format so that the comparison is about pixels, not formats.
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(shown == drawn, qPrintable(QString("%1 pixels").arg(size.width())));
    }
    QWidget window;
    // A new widget with no icon of its own takes the application icon; equal cache keys show it is
    // that same icon.
    QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
}

int main(int argc, char* argv[])
{
    // Built before any test runs, so the style, icon, desktop name and error reporting checked
    // above are in place for all of them.
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"

/*
 * Drives the program's resident screens through a ScreenSet inside a temporary program folder,
 * clicking and typing as a user would and checking which screens are on view after each step. init
 * builds a fresh folder with a password entry and two archive files, then starts the ScreenSet;
 * cleanup destroys both, so each test begins on the password screen with nothing left from the one
 * before. logIn and openArchive are shared steps, and logIn has to come before anything done on
 * the launcher. The data-driven tests run one control, screen or exit route per row.
 */
#include "access/ChangePasswordDialog.h"
#include "access/PasswordCodec.h"
#include "access/PasswordScreen.h"
#include "editor/RecordEditor.h"
#include "help/Help.h"
#include "help/HelpWindow.h"
#include "platform/Formats.h"
#include "shell/Application.h"
#include "shell/CreateArchiveScreen.h"
#include "shell/Launcher.h"
#include "shell/OpenArchiveScreen.h"
#include "shell/ScreenSet.h"

#include "tests/support/ProgramFolderFixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>

using namespace brivanto;

// Registers HelpTopic as a meta-type so that QTest::addColumn and QFETCH can carry it as a column
// in helpButtonsShowTheirOwnTopic_data.
Q_DECLARE_METATYPE(brivanto::help::HelpTopic)

// Walks the program's screens the way a user does, from the password screen to the editor and
// back, and out.
class TestScreenFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsOnPasswordScreenOnly();
    void everyScreenCarriesTheProgramsIcon();
    void launcherLeadsToEachScreenAndBack();
    void openArchiveReachesEditorWithBlankHandOver();
    void launcherLinksAndModalWindows_data();
    void launcherLinksAndModalWindows();
    void helpButtonsShowTheirOwnTopic_data();
    void helpButtonsShowTheirOwnTopic();
    void passwordAndChangePasswordRoundTrip_data();
    void passwordAndChangePasswordRoundTrip();
    void programEnds_data();
    void programEnds();

private:
    void logIn();
    void openArchive(const QString& entry);

    // Holds the folder and its platform objects, whose recorded message boxes and shell openings
    // the tests inspect; init builds a new one for every test function.
    std::unique_ptr<ProgramFolderFixture> folder_;
    std::unique_ptr<ScreenSet> screens_;
};

void TestScreenFlow::init()
{
    folder_ = std::make_unique<ProgramFolderFixture>();
    // The password goes in through encodePassword, so the test follows whatever form the codec
    // produces rather than a fixed stored string.
    folder_->writeFile("unins000.dll",
                       "[Accesso]\r\nValore=" + encodePassword(u"SEGRETO").toLatin1() + "\r\n");
    folder_->writeFile("Giochi rari.gdt");
    // The extra dot in this name checks that only the final extension is dropped from the archive
    // name: "Giochi v.2.gdt" gives "Giochi v.2".
    folder_->writeFile("Giochi v.2.gdt");
    screens_ = std::make_unique<ScreenSet>();
    // After start only the password screen may be visible, which is what
    // startsOnPasswordScreenOnly checks.
    screens_->start();
}

void TestScreenFlow::cleanup()
{
    // The screens go before the folder, so no screen outlives the folder it was started in.
    screens_.reset();
    folder_.reset();
}

void TestScreenFlow::logIn()
{
    QWidget* password = screens_->password();
    // Typed in lower case while init stored the password in upper case; the check below still
    // expects the login to succeed.
    QTest::keyClicks(child<QLineEdit>(password, "txtPassword"), "segreto");
    click(child(password, "cmdOK"));
    // A failing QCOMPARE returns from logIn only; the calling test then goes on and fails at its
    // own next check.
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
}

void TestScreenFlow::openArchive(const QString& entry)
{
    click(child(screens_->avvio(), "btnApp02"));
    QCOMPARE(visibleScreens(), QStringList{"TfrmApriCatalogo"});
    auto* list = child<QListWidget>(screens_->apriCatalogo(), "lstFiles");
    // If the entry is not listed, value(0) gives a null item, which clears the current line
    // instead of failing here.
    list->setCurrentItem(list->findItems(entry, Qt::MatchExactly).value(0));
    click(child(screens_->apriCatalogo(), "btnApri"));
}

void TestScreenFlow::startsOnPasswordScreenOnly()
{
    QCOMPARE(visibleScreens(), QStringList{"TfrmPassword"});
    // Start-up creates no file or folder of its own.
    QCOMPARE(QDir(folder_->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"Giochi rari.gdt", "Giochi v.2.gdt", "unins000.dll"}));
    // The process-wide formats: decimal comma, day/month/four-digit year.
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QString("1234,50"));
    QCOMPARE(platform::shortDate(QDate(2026, 3, 7)), QString("07/03/2026"));
    // Titles begin with a space, as the launcher's " Brivanto" does further on.
    QCOMPARE(screens_->password()->windowTitle().front(), QLatin1Char(' '));
    // QTRY_ because the focus arrives only once the event loop has activated the window.
    QTRY_VERIFY(child(screens_->password(), "txtPassword")->hasFocus());
    // The other resident screens wait until they are first needed.
    QStringList created;
    // Only names are gathered: if any of the screens below appears here, start built it before it
    // was needed.
    for (const QWidget* window : QApplication::topLevelWidgets())
        created << window->objectName();
    for (const char* later :
         {"TfrmAvvio", "TfrmApriCatalogo", "TfrmCreaCatalogo", "TfrmCartoline", "TfrmCambiaPassword"})
        QVERIFY2(!created.contains(later), later);
}

// Every screen carries the icon the program's application object set up (this test runs under
// it): none sets one of its own.
void TestScreenFlow::everyScreenCarriesTheProgramsIcon()
{
    // The cache key identifies the icon's data, so a screen that set an icon of its own would show
    // a different key even if its image were the same.
    const qint64 icon = QApplication::windowIcon().cacheKey();
    // The icon sizes must match those of Application::windowIcon(), so the process icon is the one
    // the program's application object supplies.
    QCOMPARE(QApplication::windowIcon().availableSizes(), Application::windowIcon().availableSizes());
    QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
    for (QWidget* screen : std::initializer_list<QWidget*>{screens_->password(), screens_->cambiaPassword(),
                                                           screens_->avvio(), screens_->apriCatalogo(),
                                                           screens_->creaCatalogo(), screens_->cartoline()})
        QVERIFY2(screen->windowIcon().cacheKey() == icon, qPrintable(screen->objectName()));
}

void TestScreenFlow::launcherLeadsToEachScreenAndBack()
{
    logIn();
    Launcher* avvio = screens_->avvio();
    QVERIFY(avvio->isMaximized());
    QCOMPARE(avvio->windowTitle(), QString(" Brivanto"));
    for (const char* clickable : {"imgApp01", "btnApp01", "imgApp02", "btnApp02", "imgInfo", "imgGuida",
                                  "imgSito", "imgCopyright", "imgEsci"})
        QCOMPARE(child(avvio, clickable)->cursor().shape(), Qt::PointingHandCursor);

    for (const char* button : {"imgApp01", "btnApp01"}) {
        click(child(avvio, button));
        QCOMPARE(visibleScreens(), QStringList{"TfrmCreaCatalogo"});
        QVERIFY(screens_->creaCatalogo()->isMaximized());
        click(child(screens_->creaCatalogo(), "btnAnnulla"));
        QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
    }
    click(child(avvio, "imgApp01"));
    // Closing through the window's close box has to lead back to the launcher just as Annulla
    // does.
    screens_->creaCatalogo()->close(); // the window's own close box
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});

    for (const char* button : {"imgApp02", "btnApp02"}) {
        click(child(avvio, button));
        QCOMPARE(visibleScreens(), QStringList{"TfrmApriCatalogo"});
        click(child(screens_->apriCatalogo(), "btnAnnulla"));
        QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
    }

    // Escape is "Annulla" on both, from the control that has the focus; on the open screen it
    // leaves the selected archive unopened.
    const auto escapeFrom = [](QWidget* screen, const char* focused) {
        // Keys go to the focused widget of the active window, so the screen must be active before
        // the focus is set and Escape is sent.
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        child(screen, focused)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    click(child(avvio, "btnApp01"));
    escapeFrom(screens_->creaCatalogo(), "txtFile");
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
    click(child(avvio, "btnApp02"));
    // The open screen arrives with a line already selected, so this checks that Escape does not
    // open it.
    QVERIFY(!child<QListWidget>(screens_->apriCatalogo(), "lstFiles")->selectedItems().isEmpty());
    escapeFrom(screens_->apriCatalogo(), "lstFiles");
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
    // None of these routes may show a message box.
    QVERIFY(folder_->platform.messages.shown().isEmpty());
}

void TestScreenFlow::openArchiveReachesEditorWithBlankHandOver()
{
    logIn();
    openArchive("Giochi rari.gdt");
    QCOMPARE(visibleScreens(), QStringList{"TfrmCartoline"});
    RecordEditor* editor = screens_->cartoline();
    QVERIFY(editor->isMaximized());
    QCOMPARE(editor->archiveFile(), folder_->path("Giochi rari.gdt"));
    QCOMPARE(editor->archiveName(), QString("Giochi rari"));

    click(child(editor, "cmdEsci"));
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});

    // Opening another archive replaces both hand-over texts.
    openArchive("Giochi v.2.gdt");
    QCOMPARE(editor->archiveFile(), folder_->path("Giochi v.2.gdt"));
    QCOMPARE(editor->archiveName(), QString("Giochi v.2"));
    editor->close();
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
}

void TestScreenFlow::launcherLinksAndModalWindows_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << "imgGuida"
                          << "TfrmGuida";
    QTest::newRow("information") << "imgInfo"
                                 << "TfrmInfo";
    QTest::newRow("splash") << "imgCopyright"
                            << "TfrmSplash";
}

void TestScreenFlow::launcherLinksAndModalWindows()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    logIn();
    QString seen;
    bool launcherBlocked = false;
    // With a zero delay this runs inside the modal dialog's own event loop, because the click
    // below returns only once the dialog closes. If no modal window is there, nothing is clicked
    // and seen stays empty.
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = modal ? modal->objectName() : QString();
        // The window must be modal and parented to the launcher, so the launcher stays blocked
        // while it is open.
        launcherBlocked = modal && modal->isModal() && modal->parentWidget() == screens_->avvio();
        if (modal)
            click(child(modal, "btnChiudi"));
    });
    click(child(screens_->avvio(), control.toLatin1().constData()));
    QCOMPARE(seen, window);
    QVERIFY(launcherBlocked);
    // QTRY_ because the dialog disappears only after further event processing.
    QTRY_COMPARE(visibleScreens(), QStringList{"TfrmAvvio"});

    // The banner opens the maker's site and the launcher stays.
    click(child(screens_->avvio(), "imgSito"));
    // The shell object records URLs instead of opening them: exactly one, and over https.
    QCOMPARE(folder_->platform.shell.opened().size(), 1);
    QCOMPARE(folder_->platform.shell.opened().front().scheme(), QString("https"));
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
}

void TestScreenFlow::helpButtonsShowTheirOwnTopic_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("title");
    QTest::addColumn<help::HelpTopic>("topic");
    QTest::newRow("launcher") << "TfrmAvvio"
                              << "Uno sguardo a Brivanto" << help::HelpTopic::Overview;
    QTest::newRow("create-archive screen")
        << "TfrmCreaCatalogo"
        << "Creazione e apertura archivi giochi da tavolo" << help::HelpTopic::Archives;
    QTest::newRow("open-archive screen")
        << "TfrmApriCatalogo"
        << "Creazione e apertura archivi giochi da tavolo" << help::HelpTopic::Archives;
}

void TestScreenFlow::helpButtonsShowTheirOwnTopic()
{
    QFETCH(QString, from);
    QFETCH(QString, title);
    QFETCH(help::HelpTopic, topic);
    logIn();
    QWidget* screen = screens_->avvio();
    // For these rows the test first leaves the launcher by that screen's button; the launcher row
    // stays where logIn left it.
    if (from == "TfrmCreaCatalogo") {
        click(child(screens_->avvio(), "btnApp01"));
        screen = screens_->creaCatalogo();
    } else if (from == "TfrmApriCatalogo") {
        click(child(screens_->avvio(), "btnApp02"));
        screen = screens_->apriCatalogo();
    }
    QCOMPARE(visibleScreens(), QStringList{from});

    QString shownTitle;
    QString shownText;
    QTimer::singleShot(0, this, [&] {
        // qobject_cast yields null if the modal window is not a HelpWindow. Both strings then stay
        // empty and the comparisons below fail.
        auto* guide = qobject_cast<HelpWindow*>(QApplication::activeModalWidget());
        if (!guide)
            return;
        shownTitle = child<QLabel>(guide, "lblTitolo")->text();
        shownText = guide->text();
        click(child(guide, "btnChiudi"));
    });
    click(child(screen, "imgGuida"));
    QCOMPARE(shownTitle, title);
    // The text must match help::helpText for the row's topic, and must not be empty, so two topics
    // with the same title cannot pass for each other.
    QCOMPARE(shownText, help::helpText(topic));
    QVERIFY(!shownText.isEmpty());
    QTRY_COMPARE(visibleScreens(), QStringList{from});
}

void TestScreenFlow::passwordAndChangePasswordRoundTrip_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Chiudi") << "cmdEsci";
    QTest::newRow("a successful change") << "cmdOK";
    QTest::newRow("a close from the desktop") << "close";
}

void TestScreenFlow::passwordAndChangePasswordRoundTrip()
{
    QFETCH(QString, leaveBy);
    QWidget* password = screens_->password();
    QWidget* change = screens_->cambiaPassword();
    auto* txtPassword = child<QLineEdit>(password, "txtPassword");
    // Twice, so that what the first trip leaves behind is walked over too.
    for (int trip = 0; trip < 2; ++trip) {
        // Half-typed text must be cleared when the screen returns, as checked after each trip.
        QTest::keyClicks(txtPassword, "mezza parola");
        click(child(password, "btnCambiaPassword"));
        QCOMPARE(visibleScreens(), QStringList{"TfrmCambiaPassword"});
        if (leaveBy == "close") {
            change->close();
        } else {
            if (leaveBy == "cmdOK") {
                // After a successful first trip the current password is "nuova", so the second
                // trip gives it as the old one. The new one stays "nuova".
                const char* current = trip == 0 ? "segreto" : "nuova";
                QTest::keyClicks(child<QLineEdit>(change, "txtPasswordOld"), current);
                QTest::keyClicks(child<QLineEdit>(change, "txtPasswordNew"), "nuova");
                QTest::keyClicks(child<QLineEdit>(change, "txtConferma"), "nuova");
            }
            click(child(change, leaveBy.toLatin1().constData()));
        }
        QCOMPARE(visibleScreens(), QStringList{"TfrmPassword"});
        QCOMPARE(txtPassword->text(), QString());
        // QTRY_ because the focus returns only after the password screen is reactivated.
        QTRY_VERIFY(txtPassword->hasFocus());
    }
    // Only the cmdOK rows changed the password to "nuova"; the other routes leave "segreto" valid.
    QTest::keyClicks(txtPassword, leaveBy == "cmdOK" ? "nuova" : "segreto");
    click(child(password, "cmdOK"));
    QCOMPARE(visibleScreens(), QStringList{"TfrmAvvio"});
}

void TestScreenFlow::programEnds_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("launcher exit icon") << 0;
    QTest::newRow("launcher window closed") << 1;
    QTest::newRow("password screen Esci") << 2;
}

void TestScreenFlow::programEnds()
{
    QFETCH(int, way);
    // ScreenSet reports the end through endRequested; each route must emit it exactly once.
    QSignalSpy ended(screens_.get(), &ScreenSet::endRequested);
    if (way == 2) {
        // This route leaves from the password screen itself, so it needs no login.
        click(child(screens_->password(), "cmdEsci"));
    } else {
        logIn();
        if (way == 0)
            click(child(screens_->avvio(), "imgEsci"));
        else
            screens_->avvio()->close();
    }
    QCOMPARE(ended.count(), 1);
    QVERIFY(folder_->platform.messages.shown().isEmpty());
}

// Under the program's own application object, as the program runs.
int main(int argc, char* argv[])
{
    // Built before the test runs, so the process-wide locale, date format and icon that the tests
    // check come from the program's own application object.
    Application app(argc, argv);
    TestScreenFlow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screen_flow.moc"

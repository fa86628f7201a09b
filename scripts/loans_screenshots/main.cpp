// Pictures of the loans for docs/: the editor with its panel of loans and purchase on a lent game,
// and the loans screen over it, on a collection with a few games lent (one overdue) and a purchase.
//   brivanto_loans_screenshots <folder>      (on a real display: the screen's size decides the layout)
#include "editor/LoansScreen.h"
#include "editor/RecordEditor.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"
#include "storage/ProgramFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace brivanto;

namespace {

// The day of the pictures, whatever the machine's date.
class PictureDay final : public platform::Clock
{
public:
    // 13 December 2026 at 10:00: Marco's loan, due on the 10th, is overdue, while Giulia's, due on
    // the 20th, is not yet.
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); }
};

// The opening's notice of overdue loans is a box of its own: the pictures are of the screens.
class QuietBoxes final : public platform::MessageBoxes
{
public:
    // Every box is answered Ok without being shown.
    platform::Answer show(QWidget*, platform::MessageKind, const QString&, platform::MessageButtons) override
    {
        return platform::Answer::Ok;
    }
};

// The texts of one game's six varying fields, in UTF-8.
struct Game
{
    const char* name;
    const char* id;
    const char* genre;
    const char* publisher;
    const char* year;
    const char* value;
};
constexpr Game Games[] = {
    {"Le Strade del Re", "BG-0142", "Strategico, piazzamento tessere", "Edizioni Ponte Vecchio", "2019", "42,50"},
    {"Carovane del Sale", "BG-0177", "Gestione risorse", "Ludica Adriatica", "2021", "58,00"},
    {"Isole di Vetro", "BG-0203", "Cooperativo", "Studio Mezzaluna", "2018", "35,90"},
    {"Torri e Corvi", "BG-0219", "Party game", "Gufo Rosso Giochi", "2022", "24,00"},
    {"Il Faro Perduto", "BG-0230", "Deduzione", "Edizioni Ponte Vecchio", "2020", "31,00"},
};

// A zeroed record with this game's six fields and the same language, condition and storage place
// for every game, marked not for sale.
GameRecord recordOf(const Game& game)
{
    GameRecord record{};
    textToField(QString::fromUtf8(game.name), record.name);
    textToField(QString::fromUtf8(game.id), record.idCode);
    textToField(QString::fromUtf8(game.genre), record.genre);
    textToField(QString::fromUtf8(game.publisher), record.publisher);
    textToField(QString::fromUtf8(game.year), record.year);
    textToField(QString::fromUtf8(game.value), record.marketValue);
    textToField(QStringLiteral("Italiano"), record.language);
    textToField(QStringLiteral("Ottimo"), record.condition);
    textToField(QStringLiteral("Scaffale B"), record.storagePlace);
    writeForSale(record, false);
    return record;
}

// A 640 by 480 JPEG at quality 88: the title, centred, on a coloured rectangle inside a brown
// border.
QByteArray boxPhoto(const QString& title, QColor colour)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x6B, 0x45, 0x2A));
    painter.fillRect(QRect(120, 60, 400, 360), colour);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 30, QFont::Bold));
    painter.drawText(QRect(120, 60, 400, 360), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return bytes;
}

// The due date defaults to a null QDate and the note to empty text.
Loan loan(const char* borrower, QDate from, QDate due = {}, const char* note = "")
{
    Loan made;
    made.borrower = QString::fromUtf8(borrower);
    made.lentOn = from;
    made.dueBy = due;
    made.note = QString::fromUtf8(note);
    return made;
}

void saveScreen(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 grabs the whole screen, so the loans picture shows the loans screen together with
    // the editor under it.
    screen->grabWindow(0).save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The pictures go to the current folder when no folder is given.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    PictureDay day;
    // day and boxes are declared before the objects that use them, so they are destroyed only
    // after those objects.
    platform::ScopedSeam<platform::Clock> clock(day);
    QuietBoxes boxes;
    platform::ScopedSeam<platform::MessageBoxes> quiet(boxes);
    QTemporaryDir folder;
    // The temporary folder becomes the program folder, so the archive and the photos live only as
    // long as it does.
    setProgramFolderForTesting(folder.path() + u'/');
    const QString archivePath = programFolder() + QStringLiteral("Collezione.gdt");
    QFile archiveFile(archivePath);
    archiveFile.open(QIODevice::WriteOnly);
    const QColor colours[] = {{0x1A, 0x7A, 0x89}, {0xC9, 0x85, 0x23}, {0x2E, 0x6B, 0x3A}, {0x8C, 0x2F, 0x39},
                              {0x1F, 0x4E, 0x8C}};
    QDir().mkpath(programFolder() + QStringLiteral("Foto_Gioco"));
    int position = 0;
    // Records are written in order, so game n sits at archive position n, and its photo carries
    // the same number and the colour at index n - 1.
    for (const Game& game : Games) {
        const GameRecord record = recordOf(game);
        archiveFile.write(reinterpret_cast<const char*>(&record), sizeof record);
        QFile photo(programFolder() + QStringLiteral("Foto_Gioco/Collezione_Foto_A_%1.jpg").arg(++position));
        photo.open(QIODevice::WriteOnly);
        photo.write(boxPhoto(QString::fromUtf8(game.name), colours[position - 1]));
    }
    archiveFile.close();

    const GameArchive archive(archivePath);
    // Positions count from 1, as the archive calls below use them.
    const auto record = [](int n) { return recordOf(Games[n - 1]); };
    // Game 2 is lent and returned twice and then lent to Marco, due on the 10th; game 3 is lent
    // until the 20th and game 5 with no due date.
    archive.lend(2, record(2), loan("Lucia", QDate(2026, 9, 2), QDate(2026, 9, 30)));
    archive.takeBack(2, record(2), QDate(2026, 9, 28));
    archive.lend(2, record(2), loan("Paolo", QDate(2026, 10, 15), QDate(2026, 11, 1), "serata al circolo"));
    archive.takeBack(2, record(2), QDate(2026, 11, 3));
    archive.lend(2, record(2), loan("Marco", QDate(2026, 12, 3), QDate(2026, 12, 10), "con l'espansione"));
    archive.lend(3, record(3), loan("Giulia", QDate(2026, 12, 6), QDate(2026, 12, 20)));
    archive.lend(5, record(5), loan("Stefano", QDate(2026, 12, 11)));
    archive.setPurchase(2, record(2), Purchase{4990, QDate(2021, 11, 20), QStringLiteral("Ludoteca Centrale, Bologna")});

    RecordEditor editor;
    editor.setArchive(archivePath, QStringLiteral("Collezione"));
    // No window manager: the maximised window is given the screen's size by hand.
    editor.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    editor.show();
    // Each step waits 300 ms for the windows to draw, and the steps are nested so each picture
    // follows the one before.
    QTimer::singleShot(300, &editor, [&] {
        editor.showRecord(record(2), 2);
        // The button is clicked only when the panel is not already visible.
        if (auto* panel = editor.findChild<QWidget*>(QStringLiteral("panPrestitoAcquisto")); !panel->isVisible())
            editor.findChild<QPushButton*>(QStringLiteral("cmdPrestitoAcquisto"))->click();
        QTimer::singleShot(300, &editor, [&] {
            saveScreen(out + QStringLiteral("/loans_editor.png"));
            auto* loans = new LoansScreen(editor, &editor);
            loans->show();
            // The overdue game's red shows best off the selection.
            loans->findChild<QTableView*>(QStringLiteral("tblPrestiti"))->selectRow(2);
            // loans is captured by value because the local pointer of the enclosing lambda no
            // longer exists when this one runs.
            QTimer::singleShot(300, &editor, [&, loans] {
                saveScreen(out + QStringLiteral("/loans.png"));
                delete loans;
                app.quit();
            });
        });
    });
    return app.exec();
}

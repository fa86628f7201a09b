// Pictures of the lookup on BoardGameGeek for docs/: the search with its results, the preview of a
// game and the editor filled from it, with the site's recorded answers served on 127.0.0.1.
//   brivanto_lookup_screenshots <docs folder>
#include "editor/RecordEditor.h"
#include "lookup/LookupSettings.h"
#include "storage/ProgramFolder.h"
#include "tests/lookup/RecordedServer.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace brivanto;

namespace {

// Reads one recorded reply from the LOOKUP_ANSWERS folder and replaces every "{SERVER}" in it with
// the given address, so the addresses inside the reply lead back to the local server. With the
// default empty address the placeholder is simply removed.
QByteArray answer(const char* name, const QString& server = {})
{
    QFile file(QStringLiteral(LOOKUP_ANSWERS "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll().replace("{SERVER}", server.toUtf8());
}

// Draws the box art served under "/pictures/": a 600×600 picture with a 40-pixel border around an
// inner square and the title centred. It is encoded as JPEG at quality 90 straight into memory, so
// no file is written.
QByteArray boxPicture()
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x2E, 0x6B, 0x3A));
    painter.fillRect(QRect(40, 40, 520, 520), QColor(0xE8, 0xA3, 0x3D));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 48, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Carcassonne"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Polls every 20 ms for the active modal widget. The timer stops and deletes itself only when that
// widget's object name matches and act returns true, so act can return false to keep waiting, as
// the search does until its results arrive. The timer has no parent and keeps polling until then.
void whenModal(const QString& name, std::function<bool(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && act(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QTemporaryDir folder;
    // Cache and configuration looked up through these two variables resolve inside the temporary
    // folder, which is removed together with it when main ends.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path() + QStringLiteral("/cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + QStringLiteral("/config")));
    setProgramFolderForTesting(folder.path() + u'/');
    RecordedServer server;
    server.route("/xmlapi2/search", {{200, answer("search_carcassonne.xml")}});
    server.route("/xmlapi2/thing", {{200, answer("thing_carcassonne.xml", server.address({}))}});
    server.route("/pictures/", {{200, boxPicture(), "image/jpeg"}});
    QFile settings(programFolder() + QStringLiteral("Brivanto.ini"));
    settings.open(QIODevice::WriteOnly);
    // Writes the lookup's address into the Indirizzo key of the BoardGameGeek section, with CRLF
    // line ends, so the requests go to the routes set up above.
    settings.write("[BoardGameGeek]\r\nIndirizzo=" + server.base().toUtf8() + "\r\n");
    settings.close();
    lookup::saveToken(QStringLiteral("token"));

    RecordEditor editor;
    editor.setArchive(programFolder() + QStringLiteral("Collezione.gdt"), QStringLiteral("Collezione"));
    editor.resize(1366, 768);
    editor.show();
    editor.findChild<QLineEdit*>(QStringLiteral("txtTitolo"))->setText(QStringLiteral("Carcassonne"));

    // The search dialog is pictured only once its list has rows. Pressing Return on the list then
    // accepts the current result, after which the preview dialog is awaited below.
    whenModal(QStringLiteral("LookupSearchDialog"), [&](QWidget* search) {
        auto* list = search->findChild<QListView*>(QStringLiteral("lstRisultati"));
        if (list->model()->rowCount() == 0)
            return false;
        search->grab().save(out + QStringLiteral("/lookup_search.png"));
        QTest::keyClick(list, Qt::Key_Return);
        return true;
    });
    whenModal(QStringLiteral("LookupPreviewDialog"), [&](QWidget* preview) {
        preview->grab().save(out + QStringLiteral("/lookup_preview.png"));
        preview->findChild<QPushButton*>(QStringLiteral("cmdApplica"))->click();
        return true;
    });
    // After 100 ms the search button is clicked. The editor is grabbed as soon as the click
    // returns, and the application then quits, so both pollers above must have finished by then
    // for lookup_editor.png to show the applied game.
    QTimer::singleShot(100, &editor, [&] {
        // Moves the focus off the title field before the click.
        editor.findChild<QWidget*>(QStringLiteral("cmdCercaBgg"))->setFocus();
        QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdCercaBgg")), Qt::LeftButton);
        editor.grab().save(out + QStringLiteral("/lookup_editor.png"));
        app.quit();
    });
    return app.exec();
}

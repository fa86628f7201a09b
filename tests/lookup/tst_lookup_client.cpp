/*
 * Exercises the lookup client against a local RecordedServer: which requests carry the token, how
 * 202 answers are asked again with waiting messages, the text of each failure, the cache read with
 * the server stopped, the token and settings files, and how a box picture is read. fetchOnce
 * drives one fetch through the client's arrived, failed and waiting signals. Like the screens, it
 * hands a fresh answer that parses back to remember(). initTestCase moves the XDG cache and config
 * folders and the program folder into temporary ones and installs shortened timings through a
 * seam. init empties the cache so no test is answered from another's fetch.
 */
#include "LookupAnswers.h"
#include "RecordedServer.h"

#include "lookup/BoardGameGeekAnswers.h"
#include "lookup/BoardGameGeekClient.h"
#include "lookup/BoxPicture.h"
#include "lookup/LookupSettings.h"
#include "platform/testing/ScriptedPlatform.h"
#include "storage/ProgramFolder.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace brivanto;
using namespace brivanto::lookup;

namespace {

// What one fetch left behind: the bytes that arrived, whether they came from the cache, the
// failure text if any, and every waiting message in the order it came.
struct Outcome
{
    QByteArray answer;
    bool fromCache = false;
    QString failure;
    QStringList waits;
};

// Runs one fetch to its end, as the screens do, and keeps the answer when it parses.
Outcome fetchOnce(BoardGameGeekClient& client, const QUrl& address,
                  BoardGameGeekClient::Kind kind = BoardGameGeekClient::Kind::Xml)
{
    Outcome outcome;
    bool done = false;
    // Connection context: all three connections end when scope is destroyed at return, so a later
    // fetch on the same client cannot write into this Outcome or done after they are gone.
    QObject scope;
    QObject::connect(&client, &BoardGameGeekClient::arrived, &scope,
                     [&](const QUrl& from, const QByteArray& bytes, bool cached) {
                         outcome.answer = bytes;
                         outcome.fromCache = cached;
                         // Only fresh answers that parse without a problem go back to the cache,
                         // so a malformed one is asked again next time, as
                         // cacheAnswersWithTheServerStopped checks.
                         if (!cached && readGameAnswer(bytes).problem == AnswerProblem::None)
                             client.remember(from, bytes);
                         done = true;
                     });
    QObject::connect(&client, &BoardGameGeekClient::failed, &scope, [&](const QString& message) {
        outcome.failure = message;
        done = true;
    });
    QObject::connect(&client, &BoardGameGeekClient::waiting, &scope,
                     [&](const QString& message) { outcome.waits << message; });
    client.fetch(address, kind);
    // QTRY_VERIFY_WITH_TIMEOUT spins the event loop until done or 20 s pass, and on failure
    // expands to a bare return; the void lambda gives that return a place in a function that
    // returns an Outcome.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 20000); }();
    return outcome;
}

// A solid-colour JPEG of the given size at quality 90, served as the box picture.
QByteArray jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

class TestLookupClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void answersCarryTheTokenToTheApiOnly();
    void acceptedAnswerIsAskedAgainAfterAVisibleWait();
    void failuresAreToldInItalian_data();
    void failuresAreToldInItalian();
    void missingTokenAsksNothing();
    void cacheAnswersWithTheServerStopped();
    void tokenFileIsTheUsersOwn();
    void boxPictureIsReadAsAPhotoFile();

private:
    QTemporaryDir home_;
    QTemporaryDir program_;
    LookupTimings timings_;
    // Held by the test object so the shortened timings stay installed for every test function, not
    // only during initTestCase.
    std::unique_ptr<platform::ScopedSeam<LookupTimings>> seam_;
};

void TestLookupClient::initTestCase()
{
    // Set before any lookup runs, since the cache, the token file and the checks in
    // tokenFileIsTheUsersOwn all depend on these folders.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.path() + "/cache"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + "/config"));
    // The user's own folders, here inside the test's: the cache and the token file go there.
    setProgramFolderForTesting(program_.path() + '/');
    // Kept short so the failure rows finish quickly: a silent server is given up on after 300 ms,
    // and the retry and back-off waits are 20 ms.
    timings_.answerTimeoutMs = 300;
    timings_.acceptedRetryMs = 20;
    timings_.busyBackoffMs = 20;
    // 64 KiB is 65,536 bytes; the "sends too much" row sends 102,400 spaces plus a closing tag,
    // past this cap.
    timings_.maxAnswerBytes = 64 * 1024;
    seam_ = std::make_unique<platform::ScopedSeam<LookupTimings>>(timings_);
}

void TestLookupClient::init()
{
    QDir(home_.path() + "/cache").removeRecursively();
}

// The bearer token must go with the API search and not with the picture fetched from the same
// server.
void TestLookupClient::answersCarryTheTokenToTheApiOnly()
{
    RecordedServer server;
    server.route("/xmlapi2/search", {{200, recordedAnswer("search_carcassonne.xml")}});
    server.route("/pictures/", {{200, jpegBytes(40, 30), "image/jpeg"}});
    BoardGameGeekClient client(server.base(), "secret-token", LookupCache());

    const Outcome search = fetchOnce(client, client.searchAddress("Carcassonne"));
    QCOMPARE(search.failure, QString());
    QCOMPARE(readSearchAnswer(search.answer).hits.size(), 3);
    QVERIFY(server.requests().last().target.contains("query=Carcassonne"));
    QCOMPARE(server.requests().last().authorization, "Bearer secret-token");

    const Outcome picture =
        fetchOnce(client, QUrl(server.address("/pictures/box.jpg")), BoardGameGeekClient::Kind::Picture);
    QCOMPARE(picture.failure, QString());
    QCOMPARE(server.requests().last().authorization, QByteArray());
}

// Two 202 answers, then a 200: three requests, one waiting message for each 202, and the final
// answer parsed.
void TestLookupClient::acceptedAnswerIsAskedAgainAfterAVisibleWait()
{
    RecordedServer server;
    server.route(
        "/xmlapi2/thing",
        {{202, "<message>queued</message>"}, {202, ""}, {200, recordedAnswer("thing_carcassonne.xml")}});
    BoardGameGeekClient client(server.base(), "t", LookupCache());
    const Outcome outcome = fetchOnce(client, client.gameAddress("822"));
    QCOMPARE(outcome.failure, QString());
    QCOMPARE(readGameAnswer(outcome.answer).game.primaryName, "Carcassonne");
    QCOMPARE(server.requestsFor("/thing"), 3);
    QCOMPARE(outcome.waits.size(), 2);
    QVERIFY(outcome.waits.first().startsWith("BoardGameGeek sta preparando la risposta"));
}

// Each row lists the answers of the /thing route, the text the failure must contain (empty for
// success) and how many requests the server must see. The counts pin down the retries: three for
// 429 and 5xx, six for a 202 that never turns, and one for a refused token, a timeout or an
// oversized answer.
void TestLookupClient::failuresAreToldInItalian_data()
{
    QTest::addColumn<QList<RecordedAnswer>>("answers");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    QTest::newRow("token refused") << QList<RecordedAnswer>{{401, "Unauthorized", "text/plain"}}
                                   << "ha rifiutato il token" << 1;
    QTest::newRow("too many requests, backed off")
        << QList<RecordedAnswer>{{429, ""}} << "troppe richieste" << 3;
    QTest::newRow("server error, backed off")
        << QList<RecordedAnswer>{{503, ""}, {502, ""}, {500, ""}} << "non è disponibile (errore 500)" << 3;
    QTest::newRow("busy then fine") << QList<RecordedAnswer>{{503, ""},
                                                             {200, recordedAnswer("thing_carcassonne.xml")}}
                                    << "" << 2;
    QTest::newRow("never answers") << QList<RecordedAnswer>{{200, "", "text/xml", 0, true}}
                                   << "non ha risposto entro" << 1;
    QTest::newRow("announces too much")
        << QList<RecordedAnswer>{{200, "<items/>", "text/xml", 0, false, 50 << 20}} << "supera 1 MB" << 1;
    QTest::newRow("sends too much") << QList<RecordedAnswer>{{200, QByteArray(100 * 1024, ' ') + "<items/>"}}
                                    << "la lettura è stata interrotta" << 1;
    QTest::newRow("never ready") << QList<RecordedAnswer>{{202, ""}} << "non ha ancora preparato" << 6;
}

// A success row checks only that there is no failure. A failure row also needs an empty answer and
// a message that does not quote the token.
void TestLookupClient::failuresAreToldInItalian()
{
    QFETCH(QList<RecordedAnswer>, answers);
    QFETCH(QString, message);
    QFETCH(int, requests);
    RecordedServer server;
    server.route("/xmlapi2/thing", answers);
    BoardGameGeekClient client(server.base(), "my-token", LookupCache());
    const Outcome outcome = fetchOnce(client, client.gameAddress("822"));
    if (message.isEmpty()) {
        QCOMPARE(outcome.failure, QString());
    } else {
        QVERIFY2(outcome.failure.contains(message), qPrintable(outcome.failure));
        QVERIFY(!outcome.failure.contains("my-token"));
        QVERIFY(outcome.answer.isEmpty());
    }
    QCOMPARE(server.requestsFor("/thing"), requests);
}

// Without a token nothing reaches the server and the message carries guidance. The second half
// reuses the stopped server's address to get a refused connection.
void TestLookupClient::missingTokenAsksNothing()
{
    RecordedServer server;
    server.route("/xmlapi2/", {{200, recordedAnswer("search_carcassonne.xml")}});
    BoardGameGeekClient client(server.base(), QString(), LookupCache());
    const Outcome outcome = fetchOnce(client, client.searchAddress("Carcassonne"));
    QVERIFY(outcome.failure.contains("manca il token"));
    QVERIFY(outcome.failure.contains("Using the XML API"));
    QCOMPARE(server.requests().size(), 0);

    // A refused connection (nothing listens any more) is told as such.
    const QString base = server.base();
    server.stop();
    BoardGameGeekClient offline(base, "t", LookupCache());
    QVERIFY(
        fetchOnce(offline, offline.searchAddress("x")).failure.contains("non è stato possibile collegarsi"));
}

// A fixed clock and a stopped server: an answer six days old is served from the cache, one eight
// days old is not, and an answer never cached fails to connect.
void TestLookupClient::cacheAnswersWithTheServerStopped()
{
    platform::testing::FixedClock clock;
    clock.set(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    platform::ScopedSeam<platform::Clock> clockSeam(clock);
    RecordedServer server;
    server.route("/xmlapi2/thing", {{200, recordedAnswer("thing_carcassonne.xml")}});
    server.route("/xmlapi2/search", {{200, recordedAnswer("thing_truncated.xml")}});
    const QString base = server.base();
    {
        BoardGameGeekClient client(base, "t", LookupCache());
        QVERIFY(!fetchOnce(client, client.gameAddress("822")).fromCache);
        // A malformed answer is not kept: the next lookup must ask again.
        QVERIFY(!fetchOnce(client, client.searchAddress("x")).answer.isEmpty());
    }
    server.stop();
    BoardGameGeekClient client(base, "t", LookupCache());
    clock.set(clock.now().addDays(6));
    const Outcome again = fetchOnce(client, client.gameAddress("822"));
    QVERIFY(again.fromCache);
    QCOMPARE(readGameAnswer(again.answer).game.primaryName, "Carcassonne");
    // The truncated search answer was not remembered, so with the server gone this lookup fails.
    QVERIFY(fetchOnce(client, client.searchAddress("x")).failure.contains("collegarsi"));

    clock.set(clock.now().addDays(2)); // more than a week after the answer
    // Now eight days after the fetch: the cached game no longer serves, and the stopped server is
    // asked.
    QVERIFY(fetchOnce(client, client.gameAddress("822")).failure.contains("collegarsi"));
}

void TestLookupClient::tokenFileIsTheUsersOwn()
{
    // Spaces and CR/LF around the token are trimmed before it is stored.
    QVERIFY(saveToken("  \n abc-123 \r\n"));
    QCOMPARE(savedToken(), "abc-123");
    QVERIFY(tokenFile().startsWith(home_.path() + "/config"));
    QVERIFY(!tokenFile().startsWith(programFolder()));
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(tokenFile()).constData(), &info), 0);
    // Only the owner may read and write the file: mode 0600 once the type bits are masked off.
    QCOMPARE(info.st_mode & 0777, 0600u);
    // A second save replaces the first, and a single file left in the folder shows no temporary
    // copy remains.
    QVERIFY(saveToken("def"));
    QCOMPARE(savedToken(), "def");
    QCOMPARE(QDir(QFileInfo(tokenFile()).path()).entryList(QDir::Files).size(), 1); // no temporary left

    // The API's address comes from the program's settings file.
    QCOMPARE(apiBaseAddress(), "https://boardgamegeek.com/xmlapi2");
    QFile settings(programSettingsFile());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // A CRLF INI group; the spaces around = and the trailing slash are dropped from the address
    // read back.
    settings.write("[BoardGameGeek]\r\nIndirizzo = http://127.0.0.1:9/xmlapi2/\r\n");
    settings.close();
    QCOMPARE(apiBaseAddress(), "http://127.0.0.1:9/xmlapi2");
    // Removed so later tests read the default address again.
    settings.remove();
}

// readBoxPicture keeps real JPEG bytes as they are. Text, truncated data and oversized pictures
// give an empty photo.
void TestLookupClient::boxPictureIsReadAsAPhotoFile()
{
    const QByteArray jpeg = jpegBytes(300, 400);
    const BoxPicture box = readBoxPicture(jpeg);
    QCOMPARE(box.problem, QString());
    QCOMPARE(box.photo.image.size(), QSize(300, 400));
    QCOMPARE(box.photo.jpegBytes, jpeg); // kept as sent: never re-encoded at the save

    QVERIFY(readBoxPicture("<html>404</html>").photo.isNull());
    QVERIFY(readBoxPicture(jpeg.left(jpeg.size() / 2)).photo.isNull());

    // A one-bit 8000 × 8000 image compresses to a small PNG, so its refusal comes from its pixel
    // size, not its byte count, and the problem text names that size.
    QImage huge(8000, 8000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(huge.save(&buffer, "PNG"));
    const BoxPicture tooLarge = readBoxPicture(png);
    QVERIFY(tooLarge.photo.isNull());
    QVERIFY2(tooLarge.problem.contains(QString::fromUtf8("8000 × 8000")), qPrintable(tooLarge.problem));
}

QTEST_GUILESS_MAIN(TestLookupClient)
#include "tst_lookup_client.moc"

/*
 * Reads the site's XML answers, to a search or to one game's request, into plain structs in one
 * forward pass of a QXmlStreamReader. openRoot first rejects bytes that do not start like XML or
 * that start like HTML, then moves to the root element. Each reader walks nested start elements,
 * takes the attributes or text it wants and skips every other element whole, so the reader stays
 * balanced. finalProblem then turns any reader error into Malformed, and any problem discards the
 * partial results.
 */
#include "lookup/BoardGameGeekAnswers.h"

#include "lookup/HtmlText.h"

#include <QXmlStreamReader>

namespace brivanto::lookup {
namespace {

// A proxy, a captive portal or a server error page answers with HTML; the XML reader would call
// it malformed, but the user must hear that the answer did not come from the site.
bool looksLikeXml(const QByteArray& bytes)
{
    qsizetype i = 0;
    // Skips a UTF-8 byte order mark before looking for the first tag.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i >= bytes.size() || bytes[i] != '<')
        return false;
    // Fifteen bytes cover "<!doctype html", which is fourteen characters. Lowering the case lets
    // "<HTML" and "<!DOCTYPE HTML" match too.
    const QByteArray start = bytes.mid(i, 15).toLower();
    // Any other opening, such as an XML declaration or another element, passes.
    return !start.startsWith("<!doctype html") && !start.startsWith("<html");
}

QString value(const QXmlStreamReader& xml)
{
    return xml.attributes().value(QLatin1String("value")).toString();
}

int number(const QXmlStreamReader& xml)
{
    bool ok = false;
    const int n = xml.attributes().value(QLatin1String("value")).toInt(&ok);
    // A missing, non-numeric, zero or negative value becomes 0, so 0 stands for unknown.
    return ok && n > 0 ? n : 0;
}

// Moves to the answer's root element; the problem of an answer that has none.
AnswerProblem openRoot(const QByteArray& bytes, QXmlStreamReader& xml)
{
    if (!looksLikeXml(bytes))
        return AnswerProblem::NotXml;
    xml.addData(bytes);
    // A reader error means Malformed. Ending without any element, for example after only a
    // declaration, counts as NotXml.
    if (!xml.readNextStartElement())
        return xml.hasError() ? AnswerProblem::Malformed : AnswerProblem::NotXml;
    return AnswerProblem::None;
}

AnswerProblem finalProblem(const QXmlStreamReader& xml)
{
    return xml.hasError() ? AnswerProblem::Malformed : AnswerProblem::None;
}

void readMarketplace(QXmlStreamReader& xml, QList<Listing>& listings)
{
    // The loop ends at the end tag of marketplacelistings and consumes it, so the caller continues
    // instead of skipping again.
    while (xml.readNextStartElement()) { // <listing>
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("price")) {
                const QXmlStreamAttributes a = xml.attributes();
                listings.append({a.value(QLatin1String("currency")).toString(),
                                 a.value(QLatin1String("value")).toString()});
            }
            // Also needed after a price is read, to move past that element's end.
            xml.skipCurrentElement();
        }
    }
}

void readWeight(QXmlStreamReader& xml, GameFacts& game)
{
    while (xml.readNextStartElement()) { // <ratings>
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("averageweight"))
                game.averageWeight = value(xml);
            xml.skipCurrentElement();
        }
    }
}

void readLink(const QXmlStreamReader& xml, GameFacts& game)
{
    // Links of any other type are ignored. readGame skips the element afterwards.
    const QStringView type = xml.attributes().value(QLatin1String("type"));
    if (type == QLatin1String("boardgamepublisher"))
        game.publishers << value(xml);
    else if (type == QLatin1String("boardgamedesigner"))
        game.designers << value(xml);
    else if (type == QLatin1String("boardgamecategory"))
        game.categories << value(xml);
}

// The children of the game's <item>; nested items (versions) and polls are skipped whole.
void readGame(QXmlStreamReader& xml, GameFacts& game)
{
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("name")) {
            // Alternate names are ignored, so only the primary one is kept.
            if (xml.attributes().value(QLatin1String("type")) == QLatin1String("primary"))
                game.primaryName = value(xml);
        } else if (name == QLatin1String("description")) {
            game.description = decodeSiteText(xml.readElementText());
            // readElementText already leaves the reader at the element's end, so skipping here
            // would consume more than this element.
            continue;
        } else if (name == QLatin1String("image")) {
            game.imageUrl = xml.readElementText().trimmed();
            continue;
        } else if (name == QLatin1String("yearpublished")) {
            const int year = number(xml);
            // A missing year or a year of 0 leaves the year empty.
            game.year = year > 0 ? QString::number(year) : QString();
        } else if (name == QLatin1String("minplayers")) {
            game.minPlayers = number(xml);
        } else if (name == QLatin1String("maxplayers")) {
            game.maxPlayers = number(xml);
        } else if (name == QLatin1String("playingtime")) {
            game.playingTime = number(xml);
        } else if (name == QLatin1String("minplaytime")) {
            game.minPlayTime = number(xml);
        } else if (name == QLatin1String("maxplaytime")) {
            game.maxPlayTime = number(xml);
        } else if (name == QLatin1String("minage")) {
            game.minAge = number(xml);
        } else if (name == QLatin1String("link")) {
            readLink(xml, game);
        } else if (name == QLatin1String("statistics")) {
            readWeight(xml, game);
            continue;
        } else if (name == QLatin1String("marketplacelistings")) {
            readMarketplace(xml, game.listings);
            continue;
        }
        // Every element that was read only for its attributes, and every unknown element, is
        // skipped to its end tag.
        xml.skipCurrentElement();
    }
}

} // namespace

SearchAnswer readSearchAnswer(const QByteArray& bytes)
{
    SearchAnswer answer;
    QXmlStreamReader xml;
    answer.problem = openRoot(bytes, xml);
    // Any root other than items, such as an error element, counts as NotXml.
    if (answer.problem == AnswerProblem::None && xml.name() != QLatin1String("items"))
        answer.problem = AnswerProblem::NotXml;
    if (answer.problem != AnswerProblem::None)
        return answer;
    // toInt gives 0 when the attribute is missing; the value is corrected at the end.
    answer.total = xml.attributes().value(QLatin1String("total")).toInt();
    while (xml.readNextStartElement()) { // <item type id>
        SearchHit hit;
        hit.id = xml.attributes().value(QLatin1String("id")).toString();
        hit.expansion = xml.attributes().value(QLatin1String("type")) == QLatin1String("boardgameexpansion");
        while (xml.readNextStartElement()) {
            // Only the first name of a hit is kept.
            if (xml.name() == QLatin1String("name") && hit.name.isEmpty())
                hit.name = value(xml);
            else if (xml.name() == QLatin1String("yearpublished"))
                hit.year = value(xml);
            xml.skipCurrentElement();
        }
        // Hits past 200 are still read, so that later XML errors are still caught, but they are
        // not kept. Hits without an id are dropped.
        if (answer.hits.size() < MaxSearchHits && !hit.id.isEmpty())
            answer.hits.append(hit);
    }
    answer.problem = finalProblem(xml);
    if (answer.problem != AnswerProblem::None)
        answer.hits.clear();
    // The total is never below the hits kept. For example, a missing total (0) with 3 hits gives
    // 3.
    answer.total = std::max<int>(answer.total, answer.hits.size());
    return answer;
}

GameAnswer readGameAnswer(const QByteArray& bytes)
{
    GameAnswer answer;
    QXmlStreamReader xml;
    answer.problem = openRoot(bytes, xml);
    if (answer.problem != AnswerProblem::None)
        return answer;
    // The site answers an id it does not know with an empty list, or with an error element.
    bool found = false;
    if (xml.name() == QLatin1String("items")) {
        while (xml.readNextStartElement()) {
            // Only the first item is read; any further items are skipped.
            if (!found && xml.name() == QLatin1String("item")) {
                answer.game.id = xml.attributes().value(QLatin1String("id")).toString();
                readGame(xml, answer.game);
                found = true;
            } else {
                xml.skipCurrentElement();
            }
        }
    } else {
        // An error element or other root is skipped whole, so found stays false and the answer
        // becomes NoSuchGame.
        xml.skipCurrentElement();
    }
    answer.problem = finalProblem(xml);
    // An item without a primary name is also reported as no such game.
    if (answer.problem == AnswerProblem::None && (!found || answer.game.primaryName.isEmpty()))
        answer.problem = AnswerProblem::NoSuchGame;
    if (answer.problem != AnswerProblem::None)
        answer.game = {};
    return answer;
}

} // namespace brivanto::lookup

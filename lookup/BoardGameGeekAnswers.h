#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivanto::lookup {

// One game of a search's answer, as the results list shows it.
struct SearchHit
{
    QString id;
    QString name;
    QString year;           // empty where the site knows none
    bool expansion = false; // "boardgameexpansion" rather than "boardgame"
};

// One marketplace listing's asking price, as the site writes it ("31.50", "EUR").
struct Listing
{
    QString currency;
    QString price;
};

// What one game's answer ("thing" with statistics and marketplace listings) says of it.
struct GameFacts
{
    QString id;
    QString primaryName;
    QString year;
    QString description; // the site's text with both levels of entities decoded, paragraphs kept
    QStringList publishers;
    QStringList designers;
    QStringList categories;
    int minPlayers = 0;
    int maxPlayers = 0;
    int playingTime = 0;
    int minPlayTime = 0;
    int maxPlayTime = 0;
    int minAge = 0;
    QString averageWeight; // as written, "1.7814"
    QString imageUrl;
    QList<Listing> listings;
};

// Why an answer could not be read; every kind has its own message for the user.
enum class AnswerProblem
{
    None,
    NotXml,    // a page of HTML or anything else, as a proxy or a captive portal answers
    Malformed, // XML that breaks off or does not parse
    NoSuchGame // a well-formed answer without the game asked for
};

struct SearchAnswer
{
    AnswerProblem problem = AnswerProblem::None;
    QList<SearchHit> hits;
    int total = 0; // as the site counts them, which may exceed the hits kept
};

struct GameAnswer
{
    AnswerProblem problem = AnswerProblem::None;
    GameFacts game;
};

// The most results a search keeps: a list longer than this helps no one choose.
inline constexpr int MaxSearchHits = 200;

// Both read the bytes in one pass with a streaming reader, so an answer of thousands of
// listings costs no tree in memory.
SearchAnswer readSearchAnswer(const QByteArray& xml);
GameAnswer readGameAnswer(const QByteArray& xml);

} // namespace brivanto::lookup

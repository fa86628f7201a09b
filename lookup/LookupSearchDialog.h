#pragma once

#include "lookup/BoardGameGeekAnswers.h"
#include "lookup/BoxPicture.h"
#include "lookup/LookupQuery.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

namespace brivanto::lookup {

class BoardGameGeekClient;

// What one lookup brings back: the game's facts and its box picture (or why there is none).
struct LookupResult
{
    GameFacts game;
    BoxPicture box;
};

// "Cerca su BoardGameGeek": searches by the name typed (or goes straight to a game by its id),
// lists the results by name, year and kind, and on Enter, a double click or "Scegli" reads the
// chosen game and its box picture. Every wait runs in the event loop with "Interrompi" enabled;
// a failure is said in a message box and in the status line, and the dialog stays open.
class LookupSearchDialog : public QDialog
{
    Q_OBJECT
public:
    LookupSearchDialog(const LookupQuery& query, QWidget* parent);
    ~LookupSearchDialog() override;

    // The chosen game, once the dialog was accepted.
    const std::optional<LookupResult>& result() const { return result_; }

private:
    void search();
    void pick();
    void readGame(const QString& id);
    void cancelWait();
    void saveTypedToken();
    void arrived(const QUrl& address, const QByteArray& answer, bool fromCache);
    void failed(const QString& message);
    void showWaiting(const QString& message);
    void showResults(const SearchAnswer& answer);
    void setBusy(bool busy);
    void makeClient();

    enum class Step
    {
        Idle,
        Searching,
        ReadingGame,
        ReadingPicture
    };
    Step step_ = Step::Idle;
    BoardGameGeekClient* client_ = nullptr;
    QLineEdit* txtCerca_;
    QLineEdit* txtToken_;
    QLabel* lblStato_;
    QListView* lstRisultati_;
    QStringListModel* model_;
    QPushButton* cmdCerca_;
    QPushButton* cmdScegli_;
    QPushButton* cmdInterrompi_;
    QPushButton* cmdChiudi_;
    QList<SearchHit> hits_;
    GameFacts game_;
    std::optional<LookupResult> result_;
};

} // namespace brivanto::lookup

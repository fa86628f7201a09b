#pragma once

// A web server on 127.0.0.1 inside the test, serving recorded answers of the site's XML API: each
// request's path and query are matched against the routes in the order they were added, and the
// first route whose text the target contains answers (a route with several answers gives them in
// turn, the last one again and again). Every request is recorded with its Authorization header.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

struct RecordedAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    int delayMs = 0;             // before the status line: a slow server
    bool silent = false;         // never answers at all
    qint64 announcedLength = -1; // a Content-Length other than the body's
};

struct RecordedRequest
{
    QByteArray target;
    QByteArray authorization;
};

class RecordedServer : public QObject
{
public:
    RecordedServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/xmlapi2").arg(server_.serverPort()); }
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    void route(const QByteArray& contains, QList<RecordedAnswer> answers)
    {
        routes_.append({contains, answers, 0});
    }
    void stop() { server_.close(); }
    const QList<RecordedRequest>& requests() const { return requests_; }
    int requestsFor(const QByteArray& contains) const
    {
        int n = 0;
        for (const RecordedRequest& r : requests_)
            n += r.target.contains(contains) ? 1 : 0;
        return n;
    }

private:
    struct Route
    {
        QByteArray contains;
        QList<RecordedAnswer> answers;
        int next;
    };

    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            RecordedRequest request;
            request.target = lines.value(0).split(' ').value(1);
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("authorization:"))
                    request.authorization = line.mid(14).trimmed();
            }
            requests_.append(request);
            answer(socket, pick(request.target));
        });
    }

    RecordedAnswer pick(const QByteArray& target)
    {
        for (Route& route : routes_) {
            if (target.contains(route.contains) && !route.answers.isEmpty()) {
                const RecordedAnswer a =
                    route.answers.value(std::min<int>(route.next, route.answers.size() - 1));
                ++route.next;
                return a;
            }
        }
        return {404, "not found", "text/plain"};
    }

    static void answer(QTcpSocket* socket, const RecordedAnswer& a)
    {
        if (a.silent)
            return;
        const auto send = [socket, a] {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) +
                              " X\r\nContent-Type: " + a.contentType + "\r\nContent-Length: " +
                              QByteArray::number(a.announcedLength >= 0 ? a.announcedLength : a.body.size()) +
                              "\r\nConnection: close\r\n\r\n";
            socket->write(head + a.body);
            socket->disconnectFromHost();
        };
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, send);
        else
            send();
    }

    QTcpServer server_;
    QList<Route> routes_;
    QList<RecordedRequest> requests_;
};

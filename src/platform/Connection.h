#pragma once
// Every connection the program opens to a host, the HTTP GET's and the SMTP
// client's, is made here, the way browsers and mail clients make theirs: the
// host's addresses race each other (RFC 8305, "Happy Eyeballs"). On many networks
// the IPv6 route is broken and silently drops packets while IPv4 works; a name
// with both addresses resolves IPv6 first. Tried one after another with the
// socket's own wait of 30 s on each, such a host held every lookup and every
// e-mail until its caller's deadline ran out. Raced, it costs a quarter of a
// second.
#include <QAbstractSocket>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>

namespace platform {

// How long an attempt has before the next address gets its turn beside it.
inline constexpr int kNextAttemptDelayMs = 250;

// Connects a caller's socket to host:port. The addresses are tried in the
// system's order, the two families taking turns; the next attempt starts when the
// one before has failed or has not connected within kNextAttemptDelayMs, while
// the earlier ones go on. The first that connects is handed to the caller's socket
// and the others are aborted. A literal address, or a name with one address, is
// one attempt: as plain a connection as the socket's own.
//
// The race has no deadline of its own beyond the socket's 30 s on each attempt:
// the caller's deadline ends it by deleting the race (deleteLater() from one of
// its signals). It lives in the thread that made it, beside the socket.
class ConnectionRace : public QObject {
    Q_OBJECT
public:
    // Starts at once. `socket` must be unconnected; it stays the caller's (a socket
    // destroyed meanwhile fails the race). Neither the system's nor the environment's
    // proxy applies to any attempt.
    ConnectionRace(QAbstractSocket* socket, const QString& host, quint16 port, QObject* parent = nullptr);
    // Abandons whatever is still under way (the lookup, the attempts); the
    // caller's socket is left as it is.
    ~ConnectionRace() override;
    // The same, at once, for a caller that lets the race go with deleteLater():
    // no attempt may reach the socket after this.
    void cancel();

    // The addresses in the order they are tried: the first address's family,
    // then the other, in turn, each family in the order given.
    static QList<QHostAddress> attemptOrder(const QList<QHostAddress>& resolved);

signals:
    // The socket is connected (ConnectedState) to the first address that
    // answered, and has emitted its own connected() just before, as if it had
    // connected itself. A TLS socket is set to verify the host as given and to
    // send it as the server name; it starts its handshake when the caller asks.
    void connected();
    // No address could be reached, or the name has none: the error and the
    // socket's own text for it, of the last attempt that failed.
    void failed(QAbstractSocket::SocketError error, const QString& reason);

private:
    void onResolved(const QList<QHostAddress>& addresses);
    void startNext();
    void onAttemptConnected(QAbstractSocket* attempt);
    void onAttemptFailed(QAbstractSocket* attempt);
    // Aborts every attempt still connecting.
    void abandonAttempts();
    void drop(QAbstractSocket* attempt);
    void giveUp(QAbstractSocket::SocketError error, const QString& reason);

    QPointer<QAbstractSocket> m_socket;  // the caller's; it may go before the race does
    QString m_host;  // a name, or an address without brackets
    quint16 m_port;
    int m_lookupId = -1;
    QList<QHostAddress> m_addresses;  // in attemptOrder
    qsizetype m_next = 0;             // the next address to try
    QList<QAbstractSocket*> m_attempts;  // still connecting
    QTimer m_nextTimer;
    bool m_done = false;
};

// Tests decide what a host name resolves to, as the system would answer it, in
// order (nullopt: the system's resolver again). Names are matched ignoring case.
void setHostAddressesOverride(std::optional<QHash<QString, QList<QHostAddress>>> table);

// Tests set how long an attempt has before the next one starts beside it
// (nullopt: kNextAttemptDelayMs again). A head start longer than the test waits
// shows what starts without it: the next attempt after one that failed.
void setNextAttemptDelayOverride(std::optional<int> ms);

} // namespace platform

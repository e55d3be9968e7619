#pragma once
// A host name whose IPv6 address lies behind a dead route, as on many networks:
// the name resolves first to ::1, where a listener with a full queue swallows
// every connection attempt without a word (the system drops them, as a broken
// route does), then to 127.0.0.1, where the test's own server answers on the same
// port. The program sees the name through its resolver's test table, so no query
// leaves the machine.
#include <QString>
#include <QtGlobal>

class DeadIPv6Route {
public:
    // The name the test's server certificates also carry.
    static inline const QString kName = QStringLiteral("dual-stack.test");

    // `port`: the port the test's server listens on at 127.0.0.1.
    explicit DeadIPv6Route(quint16 port);
    ~DeadIPv6Route();
    DeadIPv6Route(const DeadIPv6Route&) = delete;
    DeadIPv6Route& operator=(const DeadIPv6Route&) = delete;

    // Empty when the route is in place: ::1 swallows attempts on the port and the
    // name resolves to ::1, then 127.0.0.1.
    QString error;
    // The machine has no IPv6 loopback at all: nothing to test with.
    bool noIPv6 = false;

    // The route comes back: the queue is emptied, so the next retry of an attempt
    // that is still going on connects.
    void revive();
    // Connection attempts to ::1 on the port that are still going on (sent, not
    // yet answered), as the system's table of connections lists them; -1 when the
    // table cannot be read. An attempt that is not listed cannot connect later.
    int attemptsUnderWay() const;

    // "scheme://dual-stack.test:port" followed by the path.
    QString url(const QString& scheme, const QString& path) const;

private:
    quint16 m_port;
    int m_listener = -1;
    int m_held = -1;  // the one connection that fills the listener's queue
};

// In a test function: skips the test on a machine without an IPv6 loopback, and
// fails it when the route could not be set up otherwise.
#define QVERIFY_ROUTE_IN_PLACE(route)                                  \
    do {                                                               \
        if ((route).noIPv6)                                            \
            QSKIP("no IPv6 loopback here");                            \
        QVERIFY2((route).error.isEmpty(), qPrintable((route).error));  \
    } while (false)

#pragma once
// Plays the part of the window that lends its plain socket, TLS socket and reply
// timer to the SMTP client and forwards their events, the way the main window
// does. The tick may be shortened so time-outs pass quickly.
#include "notify/clsSMTP.h"

#include <QList>
#include <QListWidget>
#include <QSslCertificate>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

class SmtpHost : public QObject {
public:
    explicit SmtpHost(int tickMs = 1000);
    // Ends a dialogue still running (one waiting for the reply to QUIT, say) while
    // the sockets are whole, as the main window does, so their own closing as
    // they are destroyed reaches no client.
    ~SmtpHost() override;

    QTcpSocket tcp;
    QSslSocket ssl;
    QTimer timer;

    // Adds a test authority to what the TLS socket trusts.
    void trust(const QList<QSslCertificate>& authority);

    // A new client with the sockets and timer lent to it and a transcript list of
    // its own.
    std::shared_ptr<clsSMTP> newClient();

    // The rows of a client's transcript list.
    static QStringList transcript(const clsSMTP& client);
    static QStringList rows(const QListWidget* list);

    // Runs the event loop until the client knows its outcome (false: it did not
    // come in time).
    static bool waitForOutcome(const clsSMTP& client, int timeoutMs = 30000);

private:
    QList<std::shared_ptr<QListWidget>> m_lists;
};

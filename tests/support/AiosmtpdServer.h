#pragma once
// Debian's aiosmtpd as a real SMTP server on loopback (127.0.0.1 unless asked for
// ::1), one process per test.
// Each message it receives is kept as its raw bytes and as what Python's e-mail
// parser read from it; each login attempt is logged.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct ReceivedMail {
    QByteArray raw;    // the DATA section as received, dot-stuffing undone
    QJsonObject info;  // mail_from, rcpt_tos, subject, from, to, body, attachments, ...

    // The value of the message's own header of that name (not a part's), as
    // received; null when the message has none.
    QByteArray header(const QByteArray& name) const;
};

struct AiosmtpdOptions {
    enum class Tls { None, Implicit, StartTls };
    Tls tls = Tls::None;
    QString cert, key;
    QString user, password;  // AUTH LOGIN is offered when user is not empty
    bool authNeedsTls = false;
    QString address = QStringLiteral("127.0.0.1");  // where it listens
};

class AiosmtpdServer {
public:
    using Options = AiosmtpdOptions;
    using Tls = AiosmtpdOptions::Tls;

    explicit AiosmtpdServer(const Options& options = Options());
    ~AiosmtpdServer();

    // Empty when the server listens; otherwise what went wrong.
    QString error;
    quint16 port() const { return m_port; }

    QList<ReceivedMail> messages() const;
    // Lines "<login> encrypted|clear ok|refused", one per attempt.
    QStringList authAttempts() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

#pragma once
// The SMTP client: one object per message.
//
// The client owns no socket and no timer. Whoever sends (the main window, the
// e-mail setup window's Test) lends it a plain socket, a TLS socket and a reply
// timer, and forwards the events of those three to the static entry points below
// (SocketConnected, SocketDataAvailable, ...). An event reaches only the client
// that holds that socket or timer at that moment. A client whose sockets or timer
// are still held by another client's dialogue waits its turn and starts when they
// are free, so two messages never share a dialogue and both arrive.
//
// Lifetime: a client in progress or waiting is kept alive by the client itself
// (it must have been made with std::make_shared), so a new send may replace
// modProgramSpecific::myEmail at any time without cutting the earlier message off.
#include "notify/clsSMTPDefaults.h"
#include "platform/EmailAttachment.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class ConnectionRace;
}
class QComboBox;
class QLabel;
class QListWidget;
class QSslSocket;
class QTcpSocket;
class QTimer;

class clsSMTP : public QObject, public std::enable_shared_from_this<clsSMTP> {
    Q_OBJECT
public:
    clsSMTP();
    ~clsSMTP() override;

    // Status code of the last server reply; -1 when the last reply gave none.
    qint32 Status = 0;
    // QUIT was prepared: the server accepted the message.
    bool Sent = false;
    QString EmailTo;
    // A reply of 400 or more, or a fault that ended the dialogue.
    bool Error = false;
    qint32 ErrorCode = 0;
    QString ErrorStatus;
    QString EmailFrom;
    QString Subject;
    QString Body;
    QString Server;
    qint32 Port = 25;
    // 0: MIME multipart, 1: plain text; any other value gives an empty message.
    qint32 Format = 0;
    QString Username;
    QString Password;
    bool Auth = false;
    QString StatusText;
    bool SentAuthLogin = false;
    bool SentAuthPassword = false;
    bool SentEmailTo = false;
    bool SentEmailFrom = false;
    bool SentAuth = false;
    bool SentData = false;
    QString MessageData;
    QString NameFrom;
    QPointer<QTcpSocket> myTCPSocket;
    QPointer<QSslSocket> mySSLSocket;
    QPointer<QListWidget> myListbox;
    // Encrypt the connection: TLS from the first byte on ImplicitTLSPort, STARTTLS
    // on every other port.
    bool SSL = false;
    // The preset mail services; empty unless MakeDefaultServers filled it.
    QList<clsSMTPDefaults> aDefaults;
    QList<platform::EmailAttachment> aAttachments;
    QList<QString> aAttachmentData;
    bool bUsePrefill = false;
    QPointer<QLabel> myLabel;
    QPointer<QTimer> myTimer;
    qint32 iTimer = 0;

    // The port on which servers expect TLS from the first byte (submissions).
    static constexpr qint32 ImplicitTLSPort = 465;
    // HELO or EHLO went out on this connection, or on its encrypted part after
    // STARTTLS: a greeting is answered once on each.
    bool SentHello = false;
    // STARTTLS went out; the server's 220 to it starts the handshake.
    bool SentStartTLS = false;
    // The end of data went out; the next reply tells whether the message was taken.
    bool SentMessage = false;

    // The outcome, once Finished was raised: delivered (the server accepted the
    // message after the end of data), or the reason it was not.
    bool Delivered = false;
    QString FailReason;
    bool HasFinished() const { return m_phase == Phase::Ended || m_outcomeTold; }
    // True while the client waits for another client's dialogue to free the sockets.
    bool IsWaiting() const { return m_phase == Phase::Waiting; }
    // For a status line: the sent caption, or the error caption and the reason.
    QString OutcomeText() const;

    // Stores the message, builds it and starts the dialogue (or queues it behind
    // the dialogue that holds the same sockets). Returns false when the message is
    // refused before any connection (an address that could end a command) or
    // when this object has sent already; Finished tells the outcome in every case.
    bool Send(const QString& subject, const QString& body, const QString& nameFrom,
              const QString& emailFrom, const QString& emailTo, const QString& server,
              qint32 port, bool auth, const QString& username, const QString& password,
              bool ssl, qint32 format);

    // Reads one whole reply (all its lines): sets Status and StatusText, or Error,
    // ErrorCode and ErrorStatus; true when Respond is to answer it.
    bool ParseReponse(const QString& reply);
    // Answers the last reply with the next command of the dialogue.
    void Respond();
    // Status from the reply's code, nothing else.
    bool UpdateStatus(const QString& reply);
    // Adds the text to the transcript (list rows, label).
    void Output(const QString& text);
    // Log the text and write it to the TLS or the plain socket.
    void WriteSSL(const QString& text);
    void WriteTCP(const QString& text);
    void Untitled() {}
    // Ends the dialogue: the abort row and the reason in the transcript, the timer
    // off, both sockets closed.
    void Abort(const QString& reason);

    // The preset mail services: builds the table (replacing what it held), lists
    // its names at the end of a combo box (leaving the box's text and selection
    // as they were), and finds a service by its name (nullptr when none has it;
    // the record stays the table's).
    void MakeDefaultServers();
    void LoadDefaultServers(QComboBox* box) const;
    const clsSMTPDefaults* GetDefaults(const QString& name) const;

    // Message text.
    void BuildData();
    QString replaceBody(const QString& text) const;
    void addAttachment(const QString& path);
    void clearAttachments();
    QString guessMIMEType(const QString& path) const;

    // Entry points for the holder of the sockets and the timer: each event goes to
    // the client holding that socket or timer now, and to no other.
    static void SocketConnected(QAbstractSocket* socket);
    static void SocketEncrypted(QSslSocket* socket);
    static void SocketDataAvailable(QAbstractSocket* socket);
    static void SocketSendComplete(QAbstractSocket* socket);
    static void SocketError(QAbstractSocket* socket);
    static void SocketDisconnected(QAbstractSocket* socket);
    static void TimerAction(QTimer* timer);
    // The client holding the socket or timer now, or nullptr.
    static clsSMTP* Holder(const QObject* socketOrTimer);

signals:
    // The outcome is known (see Delivered and FailReason). Raised once.
    void Finished();

private:
    enum class Phase { Idle, Waiting, Running, Ended };

    // What one answer did besides writing lines.
    enum class Step { Nothing, Wrote, Handshake, Closed, Ended };

    bool implicitTLS() const { return SSL && Port == ImplicitTLSPort; }
    bool startTLSNeeded() const { return SSL && Port != ImplicitTLSPort; }
    QAbstractSocket* socketInUse() const;
    bool usesResourceOf(const clsSMTP* other) const;
    bool resourcesFree() const;
    void begin();
    void onConnected();
    void onEncrypted();
    void onData();
    void onError();
    void onError(QAbstractSocket::SocketError error, const QString& reason);
    // Lets the connection's race go, whatever it is doing.
    void letRaceGo();
    void onDisconnected();
    void onTick();
    void handleReply();
    Step answer();
    bool replyExpected() const;
    // The end of data has gone out: nothing of the message waits to be sent.
    bool messageOut() const;
    // Ends the dialogue when it has gone on past its limit: 50 ticks up to the end
    // of data, then 600 more for the server's verdict on the message.
    void endIfOverTime();
    Step answerBeforeEncryption();
    Step greet();
    Step goodbye();
    void startWaiting();
    void stopWaiting();
    void write(const QString& text, const QString& shown);
    void tellOutcome(bool delivered, const QString& reason);
    void fail(const QString& reason, bool sayQuit);
    enum class Close { Gently, AtOnce };
    void endDialogue(Close close);
    QString addressFault() const;

    Phase m_phase = Phase::Idle;
    bool m_outcomeTold = false;
    bool m_encrypted = false;
    bool m_heard = false;      // the server has sent something
    QElapsedTimer m_running;   // since the dialogue began
    QElapsedTimer m_verdictWait;  // since the end of data went out
    QByteArray m_pending;      // received bytes not yet a whole line
    QStringList m_replyLines;  // lines of the reply being read
    QStringList m_lastReply;   // lines of the last whole reply
    QPointer<platform::ConnectionRace> m_race;  // while the connection is being made

    friend struct SmtpRegistry;
};

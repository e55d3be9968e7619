#include "notify/clsSMTP.h"

#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Network.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

using modLanguages::getCaption;

namespace {

const QString kEol = QStringLiteral("\n");
const QString kBoundary = QStringLiteral("BOUNDARY12345678");
// What the transcript shows in place of the password.
const QString kPasswordMask = QStringLiteral("********");
// Ticks of the reply timer without a word from the server before giving up.
constexpr qint32 kTimeoutTicks = 15;
// However lively the server, the whole dialogue ends after this many ticks'
// worth of time (50 s with the one-second tick): a server that keeps talking
// without getting anywhere would otherwise hold the sockets, and with them every
// later message, for ever.
constexpr qint32 kDialogueTicks = 50;
// The verdict on the message may take a server a while (it may check the message
// first): from the end of data on, the wait for it has a limit of its own, the ten
// minutes mail servers give each other. Cut short, a message the server took
// would be told as lost, and sent again with the next change.
constexpr qint32 kVerdictTicks = 600;
// A server that sends more than this without ending a line or a reply is not
// speaking SMTP.
constexpr qsizetype kMaxPendingBytes = 64 * 1024;
constexpr qsizetype kMaxReplyLines = 1000;
// How long a closing socket may take before it is cut, so the next message can go.
constexpr int kCloseGraceMs = 3000;

// Reasons without a message key of their own.
const char* const kReasonAddress = "Address refused (it holds a line break, \"<\" or \">\"): ";
const char* const kReasonPort = "Port out of range: ";
const char* const kReasonNoStartTLS =
    "The server does not offer STARTTLS (no login, address or message was sent)";
const char* const kReasonBeforeTLS =
    "Reply out of turn before the connection was encrypted (no login, address or message was sent): ";
const char* const kReasonNoGreeting =
    " (no greeting: the server may expect TLS from the first byte, port %1)";
const char* const kReasonUnexpected = "Unexpected reply: ";
const char* const kReasonOverTime = " (the dialogue went on too long)";
const char* const kReasonNoSocket = "No connection to send with";
const char* const kReasonTooLong = "The server's reply is too long";
const char* const kReasonSentAlready = "This message was sent already";

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7E)
            return false;
    return true;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isControl(c))
            out += c;
    return out;
}

// Encoded words (UTF-8, base64), at most 39 bytes each so no header line grows long,
// never cutting a character in two; one word per folded line.
QString encodedWords(const QString& text)
{
    QStringList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + bytes.size() > 39) {
            words << QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(chunk.toBase64()));
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(chunk.toBase64()));
    return words.join(kEol + QLatin1Char(' '));
}

// A header value: no control characters, encoded when not plain ASCII.
QString headerText(const QString& text)
{
    const QString clean = withoutControls(text);
    return isAscii(clean) ? clean : encodedWords(clean);
}

// A display name before an address: quoted, or encoded when not plain ASCII.
QString displayName(const QString& name)
{
    const QString clean = withoutControls(name);
    if (!isAscii(clean))
        return encodedWords(clean);
    QString quoted;
    for (QChar c : clean) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Quoted-printable body: plain ASCII characters stay readable, lines stay short.
QString quotedPrintable(const QString& body)
{
    QStringList out;
    for (const QString& line : body.split(kEol)) {
        const QByteArray bytes = line.toUtf8();
        QByteArray encoded;
        int column = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            const bool last = i == bytes.size() - 1;
            QByteArray token;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                token = QByteArray(1, char(b));
            else
                token = '=' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            if (column + token.size() > 75) {
                encoded += "=\n";
                column = 0;
            }
            encoded += token;
            column += int(token.size());
        }
        out << QString::fromLatin1(encoded);
    }
    return out.join(kEol);
}

QString rfcDate(const QDateTime& when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int a = std::abs(offset);
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + sign
         + QStringLiteral("%1%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

QString messageId(const QString& from, const QDateTime& when)
{
    QString domain;
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        for (QChar c : from.mid(at + 1))
            if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('.') || c == QLatin1Char('-'))
                domain += c;
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    return QStringLiteral("<%1.%2@%3>")
        .arg(when.toMSecsSinceEpoch(), 0, 36)
        .arg(QRandomGenerator::global()->generate64(), 0, 36)
        .arg(domain);
}

// Every line ending as CR LF.
QByteArray wireText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), kEol);
    t.replace(QLatin1Char('\r'), kEol);
    t.replace(kEol, QStringLiteral("\r\n"));
    return t.toUtf8();
}

// A line of the message: one that begins with a period gets a second one, so no
// line can end the data early.
QString dotStuffed(const QString& text)
{
    QStringList lines = text.split(kEol);
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.')))
            line.prepend(QLatin1Char('.'));
    return lines.join(kEol);
}

void sendOn(QAbstractSocket* socket, const QString& text)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(wireText(text));
    socket->flush();
}

bool isLastReplyLine(const QString& line)
{
    return !(line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit()
             && line[3] == QLatin1Char('-'));
}

} // namespace

// Who holds which sockets and timer, who waits for them, and who is kept alive
// until its dialogue is over.
struct SmtpRegistry {
    QList<clsSMTP*> running;
    QList<clsSMTP*> waiting;
    QList<std::shared_ptr<clsSMTP>> kept;
    bool pumpScheduled = false;

    static SmtpRegistry& get()
    {
        static SmtpRegistry* r = new SmtpRegistry;  // outlives every client
        return *r;
    }

    void keep(clsSMTP* c)
    {
        if (auto sp = c->weak_from_this().lock())
            kept.append(sp);
    }

    void release(clsSMTP* c)
    {
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i].get() == c) {
                // Let go only after the current event is handled: the client may
                // be deep inside one of its own handlers.
                QTimer::singleShot(0, [sp = kept.takeAt(i)] {});
                return;
            }
        }
    }

    bool blockedByRunning(const clsSMTP* c) const
    {
        for (const clsSMTP* r : running)
            if (r != c && c->usesResourceOf(r))
                return true;
        return false;
    }

    void schedulePump()
    {
        if (pumpScheduled)
            return;
        pumpScheduled = true;
        QTimer::singleShot(0, [] {
            SmtpRegistry& r = get();
            r.pumpScheduled = false;
            r.pump();
        });
    }

    // Starts every waiting client whose sockets and timer are free, in order.
    void pump()
    {
        const QList<clsSMTP*> queue = waiting;
        QList<clsSMTP*> stillWaiting;
        for (clsSMTP* c : queue) {
            bool behindEarlier = false;
            for (const clsSMTP* w : stillWaiting)
                behindEarlier = behindEarlier || c->usesResourceOf(w);
            if (behindEarlier || blockedByRunning(c)) {
                stillWaiting.append(c);
                continue;
            }
            bool closing = false;
            for (QAbstractSocket* s : {static_cast<QAbstractSocket*>(c->myTCPSocket.data()),
                                       static_cast<QAbstractSocket*>(c->mySSLSocket.data())}) {
                if (s && s->state() != QAbstractSocket::UnconnectedState) {
                    closing = true;
                    QObject::connect(s, &QAbstractSocket::stateChanged, s,
                                     [] { get().schedulePump(); }, Qt::SingleShotConnection);
                }
            }
            if (closing) {
                stillWaiting.append(c);
                continue;
            }
            waiting.removeAll(c);
            c->begin();
        }
    }
};

clsSMTP::clsSMTP() = default;

clsSMTP::~clsSMTP()
{
    SmtpRegistry& r = SmtpRegistry::get();
    r.waiting.removeAll(this);
    if (r.running.removeAll(this) > 0) {
        if (myTimer)
            myTimer->stop();
        if (QAbstractSocket* s = socketInUse())
            s->abort();
        r.schedulePump();
    }
}

// ---------------------------------------------------------------------------
// Sending

bool clsSMTP::Send(const QString& subject, const QString& body, const QString& nameFrom,
                   const QString& emailFrom, const QString& emailTo, const QString& server,
                   qint32 port, bool auth, const QString& username, const QString& password,
                   bool ssl, qint32 format)
{
    if (m_phase != Phase::Idle) {
        Output(QString::fromLatin1(kReasonSentAlready));
        return false;
    }

    QString normalised = body;
    normalised.replace(QStringLiteral("\r\n"), kEol);
    normalised.replace(QLatin1Char('\r'), kEol);
    if (!bUsePrefill) {
        Subject = subject;
        Body = normalised;
        NameFrom = nameFrom;
        EmailFrom = emailFrom;
        EmailTo = emailTo;
        Server = server;
        Port = port;
        Auth = auth;
        Username = username;
        Password = password;
        SSL = ssl;
        Format = format;
    }
    Body = replaceBody(Body);
    BuildData();

    if (myListbox)
        myListbox->clear();
    if (myLabel)
        myLabel->setText(getCaption(QStringLiteral("MSG_COMPOSING")));

    const QString fault = addressFault();
    if (!fault.isEmpty()) {
        Output(fault);
        m_phase = Phase::Ended;
        tellOutcome(false, fault);
        return false;
    }

    SmtpRegistry& r = SmtpRegistry::get();
    r.keep(this);
    bool queued = r.blockedByRunning(this);
    for (const clsSMTP* w : r.waiting)
        queued = queued || usesResourceOf(w);
    m_phase = Phase::Waiting;
    r.waiting.append(this);
    if (queued)
        r.schedulePump();
    else
        r.pump();
    return !Error;
}

QString clsSMTP::addressFault() const
{
    for (const QString* address : {&EmailFrom, &EmailTo}) {
        for (QChar c : *address) {
            if (isControl(c) || c == QLatin1Char('<') || c == QLatin1Char('>'))
                return QString::fromLatin1(kReasonAddress) + withoutControls(*address);
        }
    }
    if (Port < 1 || Port > 65535)
        return QString::fromLatin1(kReasonPort) + QString::number(Port);
    return {};
}

bool clsSMTP::usesResourceOf(const clsSMTP* other) const
{
    const QObject* mine[] = {myTCPSocket.data(), mySSLSocket.data(), myTimer.data()};
    const QObject* theirs[] = {other->myTCPSocket.data(), other->mySSLSocket.data(),
                               other->myTimer.data()};
    for (const QObject* a : mine)
        for (const QObject* b : theirs)
            if (a && a == b)
                return true;
    return false;
}

QAbstractSocket* clsSMTP::socketInUse() const
{
    if (SSL)
        return mySSLSocket.data();
    return myTCPSocket.data();
}

void clsSMTP::begin()
{
    m_phase = Phase::Running;
    m_running.start();
    SmtpRegistry::get().running.append(this);
    startWaiting();
    QAbstractSocket* socket = socketInUse();
    if (!socket) {
        fail(QString::fromLatin1(kReasonNoSocket), false);
        return;
    }
    // Whichever of the server's addresses answers first; the reply timer, started
    // above, bounds the wait as it bounds every other.
    m_race = new platform::ConnectionRace(socket, Server, platform::connectionPort(quint16(Port)), this);
    // The socket's own connected event has reached onConnected() by then.
    connect(m_race, &platform::ConnectionRace::connected, this, [this] {
        letRaceGo();
        // TLS from the first byte: the handshake starts on the connection that
        // won, checked against the server's name.
        if (implicitTLS())
            mySSLSocket->startClientEncryption();
    });
    connect(m_race, &platform::ConnectionRace::failed, this,
            [this](QAbstractSocket::SocketError error, const QString& reason) {
                letRaceGo();
                onError(error, reason);
            });
}

void clsSMTP::letRaceGo()
{
    if (!m_race)
        return;
    m_race->disconnect(this);
    m_race->cancel();
    // It may be in the middle of telling us its outcome.
    m_race->deleteLater();
    m_race = nullptr;
}

// ---------------------------------------------------------------------------
// Events

clsSMTP* clsSMTP::Holder(const QObject* socketOrTimer)
{
    if (!socketOrTimer)
        return nullptr;
    for (clsSMTP* c : SmtpRegistry::get().running) {
        if (c->myTCPSocket.data() == socketOrTimer || c->mySSLSocket.data() == socketOrTimer
            || c->myTimer.data() == socketOrTimer)
            return c;
    }
    return nullptr;
}

namespace {
// The client that holds the socket and talks through it.
clsSMTP* talkerOn(QAbstractSocket* socket)
{
    clsSMTP* c = clsSMTP::Holder(socket);
    if (!c)
        return nullptr;
    const bool viaTLS = c->SSL;
    QAbstractSocket* used = viaTLS ? static_cast<QAbstractSocket*>(c->mySSLSocket.data())
                                   : static_cast<QAbstractSocket*>(c->myTCPSocket.data());
    return used == socket ? c : nullptr;
}
} // namespace

void clsSMTP::SocketConnected(QAbstractSocket* socket)
{
    if (clsSMTP* c = talkerOn(socket))
        c->onConnected();
}

void clsSMTP::SocketEncrypted(QSslSocket* socket)
{
    if (clsSMTP* c = talkerOn(socket))
        c->onEncrypted();
}

void clsSMTP::SocketDataAvailable(QAbstractSocket* socket)
{
    if (clsSMTP* c = talkerOn(socket))
        c->onData();
}

void clsSMTP::SocketSendComplete(QAbstractSocket* socket)
{
    clsSMTP* c = talkerOn(socket);
    if (!c || socket->bytesToWrite() > 0)
        return;
    if (auto* tls = qobject_cast<QSslSocket*>(socket); tls && tls->encryptedBytesToWrite() > 0)
        return;
    // Still waiting for the server: the wait counts from the last byte written.
    if (c->myTimer && c->myTimer->isActive())
        c->startWaiting();
}

void clsSMTP::SocketError(QAbstractSocket* socket)
{
    if (clsSMTP* c = talkerOn(socket))
        c->onError();
}

void clsSMTP::SocketDisconnected(QAbstractSocket* socket)
{
    if (clsSMTP* c = talkerOn(socket))
        c->onDisconnected();
}

void clsSMTP::TimerAction(QTimer* timer)
{
    if (clsSMTP* c = Holder(timer); c && c->myTimer.data() == timer)
        c->onTick();
}

void clsSMTP::onConnected()
{
    // With TLS from the first byte the connection counts once it is encrypted.
    if (!implicitTLS())
        Output(getCaption(QStringLiteral("MSG_CONNECTED")));
}

void clsSMTP::onEncrypted()
{
    m_encrypted = true;
    Output(getCaption(QStringLiteral("MSG_SSL")));
    if (SentStartTLS) {
        // What the server said before encryption counts no more: greet it again.
        greet();
        startWaiting();
    }
}

void clsSMTP::onData()
{
    QAbstractSocket* socket = socketInUse();
    const QByteArray received = socket->readAll();
    m_heard = m_heard || !received.isEmpty();
    m_pending += received;
    // Any data is progress: the silence count starts again. The dialogue's own
    // limit does not; it is checked once what arrived has been read, so a reply
    // that came in time is acted on.
    iTimer = 0;
    while (m_phase == Phase::Running) {
        const qsizetype nl = m_pending.indexOf('\n');
        if (nl < 0)
            break;
        QByteArray raw = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        Output(line);
        m_replyLines << line;
        if (m_replyLines.size() > kMaxReplyLines) {
            fail(QString::fromLatin1(kReasonTooLong), true);
            return;
        }
        if (isLastReplyLine(line)) {
            m_lastReply = m_replyLines;
            m_replyLines.clear();
            stopWaiting();
            handleReply();
        }
    }
    if (m_phase == Phase::Running && m_pending.size() > kMaxPendingBytes)
        fail(QString::fromLatin1(kReasonTooLong), true);
    else if (m_phase == Phase::Running)
        endIfOverTime();
}

void clsSMTP::onError()
{
    QAbstractSocket* socket = socketInUse();
    onError(socket->error(), socket->errorString());
}

void clsSMTP::onError(QAbstractSocket::SocketError error, const QString& reason)
{
    Output(getCaption(QStringLiteral("MSG_ERR01")) + QStringLiteral(": ") + QString::number(int(error)));
    if (m_phase != Phase::Running)
        return;
    if (m_outcomeTold && Delivered) {
        // The message is through; the server just did not wait for our goodbye.
        endDialogue(Close::Gently);
        return;
    }
    Abort(reason);
}

void clsSMTP::onDisconnected()
{
    if (m_phase != Phase::Running)
        return;
    if (m_outcomeTold && Delivered)
        endDialogue(Close::Gently);
    else
        Abort(getCaption(QStringLiteral("MSG_ABORT")));
}

void clsSMTP::onTick()
{
    iTimer += 1;
    Output(QString::number(iTimer) + QStringLiteral("..."));
    // Once the end of data is out, a server may be silent while it checks the
    // message: only the verdict's own limit ends that wait.
    const bool awaitingVerdict = messageOut() && !m_outcomeTold;
    if (iTimer >= kTimeoutTicks && !awaitingVerdict) {
        myTimer->stop();
        QString reason = getCaption(QStringLiteral("MSG_TIMEOUT"));
        // Connected in clear and not a word since: most likely a server that
        // waits for TLS from the first byte, which is spoken on one port only.
        QAbstractSocket* socket = socketInUse();
        if (startTLSNeeded() && !m_heard && socket && socket->state() == QAbstractSocket::ConnectedState)
            reason += QString::fromLatin1(kReasonNoGreeting).arg(ImplicitTLSPort);
        Abort(reason);
    } else {
        // A reply that never ends, a byte at a time, resets the silence count.
        endIfOverTime();
    }
}

bool clsSMTP::messageOut() const
{
    QAbstractSocket* socket = socketInUse();
    if (!SentMessage || !socket || socket->bytesToWrite() > 0)
        return false;
    const auto* tls = qobject_cast<const QSslSocket*>(socket);
    return !tls || tls->encryptedBytesToWrite() == 0;
}

void clsSMTP::endIfOverTime()
{
    const qint64 tick = myTimer && myTimer->interval() > 0 ? myTimer->interval() : 1000;
    const bool over = SentMessage ? m_verdictWait.isValid() && m_verdictWait.elapsed() >= kVerdictTicks * tick
                                  : m_running.isValid() && m_running.elapsed() >= kDialogueTicks * tick;
    if (!over)
        return;
    if (myTimer)
        myTimer->stop();
    Abort(getCaption(QStringLiteral("MSG_TIMEOUT")) + QString::fromLatin1(kReasonOverTime));
}

void clsSMTP::startWaiting()
{
    iTimer = 0;
    if (myTimer) {
        myTimer->setSingleShot(false);
        myTimer->start();
    }
}

void clsSMTP::stopWaiting()
{
    if (myTimer)
        myTimer->stop();
    iTimer = 0;
}

// ---------------------------------------------------------------------------
// The dialogue

bool clsSMTP::UpdateStatus(const QString& reply)
{
    const qsizetype blank = reply.indexOf(QLatin1Char(' '));
    bool ok = false;
    const qint32 code = blank > 0 ? reply.left(blank).toInt(&ok) : 0;
    Status = ok ? code : -1;
    return true;
}

bool clsSMTP::ParseReponse(const QString& reply)
{
    QStringList lines = reply.split(kEol);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QString last = lines.isEmpty() ? QString() : lines.last();
    if (last.endsWith(QLatin1Char('\r')))
        last.chop(1);

    // A reply line is a three-digit code, then a blank and text, or nothing more.
    const bool coded = last.size() >= 3 && last[0].isDigit() && last[1].isDigit()
                    && last[2].isDigit() && (last.size() == 3 || last[3] == QLatin1Char(' '));
    if (!coded) {
        Status = -1;
        return false;
    }
    Status = last.left(3).toInt();
    const QString secondField = last.mid(4).section(QLatin1Char(' '), 0, 0);
    if (Status >= 400) {
        Error = true;
        ErrorCode = Status;
        ErrorStatus = secondField;
        return false;
    }
    StatusText = secondField;
    return true;
}

void clsSMTP::handleReply()
{
    const QString reply = m_lastReply.join(kEol);
    if (!ParseReponse(reply)) {
        const QString said = m_lastReply.join(QLatin1Char(' '));
        fail(Error ? said : QString::fromLatin1(kReasonUnexpected) + said, true);
        return;
    }
    const Step step = answer();
    if (step == Step::Wrote)
        startWaiting();
    else if (step == Step::Nothing)
        fail(QString::fromLatin1(kReasonUnexpected) + m_lastReply.join(QLatin1Char(' ')), true);
}

void clsSMTP::Respond()
{
    if (answer() == Step::Wrote)
        startWaiting();
}

clsSMTP::Step clsSMTP::answer()
{
    // With encryption asked for, the dialogue in clear only leads up to it.
    if (SSL && !m_encrypted)
        return answerBeforeEncryption();
    // A reply the last command cannot have (a second greeting, say) answers
    // nothing: each reply then moves the dialogue one step on, and no server can
    // keep it going round. The server may say goodbye at any step. Past this
    // point the reply is the one the last command expects, so the steps below
    // only choose the next command.
    if (Status != 221 && !replyExpected())
        return Step::Nothing;
    switch (Status) {
    case 220:
        return greet();
    case 221:
        return goodbye();
    case 235:
        SentEmailFrom = true;
        write(QStringLiteral("MAIL FROM:<") + EmailFrom + QLatin1Char('>') + kEol, {});
        return Step::Wrote;
    case 250:
    case 251:  // "will forward": as good as 250 for a recipient
        if (Auth && !SentAuth) {
            SentAuth = true;
            write(QStringLiteral("AUTH LOGIN") + kEol, {});
        } else if (!SentEmailFrom) {
            SentEmailFrom = true;
            write(QStringLiteral("MAIL FROM:<") + EmailFrom + QLatin1Char('>') + kEol, {});
        } else if (!SentEmailTo) {
            SentEmailTo = true;
            write(QStringLiteral("RCPT TO:<") + EmailTo + QLatin1Char('>') + kEol, {});
        } else if (!SentData) {
            SentData = true;
            write(QStringLiteral("DATA") + kEol, {});
        } else {
            // The verdict on the message: it is through.
            Sent = true;
            tellOutcome(true, {});
            write(QStringLiteral("QUIT") + kEol, {});
        }
        return Step::Wrote;
    case 334:
        // Credentials only when asked for, after AUTH LOGIN: the name, then the password.
        if (!SentAuthLogin) {
            SentAuthLogin = true;
            const QString user = QString::fromLatin1(Username.toUtf8().toBase64());
            write(user + kEol, user);
        } else {
            SentAuthPassword = true;
            write(QString::fromLatin1(Password.toUtf8().toBase64()) + kEol, kPasswordMask);
        }
        return Step::Wrote;
    case 354: {
        // Every line shows in the transcript; the bytes go out in one write, as
        // a stream of small writes would wait on the network's acknowledgements.
        QString data;
        auto add = [this, &data](const QString& text) {
            Output(text);
            data += text;
        };
        for (const QString& piece : MessageData.split(kEol))
            add(dotStuffed(piece) + kEol);
        for (const QString& part : aAttachmentData)
            add(dotStuffed(part));
        if (!aAttachmentData.isEmpty())
            add(kEol + QStringLiteral("--") + kBoundary + QStringLiteral("--") + kEol);
        add(kEol + QLatin1Char('.') + kEol);
        sendOn(socketInUse(), data);
        SentMessage = true;
        m_verdictWait.start();
        return Step::Wrote;
    }
    default:
        return Step::Nothing;
    }
}

// What the command last sent may be answered with; before any, the greeting.
bool clsSMTP::replyExpected() const
{
    const bool success = Status == 250 || Status == 251;
    if (Sent)
        return false;  // only the goodbye
    if (SentMessage)
        return success;
    if (SentData)
        return Status == 354;
    if (SentEmailFrom)
        return success;
    if (SentAuthPassword)
        return Status == 235;
    if (SentAuth)
        return Status == 334;
    if (SentHello)
        return success;
    return Status == 220;
}

// Before the connection is encrypted, with encryption asked for: the greeting,
// STARTTLS once the server offers it, the handshake once it agrees, and goodbye.
// Whatever else the server says ends the dialogue there, so a login, an address
// or the message never travel in clear.
clsSMTP::Step clsSMTP::answerBeforeEncryption()
{
    switch (Status) {
    case 220:
        if (!SentStartTLS) {
            if (SentHello)
                break;  // greeted once already
            return greet();
        }
        // Nothing the server sent before the handshake may be read after it.
        m_pending.clear();
        m_replyLines.clear();
        mySSLSocket->startClientEncryption();
        startWaiting();
        return Step::Handshake;
    case 221:
        return goodbye();
    case 250:
    case 251:
        if (startTLSNeeded() && !SentStartTLS) {
            bool offered = false;
            for (const QString& line : m_lastReply)
                offered = offered || platform::textEquals(line.mid(4).trimmed(), QStringLiteral("STARTTLS"));
            if (!offered) {
                fail(QString::fromLatin1(kReasonNoStartTLS), true);
                return Step::Ended;
            }
            SentStartTLS = true;
            write(QStringLiteral("STARTTLS") + kEol, {});
            return Step::Wrote;
        }
        break;
    default:
        break;
    }
    fail(QString::fromLatin1(kReasonBeforeTLS) + m_lastReply.join(QLatin1Char(' ')), true);
    return Step::Ended;
}

clsSMTP::Step clsSMTP::greet()
{
    SentHello = true;
    // STARTTLS is an extension: asking for it needs EHLO.
    if (Auth || startTLSNeeded())
        write(QStringLiteral("EHLO ") + (Auth ? QStringLiteral("SendingAuthMail") : QStringLiteral("SendingMail"))
                  + kEol,
              {});
    else
        write(QStringLiteral("HELO SendingMail") + kEol, {});
    return Step::Wrote;
}

clsSMTP::Step clsSMTP::goodbye()
{
    if (!m_outcomeTold)
        tellOutcome(false, m_lastReply.join(QLatin1Char(' ')));
    endDialogue(Close::Gently);
    return Step::Closed;
}

void clsSMTP::write(const QString& text, const QString& shown)
{
    Output(shown.isNull() ? text : shown);
    sendOn(socketInUse(), text);
}

void clsSMTP::WriteSSL(const QString& text)
{
    Output(text);
    sendOn(mySSLSocket.data(), text);
}

void clsSMTP::WriteTCP(const QString& text)
{
    Output(text);
    sendOn(myTCPSocket.data(), text);
}

void clsSMTP::Output(const QString& text)
{
    if (myListbox) {
        if (!text.contains(kEol)) {
            if (!text.trimmed().isEmpty())
                myListbox->addItem(text);
        } else {
            for (const QString& piece : text.split(kEol))
                if (!piece.trimmed().isEmpty())
                    myListbox->addItem(piece);
        }
    }
    if (myLabel) {
        if (!text.contains(kEol)) {
            if (!text.trimmed().isEmpty())
                myLabel->setText(text);
        } else {
            const QStringList pieces = text.split(kEol);
            if (!pieces.first().trimmed().isEmpty())
                myLabel->setText(pieces.last());
        }
    }
}

// ---------------------------------------------------------------------------
// Ending

void clsSMTP::tellOutcome(bool delivered, const QString& reason)
{
    if (m_outcomeTold)
        return;
    m_outcomeTold = true;
    Delivered = delivered;
    FailReason = reason;
    if (!delivered)
        Error = true;
    emit Finished();
}

void clsSMTP::fail(const QString& reason, bool sayQuit)
{
    if (m_phase != Phase::Running)
        return;
    tellOutcome(false, reason);
    QAbstractSocket* socket = socketInUse();
    // QUIT goes out once.
    if (sayQuit && !Sent && socket && socket->state() == QAbstractSocket::ConnectedState)
        write(QStringLiteral("QUIT") + kEol, {});
    endDialogue(Close::Gently);
}

void clsSMTP::Abort(const QString& reason)
{
    Output(getCaption(QStringLiteral("MSG_ABORTED")));
    if (!reason.isEmpty())
        Output(reason);
    tellOutcome(false, reason.isEmpty() ? getCaption(QStringLiteral("MSG_ABORT")) : reason);
    endDialogue(Close::AtOnce);
}

void clsSMTP::endDialogue(Close close)
{
    if (m_phase == Phase::Ended)
        return;
    const bool wasRunning = m_phase == Phase::Running;
    // Ended before the sockets close: the events their closing raises belong to
    // no dialogue any more.
    m_phase = Phase::Ended;
    SmtpRegistry& r = SmtpRegistry::get();
    r.running.removeAll(this);
    r.waiting.removeAll(this);
    if (wasRunning) {
        stopWaiting();
        letRaceGo();
        const QList<QAbstractSocket*> sockets = {myTCPSocket.data(), mySSLSocket.data()};
        for (QAbstractSocket* s : sockets) {
            if (!s)
                continue;
            if (close == Close::AtOnce)
                s->abort();
            else if (close == Close::Gently && s == socketInUse())
                s->disconnectFromHost();
            // A socket still closing is cut after a while, so it cannot hold up
            // the next message for ever.
            if (s->state() != QAbstractSocket::UnconnectedState) {
                QTimer::singleShot(kCloseGraceMs, s, [s] {
                    if (s->state() != QAbstractSocket::UnconnectedState && !clsSMTP::Holder(s))
                        s->abort();
                });
            }
        }
    }
    r.schedulePump();
    r.release(this);
}

QString clsSMTP::OutcomeText() const
{
    if (Delivered)
        return getCaption(QStringLiteral("MSG_SENT"));
    return getCaption(QStringLiteral("MSG_ERR01")) + QStringLiteral(": ") + FailReason;
}

// ---------------------------------------------------------------------------
// The message

QString clsSMTP::replaceBody(const QString& text) const
{
    using platform::textReplace;
    const QString date = platform::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QPair<const char*, QString> words[] = {
        {"[Date]", date},
        {"[Website]", modLivery::lvWebsiteURL},
        {"[Program]", modLivery::lvProgName},
        {"[Company]", modLivery::lvCompany},
        {"$Date$", date},
        {"$Website$", modLivery::lvWebsiteURL},
        {"$Program$", modLivery::lvProgName},
        {"$Company$", modLivery::lvCompany},
    };
    QString out = text;
    for (const auto& [word, value] : words)
        out = textReplace(out, QString::fromLatin1(word), value);
    return out;
}

void clsSMTP::BuildData()
{
    MessageData.clear();
    auto line = [this](const QString& text) { MessageData += text + kEol; };
    const QDateTime now = platform::currentDateTime();
    const bool asciiBody = isAscii(Body);
    const QString bodyText = asciiBody ? Body : quotedPrintable(Body);
    const QString from = withoutControls(EmailFrom);
    const QString to = withoutControls(EmailTo);

    if (Format == 0) {
        line(QStringLiteral("From: ") + displayName(NameFrom) + QStringLiteral(" <") + from + QLatin1Char('>'));
        line(QStringLiteral("To: ") + displayName(to) + QStringLiteral(" <") + to + QLatin1Char('>'));
        line(QStringLiteral("Subject: ") + headerText(Subject));
        line(QStringLiteral("Date: ") + rfcDate(now));
        line(QStringLiteral("Message-ID: ") + messageId(from, now));
        line(QStringLiteral("MIME-Version: 1.0"));
        line(QStringLiteral("Content-Type: multipart/mixed; boundary=\"") + kBoundary + QLatin1Char('"'));
        line(QStringLiteral("X-Mailer: LVSSMTPMIME1.0"));
        line(QStringLiteral("X-MimeOLE: Produced by LVSSMTPMIME1.0"));
        line(QString());
        line(QStringLiteral("This is a multi-part message in MIME format."));
        line(QStringLiteral("--") + kBoundary);
        if (asciiBody) {
            line(QStringLiteral("Content-Type: text/plain"));
        } else {
            line(QStringLiteral("Content-Type: text/plain; charset=UTF-8"));
            line(QStringLiteral("Content-Transfer-Encoding: quoted-printable"));
        }
        line(QString());
        line(bodyText);

        aAttachmentData.clear();
        for (const platform::EmailAttachment& a : aAttachments) {
            QString part;
            part += QStringLiteral("--") + kBoundary + kEol;
            part += QStringLiteral("Content-Type: ") + withoutControls(a.MIMEType) + kEol;
            part += QStringLiteral("Content-Transfer-Encoding: ") + withoutControls(a.ContentEncoding) + kEol;
            part += QStringLiteral("Content-Disposition: attachment; filename=\"")
                  + withoutControls(a.Name).remove(QLatin1Char('"')) + QLatin1Char('"') + kEol;
            part += kEol;
            part += a.Data + kEol;
            aAttachmentData.append(part);
        }
        if (aAttachments.isEmpty())
            line(QStringLiteral("--") + kBoundary + QStringLiteral("--"));
    } else if (Format == 1) {
        line(QStringLiteral("From: <") + from + QLatin1Char('>'));
        line(QStringLiteral("To: ") + to);
        line(QStringLiteral("Subject: ") + headerText(Subject));
        line(QStringLiteral("Date: ") + rfcDate(now));
        line(QStringLiteral("Message-ID: ") + messageId(from, now));
        line(QStringLiteral("X-Mailer: LVSSMTPUU1.0"));
        if (asciiBody) {
            line(QStringLiteral("Content-Type: text/plain;charset=us-ascii"));
        } else {
            line(QStringLiteral("MIME-Version: 1.0"));
            line(QStringLiteral("Content-Type: text/plain;charset=utf-8"));
            line(QStringLiteral("Content-Transfer-Encoding: quoted-printable"));
        }
        line(QString());
        line(bodyText);
    }
}

void clsSMTP::addAttachment(const QString& path)
{
    // A file that cannot be read would only make an empty, nameless part.
    platform::EmailAttachment a;
    if (a.LoadFromFile(path))
        aAttachments.append(a);
}

void clsSMTP::clearAttachments()
{
    aAttachments.clear();
    aAttachmentData.clear();
}

QString clsSMTP::guessMIMEType(const QString& /*path*/) const
{
    return {};
}

// ---------------------------------------------------------------------------
// Preset mail services

void clsSMTP::MakeDefaultServers()
{
    struct Row {
        const char* name;
        const char* server;
        qint32 port;
        bool ssl;
        const char* domain;
        bool loginIsAddress;  // else the login is the account name alone
        const char* signup;
    };
    // TLS on the submission ports (465 from the first byte, 587 by STARTTLS),
    // none on port 25.
    static const Row rows[] = {
        {"GMail", "smtp.gmail.com", 465, true, "gmail.com", true, "https://accounts.google.com/signup"},
        {"Windows Live / Hotmail", "smtp-mail.outlook.com", 587, true, "hotmail.com", false,
         "https://signup.live.com/"},
        {"Yahoo", "smtp.mail.yahoo.com", 465, true, "yahoo.com", false, "https://login.yahoo.com/account/create"},
        {"MobileMe", "smtp.mail.me.com", 587, true, "me.com", false, "https://www.icloud.com/"},
        {"Mac.com", "smtp.mail.me.com", 587, true, "mac.com", false, "https://www.icloud.com/"},
        {"Lycos", "smtp.mail.lycos.com", 25, false, "lycos.com", true, "https://www.mail.lycos.com/"},
        {"AOL", "smtp.aol.com", 587, true, "aol.com", false, "https://login.aol.com/account/create"},
        {"Mail.com", "smtp.mail.com", 25, false, "mail.com", true, "https://www.mail.com/"},
        {"GMX.com", "mail.gmx.com", 465, true, "gmx.com", true, "https://www.gmx.com/"},
        {"Zoho.com", "smtp.zoho.com", 587, true, "zohomail.com", true, "https://www.zoho.com/mail/"},
        {"Care2", "smtp.care2.com", 25, false, "care2.com", true, "https://www.care2.com/"},
    };
    aDefaults.clear();
    for (const Row& row : rows) {
        clsSMTPDefaults d;
        d.Name = QString::fromLatin1(row.name);
        d.Auth = true;
        d.Email = QStringLiteral("ACCOUNT@") + QString::fromLatin1(row.domain);
        d.Format = 0;
        d.Port = row.port;
        d.Server = QString::fromLatin1(row.server);
        d.SSL = row.ssl;
        d.Username = row.loginIsAddress ? d.Email : QStringLiteral("ACCOUNT");
        d.SignupURL = QString::fromLatin1(row.signup);
        aDefaults.append(d);
    }
}

void clsSMTP::LoadDefaultServers(QComboBox* box) const
{
    if (!box || aDefaults.isEmpty())
        return;
    // Listing names chooses none of them: an empty box would otherwise select its
    // first row, and its owner would take that for the user's choice.
    const QSignalBlocker quiet(box);
    const int index = box->currentIndex();
    const QString text = box->currentText();
    for (const clsSMTPDefaults& d : aDefaults)
        box->addItem(d.Name);
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(text);
}

const clsSMTPDefaults* clsSMTP::GetDefaults(const QString& name) const
{
    for (const clsSMTPDefaults& d : aDefaults)
        if (platform::textEquals(d.Name, name))
            return &d;
    return nullptr;
}

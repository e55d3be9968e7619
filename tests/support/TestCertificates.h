#pragma once
// A certificate authority and server certificates made with openssl for one test
// process. Clients trust the authority only where a test adds it; verification
// itself is never switched off.
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

class TestCertificates {
public:
    TestCertificates();

    // Empty when every file was made; otherwise what went wrong.
    QString error;

    QString caFile() const { return path("ca.pem"); }
    // For localhost, dual-stack.test, 127.0.0.1 and ::1, signed by the authority.
    QString serverCert() const { return path("server.pem"); }
    QString serverKey() const { return path("server.key"); }
    // Signed by the authority, but for another host name only.
    QString otherHostCert() const { return path("other.pem"); }
    QString otherHostKey() const { return path("other.key"); }

    QList<QSslCertificate> authority() const;

    // Signed by the authority, for 127.0.0.1 only (no host name).
    QString addressOnlyCert() const { return path("address.pem"); }
    QString addressOnlyKey() const { return path("address.key"); }

    enum class Server { Localhost, OtherHost, AddressOnly };
    // What a loopback TLS server presents: one of the certificates above and its key.
    QSslConfiguration serverConfiguration(Server which = Server::Localhost) const;
    // Adds the authority to those every client of this process trusts.
    void trustForThisProcess() const;

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    bool openssl(const QStringList& arguments);
    bool makeServer(const QString& stem, const QString& altNames);

    QTemporaryDir m_dir;
};

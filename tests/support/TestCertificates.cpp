/*
 * Builds a small chain with openssl in a temporary folder. First it makes a self-signed authority
 * marked CA:TRUE for certificate signing, then three server certificates, each with a fresh EC key
 * signed by that authority and differing only in subjectAltName. The steps run in order and stop
 * at the first failure, leaving error with the failing command and openssl's output; the files of
 * later steps are then missing. serverConfiguration reads one certificate and key pair from disk
 * on each call, authority reads back the CA file, and trustForThisProcess adds the CA to the
 * process defaults.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>

TestCertificates::TestCertificates()
{
    // -nodes writes the key unencrypted, so openssl asks for no pass phrase.
    const QStringList key = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key
                 + QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"), caFile(),
                               QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=Korvane Test Authority"), QStringLiteral("-addext"),
                               QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                               QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
        return;
    // Each server step signs with the authority's key and file made above. Returning early keeps
    // error as the message of the first failure.
    if (!makeServer(QStringLiteral("server"), QStringLiteral("DNS:localhost,DNS:dual-stack.test,IP:127.0.0.1,IP:::1")))
        return;
    if (!makeServer(QStringLiteral("other"), QStringLiteral("DNS:mail.other-host.test")))
        return;
    // As the last step, its result reaches the caller only through error.
    makeServer(QStringLiteral("address"), QStringLiteral("IP:127.0.0.1"));
}

bool TestCertificates::openssl(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);  // keep openssl's chatter out of the log
    p.start(QStringLiteral("openssl"), arguments);
    // A hang past 60 s, a crash or a non-zero exit all count as failure. Because the channels are
    // merged, readAll then holds both of openssl's output streams.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("openssl %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                     QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// For stem "other" this writes other.ext, then other.key and other.csr with CN=other, then
// other.pem signed by the authority. The extensions go in a file because the signing step reads
// them through -extfile.
bool TestCertificates::makeServer(const QString& stem, const QString& altNames)
{
    const QString dir = m_dir.path() + QLatin1Char('/');
    QFile ext(dir + stem + QStringLiteral(".ext"));
    if (!ext.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write ") + ext.fileName();
        return false;
    }
    ext.write(QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                  .arg(altNames)
                  .toLatin1());
    ext.close();
    // The && runs the signing only if the request was made. -CAcreateserial creates the
    // authority's serial file the first time it is missing.
    return openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir + stem + QStringLiteral(".key"),
                    QStringLiteral("-out"), dir + stem + QStringLiteral(".csr"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + stem})
        && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    dir + stem + QStringLiteral(".csr"), QStringLiteral("-CA"), caFile(),
                    QStringLiteral("-CAkey"), path("ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), dir + stem + QStringLiteral(".pem"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"), ext.fileName()});
}

QList<QSslCertificate> TestCertificates::authority() const
{
    // Returns an empty list when the CA file is missing.
    return QSslCertificate::fromPath(caFile());
}

QSslConfiguration TestCertificates::serverConfiguration(Server which) const
{
    // Localhost is the fallback branch; for example, OtherHost selects other.pem and other.key.
    const QString cert = which == Server::OtherHost     ? otherHostCert()
                         : which == Server::AddressOnly ? addressOnlyCert()
                                                        : serverCert();
    const QString keyFile = which == Server::OtherHost     ? otherHostKey()
                            : which == Server::AddressOnly ? addressOnlyKey()
                                                           : serverKey();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(cert);
    // A missing certificate or an unreadable key is left unset rather than reported. The key is
    // read as EC, matching how the keys were made.
    if (!certs.isEmpty())
        config.setLocalCertificate(certs.first());
    QFile key(keyFile);
    if (key.open(QIODevice::ReadOnly))
        config.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    return config;
}

void TestCertificates::trustForThisProcess() const
{
    // Only configurations taken from the default after this call trust the authority.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(authority());
    QSslConfiguration::setDefaultConfiguration(config);
}

#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made with openssl when the
// test runs, for loopback TLS servers. Clients trust it only when a test says so.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

class TestCertificate {
public:
    TestCertificate();

    bool isValid() const { return !m_certificate.isNull() && !m_key.isNull(); }
    QSslCertificate certificate() const { return m_certificate; }

    // What a loopback TLS server presents.
    QSslConfiguration serverConfiguration() const;
    // Adds the certificate to the authorities every client of this process trusts.
    void trustForThisProcess() const;

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

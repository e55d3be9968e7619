#pragma once
// One well-known mail service as the e-mail setup window offers it: where its
// SMTP server listens, how to log in, and where to sign up.
#include <QString>
#include <QtGlobal>

class clsSMTPDefaults {
public:
    // The login the service expects: its sample address, or the word "ACCOUNT"
    // where the user's account name goes.
    QString Username;
    QString Server;
    qint32 Port = 0;
    bool Auth = false;
    bool SSL = false;
    // Row of the window's format list: 0 MIME, 1 plain text.
    qint32 Format = 0;
    // "ACCOUNT", "@" and the service's mail domain.
    QString Email;
    // Shown in the preset list; the key of the lookup.
    QString Name;
    QString SignupURL;
};

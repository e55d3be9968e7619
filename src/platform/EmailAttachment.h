#pragma once
// One file attached to an e-mail: its name, how it is typed and encoded, and its
// content already encoded, ready to go into a message part.
#include <QString>

namespace platform {

class EmailAttachment {
public:
    QString Name;
    QString MIMEType;
    QString ContentEncoding;
    QString Data;

    // Loads an existing file: its name, the content in base64 broken into lines of
    // 76 characters. A file that does not exist or cannot be read leaves the
    // record empty and gives false.
    bool LoadFromFile(const QString& path);
};

} // namespace platform

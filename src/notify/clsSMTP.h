#pragma once
// The SMTP client: one object per message.
#include <QObject>

class clsSMTP : public QObject {
    Q_OBJECT
public:
    clsSMTP() = default;
};

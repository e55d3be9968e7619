#pragma once
// One entry of the icon table: a key (window key "_" control name) and its picture.
#include <QPixmap>
#include <QString>

class clsIcons {
public:
    QString Name;
    QPixmap Image;
};

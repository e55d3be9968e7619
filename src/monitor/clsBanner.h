#pragma once
// One banner of the banner list: its picture, the page it opens, its declared size
// and the edges of the window it sits at.
#include <QString>
#include <QtGlobal>

class clsBanner {
public:
    QString ImageURL;
    QString LinkURL;
    qint32 Height = 0;
    qint32 Width = 0;
    // "top" or "bottom"; anything else puts the banner at the window's top edge.
    QString vAlign;
    // "left" or "right"; anything else puts the banner at the window's left edge.
    QString hAlign;
};

#pragma once
// The font the windows' places are designed for, Noto Sans at 9 points, as the
// program's font while one of these lives, whatever the machine's own default is.
// A test of where controls stand as designed uses it: a font whose letters need
// more room grows a drop-down box or the status line to fit them, which the
// text-fit tests read at every size.
#include <QApplication>
#include <QFont>
#include <QFontInfo>

class DesignFont {
public:
    DesignFont() : m_was(QApplication::font())
    {
        QFont font(QStringLiteral("Noto Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
    }
    ~DesignFont() { QApplication::setFont(m_was); }
    DesignFont(const DesignFont&) = delete;
    DesignFont& operator=(const DesignFont&) = delete;

    // False when the machine lacks the family (another would quietly stand in).
    bool installed() const { return QFontInfo(QApplication::font()).family() == QStringLiteral("Noto Sans"); }

private:
    QFont m_was;
};

// What dresses the main window and what its buttons and menus do: the icon table,
// the brand's build-up, the toolbar and the menu commands.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "monitor/modIcons.h"
#include "platform/Controls.h"

#include <QMenu>
#include <QtTest>

namespace {

QPixmap solid(const QColor& colour)
{
    QPixmap p(32, 32);
    p.fill(colour);
    return p;
}

// The colour in the middle of an icon (invalid for no icon).
QColor colourOf(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    return icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16);
}

clsIcons entry(const QString& name, const QColor& colour)
{
    clsIcons e;
    e.Name = name;
    e.Image = solid(colour);
    return e;
}

} // namespace

class tst_mainform : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }

    void cleanup()
    {
        discardMainWindow();
        env.reset();
    }

    // ---- icon table ----------------------------------------------------------

    void iconLookupFoldsCaseAndLastEntryWins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");  // invalid: no picture
        QTest::newRow("as stored") << "FRMMAIN_TIWEB" << QColor(Qt::green);
        QTest::newRow("lower case") << "frmmain_tiweb" << QColor(Qt::green);
        QTest::newRow("mixed case") << "FrmMain_tiWeb" << QColor(Qt::green);
        QTest::newRow("trailing blank") << "FRMMAIN_TIWEB " << QColor();
        QTest::newRow("control name alone") << "tiWeb" << QColor();
        QTest::newRow("two of a name") << "FRMMAIN_DUP" << QColor(Qt::blue);
        QTest::newRow("empty name") << "" << QColor();
    }

    void iconLookupFoldsCaseAndLastEntryWins()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        modIcons::aIconArray = {entry("FRMMAIN_TIREFRESH", Qt::red), entry("FRMMAIN_TIWEB", Qt::green),
                                entry("frmmain_dup", Qt::yellow), entry("FRMMAIN_Dup", Qt::blue)};
        const QPixmap found = modIcons::getIcon(name);
        QCOMPARE(found.isNull() ? QColor() : found.toImage().pixelColor(16, 16), colour);
    }

    void windowIconsComeFromTheTable()
    {
        frmMain* w = openMainWindow();
        const QColor proxyBefore = colourOf(w->mnuProxy()->icon());
        const QColor quitBefore = colourOf(w->FileQuit()->icon());

        // An empty table changes nothing.
        const QColor refreshBefore = colourOf(w->tbMain->tiRefresh->icon());
        modIcons::aIconArray.clear();
        modIcons::changeFormIcons(w, "FRMMAIN");
        QCOMPARE(colourOf(w->tbMain->tiRefresh->icon()), refreshBefore);

        modIcons::aIconArray = {entry("FRMMAIN_TIREFRESH", Qt::red), entry("FRMMAIN_mnuProxy", Qt::green),
                                entry("FRMMAIN_EDITMENU", Qt::blue), entry("OTHER_TIEMAIL", Qt::cyan)};
        modIcons::changeFormIcons(w, "FRMMAIN");
        QCOMPARE(colourOf(w->tbMain->tiRefresh->icon()), QColor(Qt::red));
        QCOMPARE(colourOf(w->mnuProxy()->icon()), QColor(Qt::green));
        QCOMPARE(colourOf(w->EditMenu()->icon()), QColor(Qt::blue));
        QVERIFY(colourOf(w->tbMain->tiEmail->icon()) != QColor(Qt::cyan));
        QCOMPARE(colourOf(w->FileQuit()->icon()), quitBefore);
        QVERIFY(proxyBefore != QColor(Qt::green));

        // Bevel buttons of any window take theirs the same way.
        QWidget other;
        auto* bevel = platform::addControl(&other, new platform::BevelButton(&other), "cmdGo");
        modIcons::aIconArray.append(entry("FRMOTHER_CMDGO", Qt::magenta));
        modIcons::changeFormIcons(&other, "FRMOTHER");
        QCOMPARE(colourOf(bevel->icon()), QColor(Qt::magenta));
    }
};

QTEST_MAIN(tst_mainform)
#include "tst_mainform.moc"

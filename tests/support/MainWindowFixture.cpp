/*
 * Opens, throws away and drives the program's main window for tests. openMainWindow hands out what
 * frmMain::get returns; discardMainWindow deletes frmMain::existing and resets the overrides and
 * flags tests change, so the two are called as a pair around each test.
 */
#include "MainWindowFixture.h"

#include "core/App.h"
#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "monitor/MyStatusItem.h"
#include "monitor/frmMain.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/StatusItem.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QtTest>

frmMain* openMainWindow(const QStringList& interfaces, bool show)
{
    // The status-bar item the start-up makes; the main window hangs its menu there.
    if (!App::get().mStatusItem)
        App::get().mStatusItem = new MyStatusItem();
    platform::setInterfaceAddressesOverride(interfaces);
    frmMain* w = frmMain::get();
    if (show) {
        platform::showWindow(w);
        QTest::qWait(20);
    }
    return w;
}

void discardMainWindow()
{
    delete frmMain::existing();
    // Runs the queued deferred deletions now, so objects handed to deleteLater are gone before the
    // next test begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setClockOverride(std::nullopt);
    platform::setSystemTrayAvailableOverride(false);
    App::get().bMin = false;
    modLanguages::lvCaptionLocal.clear();
}

void clickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void dragDivider(QHeaderView* header, int column, int by)
{
    // The divider sits on the section's last pixel: a section at 0 that is 100 wide gives x = 99.
    // The two moves give the header motion between press and release.
    const int divider = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(header->viewport(), QPoint(divider - by / 2, y));
    QTest::mouseMove(header->viewport(), QPoint(divider - by, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider - by, y));
}

/*
 * Helpers shared by the notification windows: "$caption$" placeholders in the current language,
 * the Insert list's rows, the template that follows a picked row, and switching the notification
 * on in the main window. switchOnInMainWindow ends by calling startRefreshWhenOff, which acts only
 * when a main window already exists.
 */
#include "settings_windows/NotificationSetup.h"

#include "localization/modLanguages.h"
#include "monitor/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace NotificationSetup {

QString placeholder(const QString& captionKey)
{
    return QStringLiteral("$") + modLanguages::getCaption(captionKey) + QStringLiteral("$");
}

void fillInsertList(QComboBox* list)
{
    // Signals stay blocked while the list is cleared, refilled and set showing, so none of these
    // steps reaches a connected handler.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(modLanguages::getCaption(QStringLiteral("MSG_EMVAR01")));
    list->addItem(modLanguages::getCaption(QStringLiteral("MSG_EMVAR02")));
    list->addItem(modLanguages::getCaption(QStringLiteral("MSG_EMVAR07")));
    list->setCurrentText(modLanguages::getCaption(QStringLiteral("MSG_EMVAR01")));
}

QString insertRow(int row, const QString& text, const QString& defaultTemplate)
{
    switch (row) {
    case 0:
        return text + placeholder(QStringLiteral("MSG_EMVAR01"));
    case 1:
        return text + placeholder(QStringLiteral("MSG_EMVAR02"));
    case 2:
        // Default replaces the whole text instead of appending to it.
        return defaultTemplate;
    default:
        return text;
    }
}

void switchOnInMainWindow(QCheckBox* externalBox, QCheckBox* internalBox)
{
    if (!externalBox->isChecked() && !internalBox->isChecked()) {
        // Both boxes are ticked only when both are clear, so a single existing tick stays the
        // user's choice.
        externalBox->setChecked(true);
        internalBox->setChecked(true);
    }
    startRefreshWhenOff();
}

void startRefreshWhenOff()
{
    frmMain* main = frmMain::existing();
    // The comparison is exact, so only an interval shown as "0" counts as off.
    if (!main || main->cmbInterval->currentText() != QLatin1String("0"))
        return;
    {
        // The list's own change handling would apply (and store) the new text a
        // first time; it is applied once, here.
        const QSignalBlocker quiet(main->cmbInterval);
        main->cmbInterval->setCurrentText(QStringLiteral("60"));
    }
    main->doChange();
}

} // namespace NotificationSetup

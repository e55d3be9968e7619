// Stand-in main window: the members other parts call, until the real window is in.
#include "monitor/frmMain.h"

#include "core/modProgramSpecific.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Controls.h"
#include "platform/DebugLog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

QPointer<frmMain> frmMain::s_instance;

frmMain* frmMain::get()
{
    if (!s_instance) {
        s_instance = new frmMain();
        s_instance->Event_Open();
    }
    return s_instance;
}

frmMain* frmMain::existing()
{
    return s_instance;
}

frmMain::frmMain()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    txtIntIP = platform::addControl(this, new QLineEdit(central), QStringLiteral("txtIntIP"));
    txtExtIP = platform::addControl(this, new QLineEdit(central), QStringLiteral("txtExtIP"));
    lstIPs = platform::addControl(this, new QTreeWidget(central), QStringLiteral("lstIPs"));
    txtStatus = platform::addControl(this, new QLabel(central), QStringLiteral("txtStatus"));
    lstIPs->setColumnCount(3);
    for (QWidget* w : {static_cast<QWidget*>(txtIntIP), static_cast<QWidget*>(txtExtIP),
                       static_cast<QWidget*>(lstIPs), static_cast<QWidget*>(txtStatus)})
        layout->addWidget(w);
    setCentralWidget(central);
    resize(500, 400);
}

void frmMain::Event_Open()
{
    modLanguages::translateForm(this, QStringLiteral("FRMMAIN"));
    modUsefulFunctions::SizeFormLoad(this, QStringLiteral("FRMMAIN2"));
}

void frmMain::getExternalIP()
{
    platform::DebugLog(QStringLiteral("main window: external lookup"));
    txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_CONN01")));
    txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_CONN03")));
}

void frmMain::getInternalIP()
{
    platform::DebugLog(QStringLiteral("main window: internal lookup"));
    txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_CONN01")));
    txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_CONN03")));
}

void frmMain::initListcolumns()
{
    lstIPs->setHeaderLabels({modLanguages::getCaption(QStringLiteral("MSG_INIT01")),
                             modLanguages::getCaption(QStringLiteral("MSG_INIT02")),
                             modLanguages::getCaption(QStringLiteral("MSG_INIT03"))});
}

void frmMain::closeEvent(QCloseEvent* event)
{
    modUsefulFunctions::SizeFormSave(this, QStringLiteral("FRMMAIN2"), isMaximized(), isMinimized());
    event->accept();
    modProgramSpecific::eventFormUnload();
}

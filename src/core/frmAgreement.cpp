/*
 * Shows the user agreement before the program goes any further. The constructor builds and places
 * the controls, Event_Open fills in the translated text, and resizeEvent lays them out again.
 * Ticking the box enables Next. Next records the acceptance and hands control back to
 * frmStartup::doOpen. Closing the window any other way quits the program.
 */
#include "core/frmAgreement.h"

#include "core/frmStartup.h"
#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Controls.h"
#include "platform/Quit.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QPalette>

// Guarded pointer: WA_DeleteOnClose deletes the window on close and this pointer then reads null,
// so get() builds a fresh window.
QPointer<frmAgreement> frmAgreement::s_instance;

namespace {
// Design size; the places below are measured in it.
constexpr int kWidth = 541;
constexpr int kHeight = 417;
constexpr int kMargin = 20;
// The text area starts here and is 225 high at design size, so kBelowText is 417 - (99 + 225) =
// 93.
constexpr int kTextTop = 99;
// From the text area's foot to the window's foot at design size.
constexpr int kBelowText = kHeight - (kTextTop + 225);
} // namespace

frmAgreement* frmAgreement::get()
{
    if (!s_instance) {
        s_instance = new frmAgreement();
        s_instance->Event_Open();
        s_instance->show();
    }
    return s_instance;
}

frmAgreement::frmAgreement()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);
    platform::centreOnMainScreen(this);

    cmdNext = platform::addControl(this, new QPushButton(QStringLiteral("Next"), this), QStringLiteral("cmdNext"));
    cmdCancel = platform::addControl(this, new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    imgBanner = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("imgBanner"));
    // Parented to the banner, not the window, so its geometry below is measured from the banner's
    // corner.
    txtAgree = platform::addControl(this, new QLabel(imgBanner), QStringLiteral("txtAgree"));
    txtEULA = platform::addControl(this, new QPlainTextEdit(this), QStringLiteral("txtEULA"));
    chkUser = platform::addControl(this, new QCheckBox(QStringLiteral("I agree to the User Agreement"), this),
                                   QStringLiteral("chkUser"));

    imgBanner->setPixmap(platform::resourcePicture(QStringLiteral("programbanner.jpg")));
    imgBanner->setGeometry(kMargin, 14, 501, 73);

    // The heading lies on the banner (window place 31, 20).
    QFont heading = txtAgree->font();
    heading.setPointSize(20);
    heading.setBold(false);
    txtAgree->setFont(heading);
    txtAgree->setText(QStringLiteral("User Agreement"));
    // Window place (31, 20) less the banner's own place (20, 14) gives (11, 6) inside the banner.
    txtAgree->setGeometry(31 - kMargin, 20 - 14, 461, 61);
    txtAgree->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtAgree->setWordWrap(false);
    txtAgree->setAttribute(Qt::WA_TranslucentBackground);
    txtAgree->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette black = txtAgree->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    txtAgree->setPalette(black);

    txtEULA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEULA->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtEULA->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtEULA->setTabChangesFocus(true);
    QPalette paper = txtEULA->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    txtEULA->setPalette(paper);

    chkUser->setChecked(false);
    for (QPushButton* b : {cmdCancel, cmdNext}) {
        // Return and Escape press neither button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    cmdNext->setEnabled(false);

    setTabOrder(txtEULA, chkUser);
    setTabOrder(chkUser, cmdCancel);
    setTabOrder(cmdCancel, cmdNext);
    txtEULA->setFocus();

    connect(cmdNext, &QPushButton::clicked, this, &frmAgreement::cmdNext_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAgreement::cmdCancel_Action);
    connect(chkUser, &QCheckBox::toggled, this, &frmAgreement::chkUser_Action);

    // Lays the controls out at once for the design size; a null event skips the base-class
    // handler.
    resizeEvent(nullptr);
}

void frmAgreement::Event_Open()
{
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMAGREEMENT"));
    txtEULA->setPlainText(platform::resourceText(QStringLiteral("installagreement.txt")));
    txtEULA->moveCursor(QTextCursor::Start);
    // After the translation: the title is always the program's name.
    setWindowTitle(modLivery::lvProgName);
}

void frmAgreement::chkUser_Action()
{
    cmdNext->setEnabled(chkUser->isChecked());
}

void frmAgreement::cmdNext_Action()
{
    // The method is public, so a call from elsewhere does nothing until the box is ticked.
    if (!cmdNext->isEnabled())
        return;
    modPalisade::savePrefsData(QStringLiteral("UserAgreement2"), QStringLiteral("True"));
    modLanguages::bChoseLang = true;
    // Remembered for this run too, so an acceptance that the settings store could
    // not keep still leads on to the splash and the main window.
    frmStartup* startup = frmStartup::get();
    startup->bAcceptedThisRun = true;
    // Since bAcceptedThisRun is now set, doOpen goes past the agreement check to continueLoad.
    startup->doOpen();
    // Must be set before close(): otherwise closeEvent would take this as a refusal and quit the
    // program.
    m_accepted = true;
    close();
}

void frmAgreement::cmdCancel_Action()
{
    platform::Quit(0);
}

void frmAgreement::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_accepted)
        cmdCancel_Action();
}

void frmAgreement::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At design height 417: 417 - 99 - 93 = 225. qMax stops a window shorter than 192 from giving
    // a negative height.
    const int textHeight = qMax(0, h - kTextTop - kBelowText);
    txtEULA->setGeometry(kMargin, kTextTop, qMax(0, w - 2 * kMargin), textHeight);
    // Keeps the design gap of 12 below the text, so the box is at 336 in a 417-high window.
    const int checkTop = kTextTop + textHeight + (336 - 324);
    chkUser->setGeometry(kMargin, checkTop, qMax(0, w - 2 * kMargin), 20);
    // The buttons sit 44 below the text, at 368 at design size.
    const int buttonTop = kTextTop + textHeight + (368 - 324);
    cmdCancel->setGeometry(kMargin, buttonTop, 101, 29);
    // Next is right-aligned, at 541 - 20 - 101 = 420 at design width. qMax keeps it from moving
    // left of the margin in a narrow window.
    cmdNext->setGeometry(qMax(kMargin, w - kMargin - 101), buttonTop, 101, 29);
}

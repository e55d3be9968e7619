/*
 * Builds the about window: the program's name drawn over the banner, then three rows (Version,
 * Owner, Website), each an information icon, a caption and a value. The constructor creates the
 * controls with "Untitled" as their text and lays them out. Event_Open fills the values from the
 * branding and the build version, translates the captions, then places the rows again because
 * translated captions can be wider. The website value acts as a link: eventFilter catches presses
 * on it and hands them to txtWebsite_MouseDown. Event_Close saves the window's size under the key
 * that Event_Open set.
 */
#include "help/frmAbout.h"

#include "BuildConfig.h"
#include "core/modLivery.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Browser.h"
#include "platform/Controls.h"
#include "platform/Resources.h"

#include <QMouseEvent>
#include <QPalette>

// Held through a QPointer, which becomes null once the window is destroyed, so get can tell that
// it must build a new one.
QPointer<frmAbout> frmAbout::s_instance;

namespace {
constexpr int kWidth = 501;
constexpr int kHeight = 232;
// The rows' tops are 92, 124 and 156.
constexpr int kRowTop = 92;
constexpr int kRowStep = 32;
constexpr int kCaptionLeft = 44;
// The designed caption column runs from 44 to the gap before 110, so it is 110 - 4 - 44 = 62
// pixels wide.
constexpr int kValueLeft = 110;
// Between a caption and its value.
constexpr int kGap = 4;

// Gives a label one unwrapped, left-aligned, vertically centred line of plain black text that
// cannot be selected; markup in a brand name is shown as written, not rendered. It returns the
// label so it can be chained.
QLabel* plainLabel(QLabel* label)
{
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setTextFormat(Qt::PlainText);
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}
} // namespace

frmAbout* frmAbout::get()
{
    return openOnce(s_instance, [] { return new frmAbout(); });
}

frmAbout::frmAbout()
    : FramedWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About"));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight);
    platform::centreOnMainScreen(this);

    const QString untitled = QStringLiteral("Untitled");
    imgBanner = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("imgBanner"));
    // A child of the banner, so the name is drawn over the picture, and its geometry is measured
    // inside the banner.
    txtProgramName = platform::addControl(this, new QLabel(untitled, imgBanner), QStringLiteral("txtProgramName"));
    lblVersion = platform::addControl(this, new QLabel(QStringLiteral("Version:"), this), QStringLiteral("lblVersion"));
    lblWebsite = platform::addControl(this, new QLabel(QStringLiteral("Website:"), this), QStringLiteral("lblWebsite"));
    lblOwner = platform::addControl(this, new QLabel(QStringLiteral("Owner:"), this), QStringLiteral("lblOwner"));
    txtVersion = platform::addControl(this, new QLabel(untitled, this), QStringLiteral("txtVersion"));
    txtOwner = platform::addControl(this, new QLabel(untitled, this), QStringLiteral("txtOwner"));
    txtWebsite = platform::addControl(this, new QLabel(untitled, this), QStringLiteral("txtWebsite"));
    Canvas1 = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("Canvas1"));
    Canvas2 = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("Canvas2"));
    Canvas3 = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("Canvas3"));

    imgBanner->setPixmap(platform::resourcePicture(QStringLiteral("programbanner.jpg")));
    imgBanner->setGeometry(0, 0, kWidth, 73);
    plainLabel(txtProgramName);
    QFont big = txtProgramName->font();
    big.setPointSize(20);
    txtProgramName->setFont(big);
    // The banner shows through the name's background.
    txtProgramName->setAttribute(Qt::WA_TranslucentBackground);
    txtProgramName->setGeometry(12, 0, kWidth - 24, 73);

    // Rows from the top: Version, Owner, Website; icon, caption, value.
    const struct {
        platform::ImageWell* icon;
        QLabel* caption;
        QLabel* value;
    } rows[] = {{Canvas1, lblVersion, txtVersion}, {Canvas2, lblOwner, txtOwner}, {Canvas3, lblWebsite, txtWebsite}};
    const QPixmap info = platform::resourcePicture(QStringLiteral("Symbol-Information.png"));
    int top = kRowTop;
    // This loop only sets the icons and the label styles; placeRows sets where the captions and
    // values go.
    for (const auto& row : rows) {
        row.icon->setPixmap(info);
        // Moved down 2 pixels so that the 16-pixel icon sits centred against the 20-pixel-high
        // caption row.
        row.icon->setGeometry(20, top + 2, 16, 16);
        plainLabel(row.caption);
        plainLabel(row.value);
        top += kRowStep;
    }
    placeRows();

    QPalette link = txtWebsite->palette();
    link.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    txtWebsite->setPalette(link);
    QFont underlined = txtWebsite->font();
    underlined.setUnderline(true);
    txtWebsite->setFont(underlined);
    txtWebsite->setCursor(Qt::PointingHandCursor);
    // Without this filter, presses on the label would never reach eventFilter and the link would
    // do nothing.
    txtWebsite->installEventFilter(this);
}

void frmAbout::Event_Open()
{
    using namespace modLivery;
    setWindowTitle(lvProgName);
    // The version is shown as major.minor; for example, 3 and 7 become "3.7".
    txtVersion->setText(QString::number(BuildConfig::versionMajor) + QLatin1Char('.')
                        + QString::number(BuildConfig::versionMinor));
    txtOwner->setText(lvCompany);
    txtWebsite->setText(lvWebsiteCaption);
    txtProgramName->setText(lvProgName);
    modUsefulFunctions::AdjustButtons(this);
    // This key is used by translateForm and by the size load, and later by the size save in
    // Event_Close.
    sFormName = QStringLiteral("FRMABOUT");
    modLanguages::translateForm(this, sFormName);
    // The translated captions may need a wider column.
    placeRows();
    modUsefulFunctions::SizeFormLoad(this, sFormName);
    if (lvWebsiteURL.isEmpty()) {
        lblWebsite->hide();
        txtWebsite->hide();
    }
}

// The captions' column is as wide as its widest caption needs, and never narrower
// than designed: a caption such as the German "Webseite:" at 11 points is wider
// than the designed column and would be cut. The values start after it and still
// reach as near the window's right edge.
void frmAbout::placeRows()
{
    const QList<QLabel*> captions = {lblVersion, lblOwner, lblWebsite};
    const QList<QLabel*> values = {txtVersion, txtOwner, txtWebsite};
    // With the designed 62-pixel column, valueLeft is 44 + 62 + 4 = 110 and each value is 501 -
    // 110 - 12 = 379 wide. An 80-pixel column moves the values to 128 and narrows them to 361.
    const int column = platform::captionColumnWidth(captions, kValueLeft - kGap - kCaptionLeft);
    const int valueLeft = kCaptionLeft + column + kGap;
    for (qsizetype row = 0; row < captions.size(); ++row) {
        const int top = kRowTop + int(row) * kRowStep;
        captions[row]->setGeometry(kCaptionLeft, top, column, 20);
        values[row]->setGeometry(valueLeft, top, kWidth - valueLeft - 12, 20);
    }
}

// The press position is passed in but not used.
bool frmAbout::txtWebsite_MouseDown(int /*x*/, int /*y*/)
{
    platform::ShowURL(modLivery::lvWebsiteURL + modLanguages::webLangString());
    return false;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a press on the website value is handled here; every other event goes on to the base
    // class.
    if (watched == txtWebsite && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        txtWebsite_MouseDown(at.x(), at.y());
        // Returning true consumes the press, so the label does not also process it.
        return true;
    }
    return FramedWindow::eventFilter(watched, event);
}

void frmAbout::Event_Close()
{
    modUsefulFunctions::SizeFormSave(this, sFormName, bMax, bMin);
}

// Window translation by control-name keys, and its twin that writes a window's
// texts out as language-file lines. Both walk the window in the same order: the
// title, the controls of the window's ordered control list (a tab panel's tabs and
// a toolbar's buttons where that control stands), then the menus of its menu bar
// with their direct items.
#include "localization/modLanguages.h"

#include "core/modLivery.h"
#include "monitor/frmMain.h"
#include "platform/Controls.h"
#include "platform/Text.h"

#include "BuildConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

#include <functional>

using platform::textEquals;

namespace modLanguages {

namespace {

const QString kEol = QStringLiteral("\n");

// One translatable text of a window: where it is read and written, and the key
// (before upper-casing) under which it is looked up.
struct TextSlot {
    enum class Source { Title, Control, Tab, ToolButton, Menu, MenuItem };
    Source source;
    QString key;
    QObject* owner;  // carries what translation remembers about the text
    QString memo;    // names the text among the owner's texts
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// The name of a menu item: the item's own name, or for a submenu the menu's.
QString itemName(const QAction* item)
{
    if (!item->objectName().isEmpty())
        return item->objectName();
    if (const QMenu* sub = item->menu())
        return sub->objectName();
    return {};
}

// Every translatable text of the window, in walking order.
QList<TextSlot> windowTexts(QWidget* window, const QString& windowKey)
{
    using Source = TextSlot::Source;
    QList<TextSlot> texts;
    const QString prefix = windowKey + QLatin1Char('_');

    texts.append({Source::Title, windowKey + QStringLiteral("_CAPTION"), window, QStringLiteral("title"),
                  [window] { return window->windowTitle(); },
                  [window](const QString& t) { window->setWindowTitle(t); }});

    for (QObject* control : platform::windowControls(window)) {
        QString key = prefix + platform::controlName(control);
        const int index = platform::controlIndex(control);
        if (index > 0)
            key += QString::number(index);
        switch (platform::controlKind(control)) {
        case platform::ControlKind::TabPanel: {
            auto* tabs = static_cast<QTabWidget*>(control);
            for (int j = 0; j < tabs->count(); ++j)
                texts.append({Source::Tab, key + QString::number(j), tabs, QStringLiteral("tab") + QString::number(j),
                              [tabs, j] { return tabs->tabText(j); },
                              [tabs, j](const QString& t) { tabs->setTabText(j, t); }});
            break;
        }
        case platform::ControlKind::Toolbar:
            for (QAction* button : platform::toolButtons(static_cast<QToolBar*>(control)))
                texts.append({Source::ToolButton, prefix + button->objectName(), button, QStringLiteral("text"),
                              [button] { return button->text(); },
                              [button](const QString& t) { button->setText(t); }});
            break;
        case platform::ControlKind::Other:
            break;
        default:
            texts.append({Source::Control, key, control, QStringLiteral("text"),
                          [control] { return platform::controlCaption(control); },
                          [control](const QString& t) { platform::setControlCaption(control, t); }});
            break;
        }
    }

    for (QMenu* menu : platform::menuBarMenus(platform::windowMenuBar(window))) {
        texts.append({Source::Menu, prefix + menu->objectName(), menu, QStringLiteral("text"),
                      [menu] { return menu->title(); },
                      [menu](const QString& t) { menu->setTitle(t); }});
        for (QAction* item : platform::menuItems(menu))
            texts.append({Source::MenuItem, prefix + itemName(item), item, QStringLiteral("text"),
                          [item] { return item->text(); },
                          [item](const QString& t) { item->setText(t); }});
    }
    return texts;
}

QByteArray memoProperty(const TextSlot& slot, const char* what)
{
    return QByteArray("korvane_") + what + '_' + slot.memo.toUtf8();
}

// Gives the slot a translated text, or, when the language has none, puts back the
// text it had before an earlier translation changed it, so that a language without
// the key shows the built-in text rather than the previous language's. A text the
// program has set since that translation is left alone.
void applyTranslation(const TextSlot& slot, const QString& text)
{
    const QByteArray originalName = memoProperty(slot, "original");
    const QByteArray translatedName = memoProperty(slot, "translated");
    const QVariant translated = slot.owner->property(translatedName.constData());
    const bool stillOurs = translated.isValid() && translated.toString() == slot.get();

    if (text.isEmpty()) {
        if (stillOurs)
            slot.set(slot.owner->property(originalName.constData()).toString());
        slot.owner->setProperty(originalName.constData(), QVariant());
        slot.owner->setProperty(translatedName.constData(), QVariant());
        return;
    }
    if (!stillOurs)
        slot.owner->setProperty(originalName.constData(), slot.get());
    slot.set(text);
    slot.owner->setProperty(translatedName.constData(), slot.get());
}

// True for the texts the writer passes over.
bool skippedText(const QString& text)
{
    return text.isEmpty() || textEquals(text, QStringLiteral("Untitled")) || text == QStringLiteral("-")
        || text == QStringLiteral(" ");
}

// Tab captions naming the brand's or the maker's web sites are not written out.
bool isWebsiteCaption(const QString& text)
{
    const QString captions[] = {
        QStringLiteral("Korvane Website"),
        QStringLiteral("Selvara"),
        QString::fromUtf8(BuildConfig::webHost),
    };
    for (const QString& c : captions)
        if (textEquals(text, c))
            return true;
    return false;
}

} // namespace

void translateForm(QWidget* window, const QString& windowKey)
{
    if (window && !bNoTrans) {
        lvCaptionLocal = getCaption(QStringLiteral("LVPROGNAME"));
        for (const TextSlot& slot : windowTexts(window, windowKey)) {
            QString text = getCaption(slot.key);
            if (slot.source != TextSlot::Source::Title) {
                applyTranslation(slot, text);
                continue;
            }
            // Windows set their titles in code after translating (program name,
            // brand title), so a title without a text is simply left as it is.
            if (text.trimmed().isEmpty()) {
                text.clear();
                // One brand shows its program name in the current language.
                if (!lvCaptionLocal.isEmpty() && modLivery::lvCustID == 6
                    && textEquals(windowKey, QStringLiteral("FRMMAIN")))
                    text = lvCaptionLocal;
            }
            if (!text.isEmpty())
                window->setWindowTitle(text);
        }
    }
    if (textEquals(windowKey, QStringLiteral("FRMMAIN"))) {
        frmMain::get()->initListcolumns();
        // The translated captions may need a wider column.
        frmMain::get()->placeCaptions();
    }
}

QString getLangXML(QWidget* window, const QString& windowKey)
{
    QString result;
    if (!window)
        return result;
    for (const TextSlot& slot : windowTexts(window, windowKey)) {
        // A picture button takes a translated caption but is not written out.
        if (slot.source == TextSlot::Source::Control
            && platform::controlKind(slot.owner) == platform::ControlKind::PictureButton)
            continue;
        const QString text = slot.get();
        if (slot.source == TextSlot::Source::Title) {
            if (textEquals(text, QStringLiteral("Untitled")))
                continue;
        } else if (skippedText(text) || (slot.source == TextSlot::Source::Tab && isWebsiteCaption(text))) {
            continue;
        }
        const QString key = slot.key.toUpper();
        result += QLatin1Char('<') + key + QLatin1Char('>') + text + QStringLiteral("</") + key + QLatin1Char('>') + kEol;
    }
    result.remove(QLatin1Char('&'));
    return result;
}

} // namespace modLanguages

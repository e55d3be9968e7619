#pragma once
// The language window: picking a language in its combo box loads it at once and
// translates this window and the window that opened it; OK keeps the choice for
// the next start. Hidden controls carry the update check, the add-translation
// page and two developer tools.
#include "platform/FramedWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace platform {
class ImageWell;
}

class frmLangs : public platform::FramedWindow {
    Q_OBJECT
public:
    // The single language window, created (and opened) on first use; a new one
    // after it has closed. The caller shows it.
    static frmLangs* get();

    QString sFormName;

    // Controls, in creation order.
    QLabel* lblLanguage = nullptr;
    QComboBox* cmbLang = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdUpdates = nullptr;
    QPushButton* cmdTrans = nullptr;
    platform::ImageWell* imgBanner = nullptr;
    QLabel* txtProgramName = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QLabel* lblSource = nullptr;

    void cmbLang_Change();
    void cmdOK_Action();
    void cmdUpdates_Action();
    void cmdTrans_Action();
    // "Make File": the program's English language file, the translation template
    // and the machine-translation page; from then on no window is translated.
    void PushButton1_Action();
    // "List Langs": the language names into langs.txt of the working folder.
    void PushButton2_Action();

    // True when the translation service holds a newer program language file than
    // the one loaded (langVersion). An unusable reply counts as nothing newer.
    static bool newLangVersion();

private:
    frmLangs();
    void Event_Open() override;
    void Event_Close() override;
    // "Translation Source: " and the source of the loaded language.
    static QString sourceLine();

    static QPointer<frmLangs> s_instance;
};

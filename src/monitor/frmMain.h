#pragma once
// The main window: both addresses on view, the refresh interval and its countdown,
// the change log, the notification switches and the start-hidden option.
#include "BuildConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

class Toolbar1;
namespace platform {
class Canvas;
class ImageWell;
class ListBox;
class TabPanel;
} // namespace platform

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The single main window, created and opened on first use. While it opens it
    // already answers here.
    static frmMain* get();
    // The window, or nullptr when it has not been created.
    static frmMain* existing();
    ~frmMain() override;

    // The page that reports the external address. Tests point it at a loopback server.
    static inline QString lookupAddress = QStringLiteral("http://") + QString::fromUtf8(BuildConfig::lookupHost)
                                        + QStringLiteral("/extras/GetExternalIP.asp");

    // The change log's file in the program's folder (empty when there is no folder).
    static QString logFilePath();
    // The current date and time as the change log writes it: one fixed form that
    // holds neither "|" nor a line ending.
    static QString nowText();

    // Seconds counted since the count was last zeroed.
    qint32 iTimRefresh = 0;
    // The refresh interval in seconds.
    qint32 iRefresh = 0;
    // Minimised and maximised, kept with the window's geometry.
    bool bMin = false;
    bool bMax = false;

    // Controls, in creation order.
    QLabel* txtStatus = nullptr;
    QTimer* timBanner = nullptr;
    platform::ImageWell* imgBanner = nullptr;
    Toolbar1* tbMain = nullptr;
    platform::Canvas* Frame1 = nullptr;
    platform::TabPanel* TabPanel1 = nullptr;
    QLabel* lblIntIP = nullptr;
    QLineEdit* txtIntIP = nullptr;
    QLineEdit* txtExtIP = nullptr;
    QLabel* lblExtIP = nullptr;
    QPushButton* cmdRefreshInt1 = nullptr;
    QLabel* lblExtIP2 = nullptr;
    QComboBox* cmbInterval = nullptr;
    QLabel* StaticText1 = nullptr;
    platform::ListBox* lstIPs = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* cmdConfigEmail = nullptr;
    QCheckBox* chkEmail = nullptr;
    QCheckBox* chkWebsite = nullptr;
    QPushButton* cmdConfigWebsite = nullptr;
    QCheckBox* chkProgram = nullptr;
    QPushButton* cmdConfigProgram = nullptr;
    QCheckBox* chkStartMin = nullptr;
    QPushButton* PushButton1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPushButton* cmdConfigEmail1 = nullptr;
    QCheckBox* chkEmail1 = nullptr;
    QCheckBox* chkWebsite1 = nullptr;
    QPushButton* cmdConfigWebsite1 = nullptr;
    QCheckBox* chkProgram1 = nullptr;
    QPushButton* cmdConfigProgram1 = nullptr;
    QPushButton* cmdRefreshInt = nullptr;
    QTimer* timRefresh = nullptr;
    QSslSocket* SSLSocket1 = nullptr;
    QTcpSocket* TCPSocket1 = nullptr;
    QTimer* timMin = nullptr;
    QTimer* timSMTP = nullptr;

    // Control events.
    void timBanner_Action(QTimer* timer);
    bool imgBanner_MouseDown(platform::ImageWell* well, qint32 x, qint32 y);
    void tbMain_Action(Toolbar1* toolbar, QAction* item);
    void cmdRefreshInt1_Action(QPushButton* button);
    void cmbInterval_Change(QComboBox* box);
    void cmbInterval_KeyUp(QComboBox* box, const QString& key);
    bool lstIPs_CellClick(platform::ListBox* list, qint32 row, qint32 column, qint32 x, qint32 y);
    void cmdConfigEmail_Action(QPushButton* button);
    void chkEmail_Action(QCheckBox* box);
    void chkWebsite_Action(QCheckBox* box);
    void cmdConfigWebsite_Action(QPushButton* button);
    void chkProgram_Action(QCheckBox* box);
    void cmdConfigProgram_Action(QPushButton* button);
    void chkStartMin_Action(QCheckBox* box);
    void PushButton1_Action(QPushButton* button);
    void cmdConfigEmail1_Action(QPushButton* button);
    void chkEmail1_Action(QCheckBox* box);
    void chkWebsite1_Action(QCheckBox* box);
    void cmdConfigWebsite1_Action(QPushButton* button);
    void chkProgram1_Action(QCheckBox* box);
    void cmdConfigProgram1_Action(QPushButton* button);
    void cmdRefreshInt_Action(QPushButton* button);
    void timRefresh_Action(QTimer* timer);
    // The SMTP client borrows both sockets and timSMTP; their events go to the
    // client holding them at that moment.
    void SSLSocket1_Connected(QSslSocket* socket);
    void SSLSocket1_Encrypted(QSslSocket* socket);
    void SSLSocket1_DataAvailable(QSslSocket* socket);
    void SSLSocket1_Error(QSslSocket* socket);
    bool SSLSocket1_SendProgress(QSslSocket* socket, qint32 bytesSent, qint32 bytesLeft);
    void SSLSocket1_SendComplete(QSslSocket* socket, bool userAborted);
    void SSLSocket1_Disconnected(QSslSocket* socket);
    void TCPSocket1_Connected(QTcpSocket* socket);
    void TCPSocket1_DataAvailable(QTcpSocket* socket);
    void TCPSocket1_Error(QTcpSocket* socket);
    void TCPSocket1_SendComplete(QTcpSocket* socket, bool userAborted);
    void TCPSocket1_Disconnected(QTcpSocket* socket);
    void timMin_Action(QTimer* timer);
    void timSMTP_Action(QTimer* timer);

    // The items of the window's menu bar, by name.
    QAction* mnuHelp() const;
    QAction* mnuViewHelp() const;
    QAction* mnuAbout() const;
    QAction* mnuAboutThis() const;
    QAction* mnuLanguages() const;
    QAction* mnuChangeLanguages() const;
    QAction* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* UntitledMenu0() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu1() const;
    QAction* EditUndo() const;
    QAction* FileMenu() const;
    QAction* FileQuit() const;
    QAction* UntitledSeparator() const;
    QAction* mnuProxy() const;

    // Registers the handlers of the menu commands the window answers itself.
    void AddMenuHandlers(QWidget* window);

    // Window events.
    void Event_Open();
    void Event_Close();
    void Event_Minimize();
    void Event_Restore();
    void Event_Maximize();

    // Menu commands; each tells the menu it was handled.
    bool _mnuAboutThis_Action();
    bool _mnuViewHelp_Action();
    bool _mnuProxy_Action();
    bool _mnuChangeLanguages_Action();

    // Looks up the internal value (the interfaces' addresses) and compares it.
    void getInternalIP();
    // Looks up the external value at the lookup page and compares it; a reply that
    // does not carry an address shows the error caption and compares nothing.
    void getExternalIP();
    // Compares the address with the newest log row of its type and records,
    // shows and announces a first sighting or a change.
    void checkUpdates(const QString& address, const QString& type);
    // The notifications an address change sets off.
    void execEmail(const QString& address, const QString& type);
    void execWebsite(const QString& address, const QString& type);
    void execProgram(const QString& address, const QString& type);

    // The notification templates with their placeholders filled in from the
    // address fields at this moment. The e-mail body also takes the date, the
    // website, the program and the company.
    QString replaceMessage(const QString& text) const;
    // A web address: the address values are percent-encoded where they go in, so
    // no value can add a parameter or cut the address short; blanks become %20.
    QString replaceURL(const QString& text) const;
    // One program argument: the two address values, nothing encoded.
    QString replaceArgs(const QString& text) const;
    // Launches the file with the argument template filled in from the address
    // fields. Gives what went wrong in the user's words, or empty text when the
    // file was started or opened. The program notification and its setup window's
    // test launch alike.
    QString launchProgram(const QString& path, const QString& argumentTemplate) const;
    // The senders, run by the dispatch above when its switch is on.
    void sendEmail();
    void sendWebsite();
    void sendProgram();

    // The status line reads, left to right: a change log that cannot be read or
    // written (with its path, until a write succeeds), the report of the last
    // notification or command, then the progress text or countdown written since.
    // A failed report stays until the next refresh begins; a successful one shows
    // alone for a few seconds, then gives way to the countdown.
    //
    // Its parts as they stand, each empty when it has nothing to say.
    struct StatusLine {
        QString logProblem;  // what is wrong with the change log
        QString logPath;     // the change log's path, shown after it
        QString report;
        QString progress;

        // All of it, for the line's tip.
        QString whole() const;
        // What a line of the width shows. When the whole does not fit, what comes
        // first gives way: the log's path is cut in the middle, then the log
        // problem at its end, then the report at its end; the progress text or
        // countdown stays whole as long as anything fits.
        QString fitted(const QFontMetrics& metrics, int width) const;
    };
    // A progress text by its caption: "Connecting", "Complete", "Refreshing".
    void setStatus(const QString& captionKey);
    // A notification's or command's report. Until the next refresh a failure stays
    // in view: a later success does not cover it.
    void showReport(const QString& text, bool failure = true);
    // A refresh begins: the report of the last one goes.
    void clearReport();
    void initListcolumns();
    // Puts one line for the change in front of the change log file, replacing the
    // file whole. False when the line could not be written: it is kept, with the
    // status line telling so, and goes in front of the file with the next write
    // that succeeds. A file that exists but cannot be read is left as it is.
    bool saveIPData(const QString& address, const QString& type, const QString& date = QString());
    // Appends the change log file's rows to the list. A file that cannot be read
    // is told in the status line.
    bool loadIPData();
    // Deletes the change log file, and with it the changes it still lacks. False
    // when it exists and could not be deleted.
    bool killIPData();
    // Builds the status-bar menu afresh from the address fields.
    void updateStatusMenu();
    // Applies the interval box's text as the refresh interval and stores it.
    void doChange();

    // Sizes the window so its content area has its designed size, whatever room
    // the menu bar and the toolbar above it take.
    void fitToContentArea();
    // Gives the captions of the address and interval rows the room their texts
    // take in this language and font; run again after every translation.
    void placeCaptions();

signals:
    // Every progress text the status line is given, in order, even when it repeats
    // the text already shown.
    void progressWritten(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void bindEvents();
    QAction* menuItemNamed(const QString& name) const;
    void switchChanged(QCheckBox* box, const QString& setupFlag, QWidget* (*setupWindow)());

    // Writes the changes the log file lacks in front of it; tells the outcome.
    bool recordChanges();
    void setProgress(const QString& text);
    // The state the line is made from, then the line made afresh from it.
    void showStatusLine();
    // A success report whose few seconds are up goes.
    void settleReport();
    // The line's parts from the state; changes nothing.
    StatusLine statusLine() const;
    // Puts the line into the status line at its width, the whole in its tip.
    void drawStatusLine();
    // The log list's columns share its width: the addresses and types whole, the
    // date giving way first when the room is short.
    void fitLogColumns();

    QWidget* m_area = nullptr;
    // The status line's parts (see setStatus). A log problem is shown with the
    // file's path as it was found, so the line is made again without the disk.
    QString m_logProblemKey;
    QString m_logProblemPath;
    QString m_report;
    bool m_reportIsFailure = false;
    QDateTime m_reportShownAt;
    QTimer* m_reportTimer = nullptr;
    QString m_progress;
    bool m_progressPredatesReport = false;
    // Change log lines the file lacks, newest first.
    QStringList m_unrecorded;
    static QPointer<frmMain> s_instance;
};

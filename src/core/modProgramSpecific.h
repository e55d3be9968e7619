#pragma once
// This program's own hooks into the shared template: start-up, shut-down, its
// toolbar items, its own messages, and the current SMTP client.
#include <QString>
#include <QtGlobal>
#include <memory>

class clsSMTP;

namespace modProgramSpecific {

inline bool lvStealth = false;
// This program's documents at the translation web service: its language file and
// its help file (0: the brand has no such document there).
inline qint32 lvLanguageID = 96;
inline qint32 lvLanguageHelpID = 94;
// The current SMTP client; each new send or the e-mail window replaces it.
inline std::shared_ptr<clsSMTP> myEmail;

void doInitProgram();
// Closing the main window ends the program.
void eventFormUnload();
// The program's toolbar items of the main window, by item name.
void handleTbMainClick(const QString& name);

// This program's messages as source lines, each followed by a line end.
QString setMessagesLocal();
// The message lines of the program's English language file.
QString getMessages();
// Developer tool: writes the program's English language file "Translation" + the
// program number + ".txt" into the folder "Files" two levels above the working
// folder, from the texts of its windows and its messages, and opens it. False when
// the file could not be written.
bool makeLanguageFile();

} // namespace modProgramSpecific

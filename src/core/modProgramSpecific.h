#pragma once
// This program's own hooks into the shared template: start-up, shut-down, its
// toolbar items, its own messages, and the current SMTP client.
#include <QString>
#include <memory>

class clsSMTP;

namespace modProgramSpecific {

inline bool lvStealth = false;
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

} // namespace modProgramSpecific

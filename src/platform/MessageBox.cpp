/*
 * Shows a modal box through the installed handler when there is one, otherwise through a
 * QMessageBox built for the chosen buttons. The handler lives in a function-local static that is
 * built on first use. setMsgBoxHandler swaps it and hands back the old one, so a test can put that
 * back afterwards.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
MsgBoxHandler& handlerSlot()
{
    static MsgBoxHandler handler;
    return handler;
}
} // namespace

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler)
{
    MsgBoxHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

MsgResult MsgBox(const QString& text, MsgButtons buttons)
{
    if (handlerSlot())
        return handlerSlot()({text, buttons});

    QMessageBox box;
    // Captions may come from downloaded language files: shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(QApplication::applicationDisplayName());
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // exec() blocks until the box closes and returns the standard button pressed; the switch maps
    // it back to MsgResult.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        // Closed without a button: the safe answer.
        return buttons == MsgButtons::YesNo      ? MsgResult::No
             : buttons == MsgButtons::OkCancel ? MsgResult::Cancel
                                               : MsgResult::Ok;
    }
}

} // namespace platform

#pragma once
// Modal message boxes. Everything the program says in a box goes through MsgBox, so
// tests can answer boxes by installing a handler instead of a person clicking.
#include <QString>
#include <functional>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgBoxRequest {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
};

using MsgBoxHandler = std::function<MsgResult(const MsgBoxRequest&)>;

// Shows the box and waits for the answer.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok);

// Replaces the real box (an empty handler restores it). Returns the previous handler.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

} // namespace platform

#pragma once
// Launching a file chosen by the user. No shell is ever involved: an executable
// file runs with an argument list, any other file opens with its default
// application. Values put into an argument template stay inside their argument.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {

enum class LaunchResult {
    Started,        // the executable runs
    Opened,         // the file was handed to its default application
    EmptyPath,
    RelativePath,   // only an absolute path names one file for sure
    Missing,
    Folder,
    FailedToStart,  // the file exists but neither ran nor opened
};

// Cuts an argument template into arguments at blanks and tabs. Text in double or
// single quotes stays one argument (the quotes go; "" gives an empty argument);
// an unclosed quote runs to the end.
QStringList splitArguments(const QString& text);

// The template cut into arguments first, then each argument filled in by `fill`,
// so whatever a value holds (blanks, quotes, ";", "$(...)") stays in its argument.
QStringList fillArguments(const QString& templateText,
                          const std::function<QString(const QString&)>& fill);

// Runs an executable file with the arguments, detached, or opens any other file
// with its default application (the arguments then have nowhere to go).
LaunchResult launchFile(const QString& path, const QStringList& arguments);

// How a file is handed to its default application. Tests install their own to see
// what would open; an empty opener restores the desktop's. Returns the previous one.
using FileOpener = std::function<bool(const QUrl&)>;
FileOpener setFileOpener(FileOpener opener);

} // namespace platform

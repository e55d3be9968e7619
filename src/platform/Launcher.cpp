/*
 * Turns an argument template into an argument list and launches a file with it. splitArguments
 * cuts the text first and fillArguments then replaces each piece through the caller's function, so
 * a filled-in value is never cut again. launchFile checks the path step by step, then either
 * starts a detached process or hands the file to the installed opener, or to the desktop's when
 * none is set.
 */
#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
FileOpener g_opener;
}

QStringList splitArguments(const QString& text)
{
    QStringList out;
    QString current;
    bool inArgument = false;
    QChar quote;
    // A quote may sit inside a word: x"y z" is one argument, xy z, because the quote keeps
    // inArgument set and only a blank outside quotes ends it.
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                out << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        out << current;
    return out;
}

QStringList fillArguments(const QString& templateText,
                          const std::function<QString(const QString&)>& fill)
{
    QStringList out = splitArguments(templateText);
    for (QString& argument : out)
        argument = fill(argument);
    return out;
}

LaunchResult launchFile(const QString& path, const QStringList& arguments)
{
    if (path.isEmpty())
        return LaunchResult::EmptyPath;
    const QFileInfo info(path);
    if (info.isRelative())
        return LaunchResult::RelativePath;
    if (!info.exists())
        return LaunchResult::Missing;
    // A folder is refused before the executable test because a folder can carry execute permission
    // and would otherwise pass isExecutable.
    if (info.isDir())
        return LaunchResult::Folder;
    if (info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), arguments) ? LaunchResult::Started
                                                                           : LaunchResult::FailedToStart;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    const bool opened = g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
    return opened ? LaunchResult::Opened : LaunchResult::FailedToStart;
}

FileOpener setFileOpener(FileOpener opener)
{
    FileOpener previous = std::move(g_opener);
    g_opener = std::move(opener);
    return previous;
}

} // namespace platform

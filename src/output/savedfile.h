#pragma once

#include <QString>

#include <functional>

namespace nippo {

class Dialogs;

// The desktop entry of the program registered to open `path` (as xdg-mime
// names it); empty when none is registered or xdg-utils is missing.
QString defaultApplicationFor(const QString &path);

// The information after a save when no program opens the file.
QString savedFileText(const QString &path);

// Opens a file the program has just saved with the desktop's program for it;
// when none is registered (or it cannot be started) the user is told where
// the file was saved, so that no stand-in such as a text browser starts.
void openSavedFile(const QString &path, Dialogs &dialogs,
                   const std::function<QString(const QString &)> &findProgram = defaultApplicationFor);

}  // namespace nippo

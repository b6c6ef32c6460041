#pragma once

class QApplication;

namespace nippo {

// Every file dialog, the program's own and those Qt opens itself (the print
// dialog's file choice), shows sizes and dates as a Japanese desktop does,
// whatever the system locale. Call once after the application object
// exists; a second call does nothing.
void installJapaneseFileDetails(QApplication &app);

}  // namespace nippo

// F1 in a modal dialog: a modal dialog blocks every other window, the main window's help key with
// them, so each dialog takes the key itself and opens its topic in the program's help window.
#pragma once

class QDialog;

namespace mervanto {

// F1 in the dialog shows its topic. While the dialog is open the help window is lent to it, so it
// can be scrolled; it goes back to the main window when the dialog closes.
void AddHelpKey(QDialog& dialog, int topic);

} // namespace mervanto

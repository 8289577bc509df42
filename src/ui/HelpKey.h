// The help key of a modal dialog: the main window's help window is blocked while a dialog runs, so
// each dialog opens its own page in a help window of its own.
#pragma once

#include <string>

class QWidget;

namespace mervanto {

// F1 in window (or any of its controls) shows the topic's page from installDirectory's help pages.
void AddHelpKey(QWidget& window, const std::string& installDirectory, int topic);

} // namespace mervanto

// The stage and match file dialogs: a non-native QFileDialog, with the preview panel at the bottom of
// the open dialogs, shown as a FileDialogRequest describes.
#pragma once

#include "model/Prompter.h"

#include <optional>
#include <string>

class QWidget;

namespace mervanto {

// The chosen path, or nullopt on Cancel.
std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save);

} // namespace mervanto

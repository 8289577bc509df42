// The stage and match file dialogs: a non-native QFileDialog, with the preview panel at the bottom of
// the open dialogs, shown as a FileDialogRequest describes.
#pragma once

#include "model/Prompter.h"

#include <QStringList>

#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace mervanto {

// "Caption (*.mvs)|*.mvs|All Files (*.*)|*.*" as Qt name filters. The patterns in brackets are the
// ones Qt matches, so "*.*" becomes "*": here a name needs no dot to be a file.
QStringList NameFilters(const std::string& filter);

// The dialog the request describes, not yet shown; the preview box is called "PreviewMemo".
QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request, bool save);

// The chosen path, or nullopt on Cancel.
std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save);

} // namespace mervanto

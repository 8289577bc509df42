// The stage and match file dialogs: a non-native QFileDialog, with the preview panel at the bottom of
// the open dialogs, shown as a FileDialogRequest describes.
#pragma once

#include "app/FileCommands.h"

#include <QFileDialog>
#include <QStringList>

#include <string>

class QWidget;

namespace mervanto {

// "Caption (*.mvs)|*.mvs|All Files (*.*)|*.*" as Qt name filters. The patterns in brackets are the
// ones Qt matches, so "*.*" becomes "*": here a name needs no dot to be a file.
QStringList NameFilters(const std::string& filter);

// TFileDialog: the stage and match open and save dialog over a FileDialogRequest.
class TFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TFileDialog(QWidget* parent = nullptr);
    // Mode, caption, filters, folder and proposed name as the request says; the preview box, called
    // "PreviewMemo", when it has a Preview.
    void load(const FileDialogRequest& request);
    // The chosen path into request.ChosenPath; false when none was chosen.
    bool store(FileDialogRequest& request) const;
};

// The dialog the request describes, not yet shown.
TFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request);

// true on OK with the path in request.ChosenPath, false on Cancel.
bool RunFileDialog(QWidget* parent, FileDialogRequest& request);

} // namespace mervanto

// The stage and match file dialogs (placeholder until the dialog lands: behaves as Cancel).
#include "app/FileDialogSrc.h"

namespace mervanto {

std::optional<std::string> RunFileDialog(QWidget*, const FileDialogRequest&, bool) {
    return std::nullopt;
}

} // namespace mervanto

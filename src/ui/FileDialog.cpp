// The stage and match file dialogs: Qt's own (non-native) file dialog, so the preview box can sit in
// its layout and follow the selected file.
#include "ui/FileDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSize>

#include <exception>
#include <filesystem>
#include <memory>

namespace mervanto {
namespace {

constexpr int kPreviewLines = 9; // a match preview's eight lines without scrolling
constexpr QSize kRoomyDialog(720, 560);

QString Patterns(const QString& windowsPatterns) {
    QStringList out;
    for (QString p : windowsPatterns.split(';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p == "*.*") p = "*";
        if (!p.isEmpty()) out << p;
    }
    return out.isEmpty() ? QString("*") : out.join(' ');
}

QPlainTextEdit* AddPreview(QFileDialog& dialog, const FileDialogRequest& request) {
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setObjectName("PreviewMemo");
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * kPreviewLines + 2 * memo->frameWidth() + 8);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(memo, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(memo);
    const auto show = [memo, preview = request.Preview](const QString& path) {
        memo->clear();
        if (path.isEmpty()) return;
        try {
            memo->setPlainText(QString::fromStdString(preview(path.toStdString())));
        } catch (const std::exception&) {
            // An unreadable file shows no preview, like one that cannot be opened.
        }
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, memo, show);
    // A typed name selects nothing in the list, so follow the name box too: the file it names in the
    // dialog's folder, with or without the default extension, or none.
    const auto typed = [&dialog](const QString& text) -> QString {
        if (text.trimmed().isEmpty()) return {};
        QString path = dialog.directory().absoluteFilePath(text);
        if (QFileInfo(path).isFile()) return path;
        const QString suffix = dialog.defaultSuffix();
        if (!suffix.isEmpty() && QFileInfo(path + '.' + suffix).isFile()) return path + '.' + suffix;
        return {};
    };
    if (auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit"))
        QObject::connect(nameEdit, &QLineEdit::textEdited, memo,
                         [show, typed](const QString& text) { show(typed(text)); });
    // The proposed file is selected before any change is reported.
    const QString proposed = dialog.selectedFiles().value(0);
    if (QFileInfo(proposed).isFile()) show(proposed);
    return memo;
}

void PlaceAt(QFileDialog& dialog, const FileDialogRequest& request) {
    namespace fs = std::filesystem;
    if (!request.InitialFolder.empty()) dialog.setDirectory(QString::fromStdString(request.InitialFolder));
    if (request.ProposedName.empty()) return;
    // A proposed name that carries its folder opens there, as the previous open left it.
    const fs::path proposed(request.ProposedName);
    std::error_code ec;
    if (proposed.has_parent_path() && fs::is_directory(proposed.parent_path(), ec)) {
        dialog.setDirectory(QString::fromStdString(proposed.parent_path().string()));
        dialog.selectFile(QString::fromStdString(proposed.filename().string()));
    } else {
        dialog.selectFile(QString::fromStdString(request.ProposedName));
    }
}

} // namespace

QStringList NameFilters(const std::string& filter) {
    const QStringList pieces = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        QString caption = pieces[i].trimmed();
        // The caption's own bracket shows the Windows patterns; show the ones Qt will match.
        const qsizetype open = caption.lastIndexOf('(');
        if (open > 0 && caption.endsWith(')')) caption = caption.left(open).trimmed();
        out << caption + " (" + Patterns(pieces[i + 1]) + ")";
    }
    return out;
}

TFileDialog::TFileDialog(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
}

void TFileDialog::load(const FileDialogRequest& request) {
    setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    setSizeGripEnabled(true);
    if (!request.Title.empty()) setWindowTitle(QString::fromStdString(request.Title));
    const QStringList filters = NameFilters(request.Filter);
    if (!filters.isEmpty()) setNameFilters(filters);
    setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
    PlaceAt(*this, request);
    if (request.Preview) AddPreview(*this, request);
    resize(sizeHint().expandedTo(kRoomyDialog));
}

bool TFileDialog::store(FileDialogRequest& request) const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return false;
    request.ChosenPath = files.first().toStdString();
    return true;
}

TFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request) {
    auto* dialog = new TFileDialog(parent);
    dialog->load(request);
    return dialog;
}

bool RunFileDialog(QWidget* parent, FileDialogRequest& request) {
    const std::unique_ptr<TFileDialog> dialog(MakeFileDialog(parent, request));
    if (dialog->exec() != QDialog::Accepted) return false;
    return dialog->store(request);
}

} // namespace mervanto

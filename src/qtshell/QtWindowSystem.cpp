#include "QtWindowSystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "FormWindow.h"
#include "PictureFileDialog.h"
#include "QtShell.h"
#include "platform/Form.h"

namespace qv {

std::optional<std::string> QtWindowSystem::OpenPictureDialog(const std::string& filter, const std::string& initialPath) {
    return answers_.Answer([&] { return AskOpen(filter, initialPath); },
                           [this](const std::optional<std::string>& chosen) { RememberFolder(chosen); });
}

std::optional<std::string> QtWindowSystem::SavePictureDialog(const std::string& filter) {
    return answers_.Answer([&] { return AskSave(filter); },
                           [this](const std::optional<std::string>& chosen) { RememberFolder(chosen); });
}

// A save dialog starts in the folder of the last file chosen, by a person or for one.
void QtWindowSystem::RememberFolder(const std::optional<std::string>& chosen) {
    if (chosen) lastFolder_ = QFileInfo(QString::fromStdString(*chosen)).absolutePath().toStdString();
}

std::optional<std::string> QtWindowSystem::AskOpen(const std::string& filter, const std::string& initialPath) {
    if (dialogHook_) return dialogHook_(DialogKind::Open, filter, initialPath);
    PictureFileDialog dialog(QApplication::activeWindow(), QFileDialog::AcceptOpen, QString::fromStdString(filter));
    dialog.OpenAt(openSize_);
    if (initialPath.empty()) {
        dialog.setDirectory(DefaultPictureFolder());
    } else {
        const QFileInfo last(QString::fromStdString(initialPath));
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    const int result = dialog.exec();
    openSize_ = dialog.size();  // kept for the rest of the run, however the dialog ended
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtWindowSystem::AskSave(const std::string& filter) {
    if (dialogHook_) return dialogHook_(DialogKind::Save, filter, "");
    PictureFileDialog dialog(QApplication::activeWindow(), QFileDialog::AcceptSave, QString::fromStdString(filter));
    dialog.OpenAt(saveSize_);
    dialog.setDirectory(lastFolder_.empty() ? DefaultPictureFolder() : QString::fromStdString(lastFolder_));
    const int result = dialog.exec();
    saveSize_ = dialog.size();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void QtWindowSystem::ShowError(const std::string& title, const std::string& text) {
    if (shell_) shell_->SyncAll();  // show what the command changed before it stopped
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    box.exec();
}

void QtWindowSystem::ShowMessage(const std::string& title, const std::string& text) {
    if (shell_) shell_->SyncAll();
    // No owner: the box is centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setObjectName("MessageBox");
    box.exec();
}

void QtWindowSystem::SetCursor(int cursor) {
    if (cursor == vcl::crHourGlass && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (cursor != vcl::crHourGlass && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void QtWindowSystem::ProcessMessages() {
    if (shell_) shell_->SyncAll();
    QCoreApplication::processEvents();
}

void QtWindowSystem::ShowForm(vcl::TForm& form) {
    form.SetVisibleFlag(true);
    if (FormWindow* w = shell_ ? shell_->Window(form) : nullptr) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void QtWindowSystem::HideForm(vcl::TForm& form) {
    form.SetVisibleFlag(false);
    if (FormWindow* w = shell_ ? shell_->Window(form) : nullptr) w->hide();
}

void QtWindowSystem::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

}  // namespace qv

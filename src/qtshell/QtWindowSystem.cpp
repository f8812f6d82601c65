/*
 * Carries out the program's requests for file dialogs, message boxes, the cursor, event processing
 * and form visibility with the toolkit. A file request goes through answers_, which is given Ask
 * to get a path and a second callback that records the chosen folder for that kind of file. The
 * shell is optional: without one the boxes still show, and showing or hiding a form only sets the
 * model's flag.
 */
#include "QtWindowSystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "CompanionWindows.h"
#include "FormWindow.h"
#include "MessageBoxZoom.h"
#include "MessageWords.h"
#include "PictureFileDialog.h"
#include "QtShell.h"
#include "platform/Form.h"

namespace qv {

std::optional<std::string> QtWindowSystem::OpenPictureDialog(const std::string& filter, const std::string& initialPath) {
    // Worked out before the call because the second callback receives the chosen path alone,
    // without the filter.
    const FolderKind kind = KindOf(DialogKind::Open, filter);
    return answers_.Answer([&] { return Ask(DialogKind::Open, filter, initialPath); },
                           [this, kind](const std::optional<std::string>& chosen) { RememberFolder(kind, chosen); });
}

std::optional<std::string> QtWindowSystem::SavePictureDialog(const std::string& filter) {
    const FolderKind kind = KindOf(DialogKind::Save, filter);
    // The empty initial path makes a save start in the remembered folder with no file selected.
    return answers_.Answer([&] { return Ask(DialogKind::Save, filter, ""); },
                           [this, kind](const std::optional<std::string>& chosen) { RememberFolder(kind, chosen); });
}

// Scripts are told by their filter; the picture dialogs open photos and save pictures.
QtWindowSystem::FolderKind QtWindowSystem::KindOf(DialogKind dialog, const std::string& filter) {
    // Tested before the dialog kind, so opening and saving scripts share one folder: a script
    // saved in /a makes the next script open start in /a.
    if (filter.find("*.qvb") != std::string::npos) return kScript;
    return dialog == DialogKind::Open ? kPhoto : kPicture;
}

QString QtWindowSystem::StartFolder(FolderKind kind) const {
    // An empty entry means no file of this kind was chosen yet in this run; the folders are held
    // in memory only.
    return lastFolder_[kind].empty() ? DefaultPictureFolder() : QString::fromStdString(lastFolder_[kind]);
}

// The folder of the last file of its kind chosen, by a person or for one.
void QtWindowSystem::RememberFolder(FolderKind kind, const std::optional<std::string>& chosen) {
    // A cancelled dialog leaves the former folder in place. Choosing /p/x/cat.bmp stores /p/x.
    if (chosen) lastFolder_[kind] = QFileInfo(QString::fromStdString(*chosen)).absolutePath().toStdString();
}

std::optional<std::string> QtWindowSystem::Ask(DialogKind kind, const std::string& filter, const std::string& initialPath) {
    const FolderKind files = KindOf(kind, filter);
    const QString folder = StartFolder(files);
    // The hook replaces the dialog entirely: it returns before a widget is made, and its path is
    // passed on without an added extension.
    if (dialogHook_) return dialogHook_(kind, filter, initialPath.empty() ? folder.toStdString() : initialPath);
    const bool open = kind == DialogKind::Open;
    PictureFileDialog dialog(QApplication::activeWindow(), open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave,
                             QString::fromStdString(filter));
    dialog.OpenAt(open ? openSize_ : saveSize_);
    if (initialPath.empty()) {
        dialog.setDirectory(folder);
    } else {
        // The path is split because folder and selection are set separately: /p/cat.jpg opens /p
        // with cat.jpg selected.
        const QFileInfo last(QString::fromStdString(initialPath));
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    const int result = dialog.exec();
    (open ? openSize_ : saveSize_) = dialog.size();  // kept for the rest of the run, however the dialog ended
    // Cancelling and accepting with nothing selected both come back as nullopt, so first() below
    // has an element to read.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString chosen = dialog.selectedFiles().first();
    // A script named without an extension gets the chosen filter's, so Run script's filter shows it.
    if (!open && files == kScript) chosen = WithFilterExtension(chosen, dialog.selectedNameFilter());
    return chosen.toStdString();
}

void QtWindowSystem::ShowError(const std::string& title, const std::string& text) {
    if (shell_) shell_->SyncAll();  // show what the command changed before it stopped
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), TranslatedMessage(QString::fromStdString(text)),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    ZoomMessageBox(box, shell_);
    // Runs its own event loop and returns once the box is closed, so the caller waits here.
    box.exec();
}

void QtWindowSystem::ShowMessage(const std::string& title, const std::string& text) {
    if (shell_) shell_->SyncAll();
    // No owner: the box is centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), TranslatedMessage(QString::fromStdString(text)),
                    QMessageBox::Ok);
    box.setObjectName("MessageBox");
    ZoomMessageBox(box, shell_);
    box.exec();
}

void QtWindowSystem::SetCursor(int cursor) {
    // The toolkit stacks override cursors and needs one restore for each set. The flag keeps the
    // depth at one: two hourglass requests in a row push once, and the next other cursor takes it
    // off again.
    if (cursor == vcl::crHourGlass && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (cursor != vcl::crHourGlass && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void QtWindowSystem::ProcessMessages() {
    // Syncing first lets the repaints handled below draw the models as they are now, for example
    // in the middle of a long command.
    if (shell_) shell_->SyncAll();
    QCoreApplication::processEvents();
}

void QtWindowSystem::ShowForm(vcl::TForm& form) {
    form.SetVisibleFlag(true);
    if (FormWindow* w = shell_ ? shell_->Window(form) : nullptr) {
        // Placed before it is shown, so the window doesn't appear in one spot and then jump to
        // another.
        PlaceBesideComposition(*shell_, *w);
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
    // quit() has no effect while no event loop is running, so the flag keeps the request for
    // callers of Terminated().
    terminated_ = true;
    QCoreApplication::quit();
}

}  // namespace qv

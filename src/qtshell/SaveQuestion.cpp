/*
 * Decides whether the run may end, asking in a modal box only when the session reports unsaved
 * work. Save hands the decision to the session's own save, whose result becomes the answer.
 */
#include "SaveQuestion.h"

#include <QApplication>
#include <QMessageBox>

#include "FormWindow.h"
#include "MessageBoxZoom.h"
#include "QtShell.h"
#include "platform/Application.h"
#include "session/Session.h"

namespace qv {

bool AskToSaveTheCartoon(QtShell& shell, Session& session) {
    if (!session.UnsavedWork()) return true;
    FormWindow* main = shell.Window("Form1");
    QMessageBox box(QMessageBox::Question, QString::fromStdString(vcl::Application().Title),
                    QApplication::translate("qv::SaveQuestion", "Save the cartoon?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, main);
    box.setObjectName("SaveQuestion");
    box.setDefaultButton(QMessageBox::Save);
    // Escape or closing the box counts as Cancel, which falls to the default case and keeps the
    // run going.
    box.setEscapeButton(QMessageBox::Cancel);
    ZoomMessageBox(box, &shell);
    switch (box.exec()) {
        case QMessageBox::Discard: return true;
        case QMessageBox::Save: {
            // A cancelled or refused save keeps the run going, with the cartoon still there.
            const bool saved = session.SaveCartoon();
            // The save is called directly and not through Dispatch, so the windows are synced
            // here, whether it succeeded or not.
            shell.SyncAll();
            return saved;
        }
        default: return false;
    }
}

}  // namespace qv

/*
 * Keeps a list of photo paths, newest first, and mirrors it in a File submenu and in QSettings. An
 * opened photo reaches Add through the listener set in the constructor; a chosen item reaches
 * Choose, which fires Open1 on the main form with the path waiting as the dialog's answer. Changes
 * to the list are followed by Store and Show, so the three stay in step. Without a File menu the
 * list is still kept, just not shown.
 */
#include "RecentPhotos.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "FormWindow.h"
#include "QtShell.h"
#include "QtWindowSystem.h"
#include "app/OpenedPhotos.h"
#include "platform/Application.h"
#include "platform/Form.h"

namespace qv {

namespace {

QString Normalised(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

RecentPhotos::RecentPhotos(QtShell& shell, QtWindowSystem& ws) : QObject(nullptr), shell_(shell), ws_(ws) {
    for (const QString& p : QSettings().value(kSettingKey).toStringList()) {
        const QString path = Normalised(p);
        // The first of two equal entries wins, which keeps the newest position, and entries beyond
        // kLimit are dropped.
        if (!p.isEmpty() && !paths_.contains(path) && paths_.size() < kLimit) paths_.append(path);
    }
    FormWindow* main = shell_.Window("Form1");
    QAction* file = main ? main->MenuAction("File1") : nullptr;
    if (file && file->menu()) {
        file->menu()->addSeparator();
        menu_ = file->menu()->addMenu(tr("最近的相片"));
        menu_->installEventFilter(this);
        menu_->setObjectName("RecentPhotos1");
        menu_->menuAction()->setObjectName("RecentPhotos1");
        // A fixed set of items, relabelled: the list changes while one of them is being chosen.
        for (int i = 0; i < kLimit; ++i) {
            items_[std::size_t(i)] = menu_->addAction(QString());
            items_[std::size_t(i)]->setObjectName(QString("RecentPhoto%1").arg(i + 1));
            connect(items_[std::size_t(i)], &QAction::triggered, this, [this, i] { Choose(i); });
        }
    }
    Show();
    SetPhotoOpenedListener([this](const std::string& path) { Add(QString::fromStdString(path)); });
}

// The listener captures this object, so it must be cleared before the object goes.
RecentPhotos::~RecentPhotos() { SetPhotoOpenedListener({}); }

bool RecentPhotos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_ && event->type() == QEvent::LanguageChange) menu_->setTitle(tr("最近的相片"));
    return QObject::eventFilter(watched, event);
}

QAction* RecentPhotos::Item(int index) const {
    return index >= 0 && index < kLimit ? items_[std::size_t(index)] : nullptr;
}

void RecentPhotos::Add(const QString& photo) {
    if (photo.isEmpty()) return;
    const QString path = Normalised(photo);
    // Removing before prepending moves a known photo to the front instead of listing it twice:
    // adding C to A, B, C gives C, A, B. A ninth photo pushes out the oldest.
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kLimit) paths_.removeLast();
    Store();
    Show();
}

void RecentPhotos::Choose(int index) {
    if (index < 0 || index >= paths_.size()) return;
    // A copy, because the list can change below while the path is still needed.
    const QString path = paths_[index];
    if (!QFileInfo(path).isFile()) {
        paths_.removeAt(index);
        Store();
        Show();
        const std::string text =
            tr("The photo %1 no longer exists; it was taken off the recent photos.").arg(QDir::toNativeSeparators(path)).toStdString();
        // The list is stored and relabelled before this point, so it is already right while the
        // message is up.
        shell_.Dispatch([text] { vcl::Application().ShowMessage(text); });
        return;
    }
    // The ordinary Open, its dialog answered with the photo: undo, the status line and a
    // recording (an `answer` line, then the click) see what a user choosing it there gives.
    const vcl::DialogAnswers::Next chosen(ws_.Answers(), path.toStdString());
    if (FormWindow* main = shell_.Window("Form1")) {
        vcl::TEventArgs args;
        shell_.Fire(main->Form(), "Open1", vcl::TEventKind::Click, args);
    }
}

void RecentPhotos::Store() { QSettings().setValue(kSettingKey, paths_); }

void RecentPhotos::Show() {
    if (!menu_) return;
    for (int i = 0; i < kLimit; ++i) {
        QAction* item = items_[std::size_t(i)];
        const bool used = i < paths_.size();
        if (used) {
            QString shown = QDir::toNativeSeparators(paths_[i]);
            // A single & in item text marks the shortcut key; doubled, it is drawn as itself, so
            // R&D.jpg becomes R&&D.jpg.
            shown.replace('&', "&&");
            // The first item reads "&1 /p/a.jpg", with 1 as its shortcut key. The path is filled
            // in last, so a "%1" inside a file name is left alone.
            item->setText(QString("&%1 %2").arg(i + 1).arg(shown));
        }
        // Items past the end of the list are hidden but keep their old text.
        item->setVisible(used);
    }
    menu_->menuAction()->setEnabled(!paths_.empty());
}

}  // namespace qv

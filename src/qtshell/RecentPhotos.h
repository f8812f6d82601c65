#pragma once
#include <array>

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace qv {

class QtShell;
class QtWindowSystem;

// The main window's File menu lists the last photos opened (by Open, a drop, the command line or
// the assistant's framed open), most recent first, and keeps them in the settings. Choosing one
// opens it through Open as if it had been picked in the dialog; one that is gone is taken off
// the list with a message.
class RecentPhotos : public QObject {
    Q_OBJECT
public:
    static constexpr int kLimit = 8;
    static constexpr const char* kSettingKey = "recent/photos";

    RecentPhotos(QtShell& shell, QtWindowSystem& ws);
    ~RecentPhotos() override;

    const QStringList& Paths() const { return paths_; }
    QMenu* Menu() const { return menu_; }
    // The menu item of the list's index-th photo (0 is the most recent).
    QAction* Item(int index) const;
    void Add(const QString& path);
    void Choose(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Store();
    void Show();

    QtShell& shell_;
    QtWindowSystem& ws_;
    QStringList paths_;
    QMenu* menu_ = nullptr;
    std::array<QAction*, kLimit> items_{};
};

}  // namespace qv

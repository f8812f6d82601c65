#pragma once
#include <QFileDialog>
#include <QString>

class QLabel;

namespace qv {

// Converts the platform's filter ("Name (*.a;*.b);;...") into the toolkit's name filters.
QStringList ToNameFilters(const QString& platformFilter);

// The folder an open dialog starts in when it has no file name yet: the data root's photos
// folder when it exists, else the data root, else the home folder.
QString DefaultPictureFolder();

// A file dialog for pictures; the open kind shows a preview of the selected file beside the
// file list, decoded by the same loader the program uses.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, AcceptMode mode, const QString& platformFilter);
    QLabel* Preview() const { return preview_; }

private:
    void UpdatePreview(const QString& path);
    QLabel* preview_ = nullptr;
};

}  // namespace qv

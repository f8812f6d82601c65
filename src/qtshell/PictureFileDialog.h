#pragma once
#include <QFileDialog>
#include <QSize>
#include <QString>

class QLabel;

namespace qv {

// Converts the platform's filter ("Name (*.a;*.b);;...") into the toolkit's name filters, the
// names in the language in use.
QStringList ToNameFilters(const QString& platformFilter);

// The folder an open dialog starts in when it has no file name yet: the data root's photos
// folder when it exists, else the data root, else the home folder.
QString DefaultPictureFolder();

// path, with the extension of filter ("Session scripts (*.qvb)") added when its file name has
// none and the filter names exactly one ("All files (*)" adds none).
QString WithFilterExtension(const QString& path, const QString& filter);

// A file dialog for pictures; the open kind shows a preview of the selected file beside the
// file list, decoded by the same loader the program uses.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, AcceptMode mode, const QString& platformFilter);
    QLabel* Preview() const { return preview_; }

    // Opens at a size that shows the name, size, type and date columns whole (the file list in
    // detail view), or at size when it is valid (a size the user set earlier in the run).
    void OpenAt(QSize size);

private:
    void UpdatePreview(const QString& path);
    QLabel* preview_ = nullptr;
};

}  // namespace qv

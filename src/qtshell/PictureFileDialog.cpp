/*
 * Builds the open and save dialogs for pictures, with a preview beside the file list when opening.
 * The helpers turn the platform's filter string into Qt's form, pick a starting folder and
 * complete a typed name from the chosen filter. OpenAt sizes the dialog, and each change of the
 * current file redraws the preview.
 */
#include "PictureFileDialog.h"

#include <QRegularExpression>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QPixmap>

#include "QtLook.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace qv {

namespace {
constexpr int kPreviewSize = 200;
constexpr int kDefaultWidth = 860;
constexpr int kDefaultHeight = 520;
}

namespace {

// A filter's name in the language in use ("png pictures" goes by its pattern "%1 pictures").
QString FilterName(const QString& name) {
    // tr() gives its input back when it has no translation, so an equal result means the general
    // pattern is tried next.
    if (const QString whole = PictureFileDialog::tr(name.toUtf8().constData()); whole != name) return whole;
    static const QRegularExpression kind(QStringLiteral("^(\\S+) pictures$"));
    if (const QRegularExpressionMatch m = kind.match(name); m.hasMatch())
        return PictureFileDialog::tr("%1 pictures").arg(m.captured(1));
    return name;
}

}  // namespace

QStringList ToNameFilters(const QString& platformFilter) {
    // Splitting on ";;" has to come before single semicolons become spaces: "A (*.a;*.b);;C (*.c)"
    // gives "A (*.a *.b)" and "C (*.c)".
    QStringList filters = platformFilter.split(";;", Qt::SkipEmptyParts);
    for (QString& f : filters) {
        f.replace(';', ' ');
        if (const qsizetype open = f.indexOf(" ("); open > 0) f = FilterName(f.left(open)) + f.mid(open);
    }
    return filters;
}

QString DefaultPictureFolder() {
    const QString root = QString::fromStdString(vcl::DataRoot());
    if (QFileInfo(root + "/photos").isDir()) return root + "/photos";
    if (QFileInfo(root).isDir()) return root;
    return QDir::homePath();
}

QString WithFilterExtension(const QString& path, const QString& filter) {
    // Matches only a filter with a single plain ending: "face" with "png pictures (*.png)" becomes
    // "face.png", while "(*.jpg *.jpeg)" and "(*.*)" leave it alone. A name such as "face.v2"
    // already has a suffix and is kept.
    static const QRegularExpression one(QStringLiteral("\\(\\*\\.([^ *?();]+)\\)$"));
    const QRegularExpressionMatch m = one.match(filter.trimmed());
    if (!m.hasMatch() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + '.' + m.captured(1);
}

PictureFileDialog::PictureFileDialog(QWidget* parent, AcceptMode mode, const QString& platformFilter)
    : QFileDialog(parent) {
    // The toolkit's own dialog, so the preview can sit beside the file list.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
    setNameFilters(ToNameFilters(platformFilter));
    setViewMode(QFileDialog::Detail);
    if (mode == AcceptSave) {
        setFileMode(QFileDialog::AnyFile);
        // Saving replaces an existing file without asking.
        setOption(QFileDialog::DontConfirmOverwrite, true);
        return;
    }
    setFileMode(QFileDialog::ExistingFile);
    // A save dialog has returned by now, with neither a label nor the connection below.
    preview_ = new QLabel(this);
    preview_->setObjectName("Preview");
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(kPreviewSize, kPreviewSize);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::UpdatePreview);
}

void PictureFileDialog::OpenAt(QSize size) {
    if (size.isValid()) {
        resize(size);
        return;
    }
    // Grow until the file list's columns fit beside the side bar (and the preview).
    auto* list = findChild<QTreeView*>("treeView");
    // The default size is set and the layout activated before measuring, or the viewport's width
    // would be out of date. Columns 700 wide in a viewport of 520 lack 180, so the dialog grows
    // from 860 to 1040.
    resize(kDefaultWidth, kDefaultHeight);
    if (!list) return;
    layout()->activate();
    const int missing = list->header()->length() - list->viewport()->width();
    if (missing > 0) resize(width() + missing, height());
}

void PictureFileDialog::UpdatePreview(const QString& path) {
    if (!preview_) return;
    // Cleared first, so a folder or an empty path doesn't leave the last picture standing.
    preview_->clear();
    if (path.isEmpty() || QFileInfo(path).isDir()) return;
    try {
        const vcl::TBitmap bitmap = vcl::LoadPictureFile(path.toStdString());
        const QImage image = ToQImage(bitmap);
        if (image.isNull()) return;
        QPixmap pixmap = QPixmap::fromImage(image);
        // Pictures are only ever shrunk: 400 x 100 becomes 200 x 50, and 50 x 50 stays as it is.
        if (pixmap.width() > kPreviewSize || pixmap.height() > kPreviewSize)
            pixmap = pixmap.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        preview_->setPixmap(pixmap);
        // The tip gives the size of the picture itself, not of the shrunken preview.
        preview_->setToolTip(QString("%1 x %2").arg(bitmap.Width()).arg(bitmap.Height()));
    } catch (const std::exception&) {
        preview_->setText(tr("(no preview)"));
    }
}

}  // namespace qv

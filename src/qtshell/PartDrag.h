#pragma once
#include <QByteArray>
#include <QString>

namespace qv {

// The drag of a gallery item onto a pane: our own MIME type, so panes accept nothing else.
inline const QString kPartMimeType = QStringLiteral("application/x-quorvale-part");

struct PartDragPayload {
    QString form;     // the gallery window
    QString control;  // its list view
    int item = -1;    // the dragged item
};

inline QByteArray EncodePartDrag(const PartDragPayload& p) {
    return (p.form + '\n' + p.control + '\n' + QString::number(p.item)).toUtf8();
}

inline bool DecodePartDrag(const QByteArray& data, PartDragPayload& out) {
    const QStringList parts = QString::fromUtf8(data).split('\n');
    if (parts.size() != 3) return false;
    bool ok = false;
    out.form = parts[0];
    out.control = parts[1];
    out.item = parts[2].toInt(&ok);
    return ok;
}

}  // namespace qv

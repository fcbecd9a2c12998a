#include "QtGallery.h"
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

namespace zuvo {

void QtGallery::pick(GalleryKind kind, QObject* context, std::function<void(const QString&)> done) {
    pickTitled(kind, QString(), context, std::move(done));
}

void QtGallery::pickTitled(GalleryKind kind, const QString& title, QObject* context,
                           std::function<void(const QString&)> done) {
    const QString filter = kind == GalleryKind::Image
                               ? QStringLiteral("Pictures (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)")
                               : QStringLiteral("Videos (*.mp4 *.mov *.MP4 *.MOV)");
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(nullptr, title, start, filter);
    QPointer<QObject> ctx = context;
    if (ctx) done(path);
}

QImage QtGallery::loadImage(const QString& path, int maxSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize s = reader.size();
    if (s.isValid() && maxSize > 0 && (s.width() > maxSize || s.height() > maxSize))
        reader.setScaledSize(s.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace zuvo

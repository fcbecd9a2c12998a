/*
 * Lets the user choose a picture or video, and decodes pictures at a bounded size. Both pick calls
 * end in pickTitled(), which uses the desktop portal or a blocking file dialog filtered by
 * nameFilter(). loadImage() works on its own and needs no earlier pick.
 */
#include "QtGallery.h"
#include "PortalFileChooser.h"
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
    QPointer<QObject> ctx = context;
    auto dialog = [kind, title, ctx, done] {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString path = QFileDialog::getOpenFileName(nullptr, title, start, nameFilter(kind));
        // The dialog runs its own event loop, so the context may be destroyed while it is open;
        // then nothing is reported. Cancelling reports an empty path.
        if (ctx) done(path);
    };
    // A Linux phone's own picker, through the desktop portal; the file dialog where there is
    // no portal (or it has no file chooser).
    if (m_usePortal && PortalFileChooser::available()) {
        PortalFileChooser::open(kind, title, context, done, dialog);
        return;
    }
    dialog();
}

QString QtGallery::nameFilter(GalleryKind kind) {
    if (kind == GalleryKind::Video) return QStringLiteral("Videos (*.mp4 *.mov *.MP4 *.MOV)");
    // Dialogs may match case-sensitively: a camera's "IMG_1.JPG" must show as well.
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(f);
        patterns << QStringLiteral("*.") + ext.toLower() << QStringLiteral("*.") + ext.toUpper();
    }
    patterns.removeDuplicates();
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QImage QtGallery::loadImage(const QString& path, int maxSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize s = reader.size();
    // The box is square, so the limit holds even if the transform turns the picture: 4000x3000
    // with maxSize 1000 is read as 1000x750. Smaller pictures, an unknown size or a maxSize of 0
    // mean no scaling.
    if (s.isValid() && maxSize > 0 && (s.width() > maxSize || s.height() > maxSize))
        reader.setScaledSize(s.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    // A null image if the file cannot be decoded.
    return reader.read();
}

} // namespace zuvo

#pragma once
#include "platform/Gallery.h"

namespace zuvo {

// Desktop stand-in for the phone gallery: a file dialog.
class QtGallery : public Gallery {
  public:
    void pick(GalleryKind kind, QObject* context,
              std::function<void(const QString&)> done) override;
    void pickTitled(GalleryKind kind, const QString& title, QObject* context,
                    std::function<void(const QString&)> done) override;
    QImage loadImage(const QString& path, int maxSize) override;
    // The dialog's file filter: for pictures every type this build can read (the phone picker
    // asks for any image), so that the caller's own type check decides what it takes.
    static QString nameFilter(GalleryKind kind);
};

} // namespace zuvo

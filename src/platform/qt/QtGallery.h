#pragma once
#include "platform/Gallery.h"

namespace zuvo {

// The phone gallery on Linux: the desktop portal's file chooser where the session has one,
// else a file dialog.
class QtGallery : public Gallery {
  public:
    // Off: always the file dialog (a desktop without a phone's shell may prefer it).
    void setUsePortal(bool on) { m_usePortal = on; }
    void pick(GalleryKind kind, QObject* context,
              std::function<void(const QString&)> done) override;
    void pickTitled(GalleryKind kind, const QString& title, QObject* context,
                    std::function<void(const QString&)> done) override;
    QImage loadImage(const QString& path, int maxSize) override;
    // The dialog's file filter: for pictures every type this build can read (the phone picker
    // asks for any image), so that the caller's own type check decides what it takes.
    static QString nameFilter(GalleryKind kind);

  private:
    bool m_usePortal = true;
};

} // namespace zuvo

#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

namespace zuvo {

enum class GalleryKind { Image, Video };

// Picks one picture or video from the phone's gallery (after asking for the storage
// permission). `done` gets the picked path, or an empty text when the user cancelled.
class Gallery {
  public:
    virtual ~Gallery() = default;
    virtual void pick(GalleryKind kind, QObject* context,
                      std::function<void(const QString& path)> done) = 0;
    // The same with the picker's title (desktop dialogs show it; phone pickers may not).
    virtual void pickTitled(GalleryKind kind, const QString& title, QObject* context,
                            std::function<void(const QString& path)> done) {
        Q_UNUSED(title);
        pick(kind, context, std::move(done));
    }
    // Loads a picked image scaled down to at most maxSize pixels on its longer side.
    virtual QImage loadImage(const QString& path, int maxSize) = 0;
};

} // namespace zuvo

#pragma once
// The gallery pick on a Linux phone: the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser over the session bus), which shows the phone's own
// picker and hands back the chosen file even to a confined app.
#include "platform/Gallery.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

namespace zuvo {

class PortalFileChooser : public QObject {
    Q_OBJECT
  public:
    // Whether the session bus has the desktop portal (running or startable).
    static bool available();

    // Opens the chooser for one picture or video. `done` gets the chosen file's path, or an
    // empty text when the user cancelled; when the portal cannot show a chooser at all
    // (no file chooser behind it) `unavailable` runs instead. Neither runs once `context`
    // is gone.
    static void open(GalleryKind kind, const QString& title, QObject* context,
                     std::function<void(const QString&)> done, std::function<void()> unavailable);

  private slots:
    void onResponse(uint code, const QVariantMap& results);

  private:
    PortalFileChooser(QObject* context, std::function<void(const QString&)> done,
                      std::function<void()> unavailable);
    void listen(const QString& handle);
    void finish(const QString& path, bool failed);

    QPointer<QObject> m_context;
    std::function<void(const QString&)> m_done;
    std::function<void()> m_unavailable;
    QString m_handle;
    bool m_finished = false;
};

} // namespace zuvo

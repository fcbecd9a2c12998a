/*
 * Wires the fakes into one Platform, installs it and sets up the controller objects on top, then
 * lets a test drive the whole by hand. settle() and advance() alternate flushing HTTP answers with
 * running clock frames, and find() locates a widget by path.
 */
#include "TestPlatform.h"
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>

namespace zuvo {

QImage FakeGallery::loadImage(const QString& path, int maxSize) {
    QImageReader r(path);
    const QSize s = r.size();
    if (s.isValid() && maxSize > 0 && (s.width() > maxSize || s.height() > maxSize))
        r.setScaledSize(s.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    return r.read();
}

TestPlatform::TestPlatform(bool withSession) {
    files = std::make_unique<QtFiles>(dir.path() + QStringLiteral("/device"));
    screens = std::make_unique<ScreenHost>();
    Platform p;
    p.http = &http;
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    p.prefs = &prefs;
    p.credentials = &credentials;
    p.log = &log;
    p.device = &device;
    p.files = files.get();
    p.gallery = &gallery;
    p.media = &media;
    p.screens = screens.get();
    installPlatform(p);
    ControllerSystem::SetApiBases(QStringLiteral("https://api.test"),
                                  QStringLiteral("https://testapi.test/"));
    carrier = new QObject;
    if (withSession) session = ControllerSystem::Create(carrier);
    api = new apiCalling(carrier);
    screens->show();
}

TestPlatform::~TestPlatform() {
    // Screens, controller objects and anything left for deleteLater() go while the platform is
    // still installed, so their destructors can still reach its services.
    screens.reset();
    delete carrier;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    installPlatform(Platform{});
}

void TestPlatform::settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        http.flush();
        // Sent explicitly because processEvents() does not carry out deleteLater() here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        clock.runFrame();
        // Answers routed requests that the frame's callbacks have just sent.
        http.flush();
    }
}

void TestPlatform::advance(double seconds) {
    const double frame = 1.0 / 60;
    double left = seconds;
    while (left > 1e-12) {
        const double step = std::min(frame, left);
        http.flush();
        clock.runFrame(step);
        left -= step;
    }
    http.flush();
}

QWidget* TestPlatform::find(const QString& path) const {
    QObject* node = screens.get();
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        QObject* next = nullptr;
        if (isIndex) {
            // A position among the direct widget children (rows of a list).
            int i = 0;
            // Layouts and other non-widgets are passed over without using up an index: among a
            // layout, row A and row B, index 1 is row B.
            for (QObject* c : node->children())
                if (c->isWidgetType() && i++ == index) {
                    next = c;
                    break;
                }
        } else {
            // Searches the whole subtree, so a path may leave out levels in between.
            next = node->findChild<QObject*>(part);
        }
        if (!next) return nullptr;
        node = next;
    }
    return qobject_cast<QWidget*>(node);
}

} // namespace zuvo

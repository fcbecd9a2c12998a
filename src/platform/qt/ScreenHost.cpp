#include "ScreenHost.h"
#include "platform/Platform.h"
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace zuvo {

ScreenHost::ScreenHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHost"));
    resize(CanvasWidth, CanvasHeight);
}

QSize ScreenHost::fittedSize(const QSize& available) {
    return {qBound(1, available.width(), int(CanvasWidth)),
            qBound(1, available.height(), int(CanvasHeight))};
}

void ScreenHost::fitToScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // The frame is not known before the window is shown; a title bar and borders take about
    // this much on the usual desktops.
    const int frame = 48;
    const QRect room = s->availableGeometry();
    const QSize size = fittedSize(room.size() - QSize(frame / 4, frame));
    resize(size);
    move(room.x() + (room.width() - size.width()) / 2, room.y());
}

void ScreenHost::registerScreen(const QString& name, ScreenFactory factory) {
    m_factories.insert(name, std::move(factory));
}

void ScreenHost::load(const QString& name) {
    ++m_pendingLoad; // a direct load wins over any background load still on its way
    auto it = m_factories.find(name);
    if (it == m_factories.end()) {
        logError(QStringLiteral("No screen named ") + name);
        return;
    }
    // The old screen may be the caller (a button's handler), so it is hidden now and deleted
    // once control is back in the event loop; its requests are aborted then.
    if (m_current) {
        m_current->hide();
        QWidget* old = m_current;
        old->setParent(nullptr); // out of the host's tree: lookups find only the new screen
        old->deleteLater();
    }
    QWidget* screen = (*it)();
    if (!screen) {
        logError(QStringLiteral("Screen failed to build: ") + name);
        return;
    }
    if (screen->objectName().isEmpty()) screen->setObjectName(name);
    if (m_built) m_built(screen);
    screen->setParent(this);
    screen->setGeometry(rect());
    m_current = screen;
    m_currentName = name;
    screen->show();
    emit screenChanged(name);
}

void ScreenHost::loadInBackground(const QString& name, std::function<void(double)> progress) {
    const int ticket = ++m_pendingLoad;
    if (progress) progress(0.0);
    // Widgets are built on the UI thread; building in the next frame keeps the current screen
    // on show (with its wait view) until the new one is ready.
    auto step = [this, name, ticket, progress] {
        if (ticket != m_pendingLoad) return;
        if (progress) progress(0.9);
        load(name);
    };
    if (platform().scheduler)
        platform().scheduler->nextFrame(this, step);
    else
        step();
}

void ScreenHost::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_current) m_current->setGeometry(rect());
}

} // namespace zuvo

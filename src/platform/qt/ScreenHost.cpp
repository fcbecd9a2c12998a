#include "ScreenHost.h"
#include "platform/Platform.h"
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

namespace zuvo {

ScreenHost::ScreenHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHost"));
    resize(CanvasWidth, CanvasHeight);
}

namespace {
// The frame is not known before the window is shown; a title bar and borders take about this
// much on the usual desktops.
constexpr int FrameHeight = 48;
constexpr int FrameWidth = FrameHeight / 4;

QRect roomOn(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}
} // namespace

double ScaledWindow::scaleFor(const QSize& canvas, const QSize& room) {
    if (canvas.isEmpty() || room.isEmpty()) return 1.0;
    return std::min(
        {1.0, double(room.width()) / canvas.width(), double(room.height()) / canvas.height()});
}

QSize ScaledWindow::windowSizeFor(const QSize& canvas, const QSize& room) {
    const double f = scaleFor(canvas, room);
    // Rounded down: a window one pixel over its room would be cut or pushed off the screen.
    return {std::max(1, int(canvas.width() * f + 1e-6)),
            std::max(1, int(canvas.height() * f + 1e-6))};
}

ScaledWindow::ScaledWindow(ScreenHost* host) : m_host(host) {
    setObjectName(QStringLiteral("ScaledWindow"));
    setWindowTitle(host->windowTitle());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
    // The whole canvas repaints as one: partial updates of a scaled proxy leave seams.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setScene(new QGraphicsScene(this));
    scene()->addWidget(host);
    host->installEventFilter(this);
    resize(windowSizeFor(host->size(), host->size()));
    fitCanvas();
}

ScaledWindow::~ScaledWindow() {
    m_host->removeEventFilter(this);
    if (QGraphicsProxyWidget* proxy = m_host->graphicsProxyWidget()) proxy->setWidget(nullptr);
}

void ScaledWindow::fitTo(const QRect& room) {
    if (room.isEmpty()) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QSize size = windowSizeFor(m_host->size(), room.size() - QSize(FrameWidth, FrameHeight));
    resize(size);
    move(room.x() + (room.width() - size.width()) / 2,
         room.y() + (room.height() - FrameHeight - size.height()) / 2);
}

void ScaledWindow::fitToScreen() {
    fitTo(roomOn(this));
}

void ScaledWindow::fitCanvas() {
    m_canvas = m_host->size();
    scene()->setSceneRect(QRectF(QPointF(0, 0), m_canvas));
    m_scale = scaleFor(m_canvas, viewport()->size());
    setTransform(QTransform::fromScale(m_scale, m_scale));
    centerOn(scene()->sceneRect().center());
}

QRect ScaledWindow::canvasRect() const {
    return mapFromScene(scene()->sceneRect()).boundingRect();
}

void ScaledWindow::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitCanvas();
}

bool ScaledWindow::eventFilter(QObject* watched, QEvent* event) {
    // The canvas turned between portrait and landscape: the window takes the turned canvas's
    // size on its screen where it can, and the canvas is fitted to whatever size it has.
    if (watched == m_host && event->type() == QEvent::Resize && m_host->size() != m_canvas) {
        if (isVisible()) fitToScreen();
        fitCanvas();
    }
    return QGraphicsView::eventFilter(watched, event);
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
    QWidget* screen = (*it)(this);
    if (!screen) {
        logError(QStringLiteral("Screen failed to build: ") + name);
        return;
    }
    if (screen->objectName().isEmpty()) screen->setObjectName(name);
    if (m_built) m_built(screen);
    if (screen->parentWidget() != this) screen->setParent(this);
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

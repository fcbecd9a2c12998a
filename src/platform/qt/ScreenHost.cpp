#include "ScreenHost.h"
#include "TouchScrolling.h"
#include "platform/Platform.h"
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

namespace zuvo {

ScreenHost::ScreenHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHost"));
    auto* router = new TouchRouter(this, this, [](QPointF at) { return at; });
    router->setBackGesture([this] { backKey(); });
    resize(CanvasWidth, CanvasHeight);
}

QSize ScreenHost::fittedSize(const QSize& available) {
    return {qBound(1, available.width(), int(CanvasWidth)),
            qBound(1, available.height(), int(CanvasHeight))};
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

void ScreenHost::fitToScreen() {
    const QRect room = roomOn(this);
    if (room.isEmpty()) return;
    const QSize size = fittedSize(room.size() - QSize(FrameWidth, FrameHeight));
    resize(size);
    move(room.x() + (room.width() - size.width()) / 2, room.y());
}

void ScreenHost::turnWindow(Orientation o) {
    QWidget* top = window();
    if (QGraphicsProxyWidget* proxy = graphicsProxyWidget())
        if (proxy->scene() && !proxy->scene()->views().isEmpty())
            top = proxy->scene()->views().constFirst()->window();
    const QSize s = top->size();
    const bool landscape = s.width() > s.height();
    if (landscape == (o == Orientation::Landscape)) return;
    if (top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        logInfo(
            QStringLiteral("The window cannot turn; the screen lays out for the window it has"));
        return;
    }
    top->resize(s.height(), s.width());
    // Turned, the window stays on its screen, centred across it: a landscape window grown from
    // a portrait one's corner would run off the screen's right edge.
    const QRect room = roomOn(top);
    if (!room.isEmpty())
        top->move(room.x() + std::max(0, (room.width() - top->width()) / 2),
                  std::max(room.y(), std::min(top->y(), room.bottom() - top->height())));
}

double ScreenHost::fitScale() const {
    const QRect room = roomOn(this);
    if (room.isEmpty()) return 1.0;
    return std::min({1.0, double(room.width() - FrameWidth) / CanvasWidth,
                     double(room.height() - FrameHeight) / CanvasHeight});
}

ScaledWindow::ScaledWindow(ScreenHost* host, double factor) : m_host(host), m_scale(factor) {
    setObjectName(QStringLiteral("ScaledWindow"));
    setWindowTitle(host->windowTitle());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
    // The whole canvas repaints as one: partial updates of a scaled proxy leave seams.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setScene(new QGraphicsScene(this));
    // The host keeps the shape it has (a screen may have turned it already).
    const QSize start = host->width() > host->height() ? QSize(CanvasHeight, CanvasWidth)
                                                       : QSize(CanvasWidth, CanvasHeight);
    host->resize(start);
    QGraphicsProxyWidget* proxy = scene()->addWidget(host);
    // Fingers on the scaled picture reach the screens below them (see TouchScrolling.h).
    auto* router = new TouchRouter(viewport(), host, [this, proxy](QPointF at) {
        return proxy->mapFromScene(mapToScene(at.toPoint()));
    });
    router->setBackGesture([host] { host->backKey(); });
    resize((QSizeF(start) * m_scale).toSize());
    fit();
    const QRect room = roomOn(this);
    if (!room.isEmpty()) move(room.x() + (room.width() - width()) / 2, room.y());
}

ScaledWindow::~ScaledWindow() {
    if (QGraphicsProxyWidget* proxy = m_host->graphicsProxyWidget()) proxy->setWidget(nullptr);
}

QSize ScaledWindow::hostSizeFor(const QSize& room, double* scale) {
    const QSize r = room.expandedTo(QSize(1, 1));
    const bool landscape = r.width() > r.height();
    const QSize canvas =
        landscape ? QSize(CanvasHeight, CanvasWidth) : QSize(CanvasWidth, CanvasHeight);
    const double s =
        std::min(double(r.width()) / canvas.width(), double(r.height()) / canvas.height());
    if (scale) *scale = s;
    // The long side grows past the canvas; rounding down keeps the host inside the window.
    return {std::max(canvas.width(), int(r.width() / s + 1e-6)),
            std::max(canvas.height(), int(r.height() / s + 1e-6))};
}

void ScaledWindow::fit() {
    const QSize hostSize = hostSizeFor(viewport()->size(), &m_scale);
    if (m_host->size() != hostSize) m_host->resize(hostSize);
    scene()->setSceneRect(QRectF(QPointF(0, 0), hostSize));
    resetTransform();
    scale(m_scale, m_scale);
    centerOn(scene()->sceneRect().center());
}

void ScaledWindow::keyReleaseEvent(QKeyEvent* e) {
    // Escape with nothing focused in the screens reaches the window itself.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
        m_host->backKey();
        e->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(e);
}

void ScaledWindow::resizeEvent(QResizeEvent* e) {
    QGraphicsView::resizeEvent(e);
    fit();
}

std::unique_ptr<ScaledWindow> showOnScreen(ScreenHost& host) {
    const QRect room = roomOn(&host);
    const bool portraitScreen = room.height() > room.width() &&
                                QGuiApplication::platformName() != QLatin1String("offscreen");
    const double scale = host.fitScale();
    if (!portraitScreen && scale >= 0.999) {
        host.fitToScreen();
        host.show();
        return nullptr;
    }
    auto window = std::make_unique<ScaledWindow>(&host, scale);
    if (portraitScreen) {
        // A phone's shell gives the window the whole screen: no title bar of the app's own.
        window->setWindowFlag(Qt::FramelessWindowHint);
        window->showMaximized();
    } else {
        window->show();
    }
    return window;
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

void ScreenHost::backKey() {
    // The screens decide what the back key does, and whether the device has one at all.
    if (!m_current) return;
    QPointer<QWidget> screen = m_current;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
    if (screen) QCoreApplication::sendEvent(screen, &release);
}

void ScreenHost::keyReleaseEvent(QKeyEvent* e) {
    // Escape, unused by the widget that had it, is the back key (a keyboard on a Linux phone).
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
        backKey();
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void ScreenHost::mouseReleaseEvent(QMouseEvent* e) {
    // A mouse's back button is the back key too.
    if (e->button() == Qt::BackButton) {
        backKey();
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

} // namespace zuvo

#pragma once
#include "platform/Device.h"
#include "platform/Screens.h"
#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace zuvo {

// The app window: shows one screen at a time on the 750 x 1334 design canvas. The same host
// runs offscreen in tests.
class ScreenHost : public QWidget, public Screens {
    Q_OBJECT
  public:
    static constexpr int CanvasWidth = zuvo::CanvasWidth;
    static constexpr int CanvasHeight = zuvo::CanvasHeight;

    explicit ScreenHost(QWidget* parent = nullptr);
    // The window size that shows the canvas on a screen with `available` room (window frame
    // already taken off): the canvas itself, cut down to the room there is; the screens lay
    // themselves out in what is left, scrolling where they must.
    static QSize fittedSize(const QSize& available);
    // Sizes and places the window on the screen it opens on (call before show()).
    void fitToScreen();
    // How much the canvas must shrink to fit the screen it opens on (1 when it fits as it is).
    double fitScale() const;
    // Turns the window to the orientation a screen asks for. A window the shell has fitted to
    // the screen (maximized or full screen, as on a phone) cannot turn: it keeps its shape and
    // the screens lay out for the window they have.
    void turnWindow(Orientation o);
    void registerScreen(const QString& name, ScreenFactory factory) override;
    bool hasScreen(const QString& name) const override { return m_factories.contains(name); }
    void load(const QString& name) override;
    void loadInBackground(const QString& name, std::function<void(double)> progress) override;
    QWidget* current() const override { return m_current; }
    // Runs on every newly built screen before it is shown (the app gives it its style).
    void setScreenBuilt(std::function<void(QWidget*)> built) { m_built = std::move(built); }
    QString currentName() const override { return m_currentName; }
    // The back key, pressed and released on the current screen: what a phone's back key, a
    // Linux phone's back gesture and Escape do.
    void backKey();

  signals:
    void screenChanged(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QMap<QString, ScreenFactory> m_factories;
    std::function<void(QWidget*)> m_built;
    QPointer<QWidget> m_current;
    QString m_currentName;
    int m_pendingLoad = 0;
};

// The app window on a screen smaller than the canvas: the host drawn whole and scaled, as a
// phone scales its design units to its screen (Qt's own scale factors below 1 draw nothing
// readable on X11). Input reaches the host's widgets through the scene. Whatever size the
// window is given, the canvas's short side fills the window's short side and the host grows
// along the long side, so the window is filled on any aspect, with nothing cut off.
class ScaledWindow : public QGraphicsView {
    Q_OBJECT
  public:
    // Opens at the canvas's size times `factor`.
    ScaledWindow(ScreenHost* host, double factor);
    ~ScaledWindow() override; // the host is not the scene's: it is handed back, not deleted
    double canvasScale() const { return m_scale; }
    // The host's size and the scale that fill a window of `room` (logical pixels).
    static QSize hostSizeFor(const QSize& room, double* scale = nullptr);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    void fit();
    ScreenHost* m_host;
    double m_scale;
};

// Shows the host on the screen it opens on and returns the window that holds it, when that is
// not the host itself. A portrait screen (a phone or an upright tablet) gets a window that
// fills it; on a desktop the window has the canvas's shape, at its own size where it fits.
std::unique_ptr<ScaledWindow> showOnScreen(ScreenHost& host);

} // namespace zuvo

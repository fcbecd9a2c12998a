#pragma once
#include "platform/Screens.h"
#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QWidget>

namespace zuvo {

// The design canvas (750 x 1334, or 1334 x 750 turned): shows one screen at a time. The app
// shows it in a ScaledWindow; tests use the host as it is, offscreen.
class ScreenHost : public QWidget, public Screens {
    Q_OBJECT
  public:
    static constexpr int CanvasWidth = zuvo::CanvasWidth;
    static constexpr int CanvasHeight = zuvo::CanvasHeight;

    explicit ScreenHost(QWidget* parent = nullptr);
    void registerScreen(const QString& name, ScreenFactory factory) override;
    bool hasScreen(const QString& name) const override { return m_factories.contains(name); }
    void load(const QString& name) override;
    void loadInBackground(const QString& name, std::function<void(double)> progress) override;
    QWidget* current() const override { return m_current; }
    // Runs on every newly built screen before it is shown (the app gives it its style).
    void setScreenBuilt(std::function<void(QWidget*)> built) { m_built = std::move(built); }
    QString currentName() const override { return m_currentName; }

  signals:
    void screenChanged(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    QMap<QString, ScreenFactory> m_factories;
    std::function<void(QWidget*)> m_built;
    QPointer<QWidget> m_current;
    QString m_currentName;
    int m_pendingLoad = 0;
};

// The app window: the host's canvas drawn whole, fitted to the window and centred in it, in
// either orientation (a phone scales its design units to its screen the same way; Qt's own
// scale factors below 1 draw nothing readable on X11). The canvas draws 1:1 where it fits and
// is scaled down where it does not; it is fitted again whenever the window changes size or the
// canvas turns. Input reaches the host's widgets through the scene.
class ScaledWindow : public QGraphicsView {
    Q_OBJECT
  public:
    explicit ScaledWindow(ScreenHost* host);
    ~ScaledWindow() override; // the host is not the scene's: it is handed back, not deleted

    // How much a canvas of `canvas` shrinks to fit `room` (1 when it fits as it is).
    static double scaleFor(const QSize& canvas, const QSize& room);
    // The window for a canvas on a screen with `room` (window frame already taken off).
    static QSize windowSizeFor(const QSize& canvas, const QSize& room);
    // Sizes the window for the canvas on the screen's free area `room` and centres it there
    // (a window the platform keeps at its own size, maximised or full screen, keeps it).
    void fitTo(const QRect& room);
    // fitTo() the screen the window is on.
    void fitToScreen();
    // The canvas as drawn, in the window's coordinates, and its scale.
    QRect canvasRect() const;
    double canvasScale() const { return m_scale; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitCanvas();
    ScreenHost* m_host;
    double m_scale = 1.0;
    QSize m_canvas;
};

} // namespace zuvo

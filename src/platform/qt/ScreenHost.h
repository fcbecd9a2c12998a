#pragma once
#include "platform/Screens.h"
#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QWidget>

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

// The app window on a screen smaller than the canvas: the host drawn whole and scaled down, as
// a phone scales its design units to its screen (Qt's own scale factors below 1 draw nothing
// readable on X11). Input reaches the host's widgets through the scene.
class ScaledWindow : public QGraphicsView {
    Q_OBJECT
  public:
    ScaledWindow(ScreenHost* host, double factor);
    ~ScaledWindow() override; // the host is not the scene's: it is handed back, not deleted

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fit();
    ScreenHost* m_host;
    double m_scale;
};

} // namespace zuvo

// The yardstick of the cold-start benchmark: a bare Qt Widgets window showing one label (its
// text the first argument, "Sign in" without one), sized like the app's window, that prints
// "first-paint" once the label has been painted and then stops, as the app does.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <csignal>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QObject* label) : m_label(label) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == m_label) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::printf("first-paint\n");
                std::fflush(stdout);
                // Held still so the benchmark reads the memory of this moment.
                raise(SIGSTOP);
            });
        }
        return false;
    }

  private:
    QObject* m_label;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* col = new QVBoxLayout(&window);
    auto* label =
        new QLabel(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Sign in"), &window);
    col->addWidget(label);
    FirstPaint mark(label);
    // The app's window: the 750 x 1334 canvas fitted to the screen's height.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const int h = room.height() - 48;
    window.resize(h * 750 / 1334, h);
    window.show();
    return app.exec();
}

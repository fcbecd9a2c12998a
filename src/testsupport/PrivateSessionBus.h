#pragma once
// A session bus of the test's own (dbus-daemon), made the process's session bus: nothing a
// test does on it reaches the desktop's real services.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

namespace zuvo {

class PrivateSessionBus {
  public:
    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it; false, with `why`, when
    // there is no dbus-daemon or it does not start.
    bool start(QString* why) {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            *why = QStringLiteral("dbus-daemon is needed for a private session bus");
            return false;
        }
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000)) {
            *why = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        m_address = m_daemon.readLine().trimmed();
        if (m_address.isEmpty()) {
            *why = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        return true;
    }
    QString address() const { return QString::fromUtf8(m_address); }
    ~PrivateSessionBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

  private:
    QProcess m_daemon;
    QByteArray m_address;
};

} // namespace zuvo

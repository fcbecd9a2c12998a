#pragma once
// Reads a child process's standard output until a line of it says `marker`.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>

// True once `marker` is in what `process` printed (collected in `out`), false when it ends or
// `ms` pass first.
inline bool readUntil(QProcess& process, const QByteArray& marker, int ms, QByteArray* out) {
    QDeadlineTimer deadline(ms);
    while (!out->contains(marker) && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        *out += process.readAllStandardOutput();
    }
    *out += process.readAllStandardOutput();
    return out->contains(marker);
}

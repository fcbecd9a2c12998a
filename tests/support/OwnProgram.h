#pragma once
// Starts a program of this build (the stand-in server, the app) from a test. In a cross-built
// run the test itself runs under an emulator, and ctest names it in ZUVO_EMULATOR: the
// program then runs through the same one. Tools of the build machine (dbus-daemon, ffmpeg,
// parecord) are started directly.
#include <QProcess>
#include <QStringList>

inline void startOwnProgram(QProcess& process, const QString& program, const QStringList& args) {
    const QString emulator = qEnvironmentVariable("ZUVO_EMULATOR");
    if (emulator.isEmpty())
        process.start(program, args);
    else
        process.start(emulator, QStringList{program} + args);
}

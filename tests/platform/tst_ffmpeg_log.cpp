// FFmpeg's own lines (its hardware-decoder probing, say) join the app's log once a player has
// loaded the media backend: none of them reaches the terminal.
#include "platform/qt/QtMedia.h"
#include <QTemporaryFile>
#include <QtTest>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

using namespace zuvo;

namespace {
QStringList g_lines;
void keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
    g_lines << QString::fromLatin1(context.category) + QLatin1Char(' ') + text;
}

int findAvutil(dl_phdr_info* info, size_t, void* out) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/libavutil.so")) {
        *static_cast<const char**>(out) = info->dlpi_name;
        return 1;
    }
    return 0;
}
} // namespace

class TstFFmpegLog : public QObject {
    Q_OBJECT
  private slots:
    void ffmpegLinesGoToTheLog() {
        QtVideoPlayer player(nullptr); // loads the media backend, and FFmpeg with it
        const char* path = nullptr;
        dl_iterate_phdr(findAvutil, &path);
        QVERIFY2(path, "the media backend loaded no FFmpeg");
        void* lib = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(lib);
        using AvLog = void (*)(void*, int, const char*, ...);
        auto avLog = reinterpret_cast<AvLog>(dlsym(lib, "av_log"));
        QVERIFY(avLog);

        // What FFmpeg writes while it probes for a decoder the machine lacks, at its error
        // level, with the terminal (stderr) read back.
        QTemporaryFile terminal;
        QVERIFY(terminal.open());
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        dup2(terminal.handle(), STDERR_FILENO);
        const QtMessageHandler before = qInstallMessageHandler(keep);
        avLog(nullptr, 16, "Cannot load %s\n", "libcuda.so.1");
        avLog(nullptr, 48, "a debug line FFmpeg itself would not show\n");
        qInstallMessageHandler(before);
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        dlclose(lib);

        QFile written(terminal.fileName()); // read from its start, not where stderr left off
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray());
        QCOMPARE(g_lines, QStringList{"zuvo.ffmpeg FFmpeg: Cannot load libcuda.so.1"});
    }
};

QTEST_MAIN(TstFFmpegLog)
#include "tst_ffmpeg_log.moc"

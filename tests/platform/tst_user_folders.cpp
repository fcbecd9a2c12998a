// A Linux phone's storage for the app: the attachment picker walks the user's folders (as the
// XDG user directories name them), and opened documents go to the app's folder of the user's
// documents.
#include "platform/qt/QtFiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuvo;

class TstUserFolders : public QObject {
    Q_OBJECT
  private slots:
    void rootsAreTheUserFolders() {
        QTemporaryDir home;
        const QString h = home.path();
        for (const char* dir : {"Docs", "Music", "Downloads"})
            QVERIFY(QDir(h).mkpath(dir));
        QVERIFY(QDir(h).mkpath(".config"));
        QFile dirs(h + "/.config/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Pictures is only the home folder (not set up), Videos names no folder that exists,
        // and Downloads comes twice (as music too).
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_MUSIC_DIR=\"$HOME/Downloads\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
        dirs.close();
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", h.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (h + "/.config").toLocal8Bit());
        const QStringList roots = QtFiles::userFolders();
        const QString documents = QtFiles::userDocumentFolder();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(roots, QStringList({h + "/Docs", h + "/Downloads"}));
        QCOMPARE(documents, h + "/Docs/Zuvo/");
    }

    // Android keeps its folder below the device root; a user's folder replaces it elsewhere.
    void documentFolder() {
        QtFiles android(QStringLiteral("/data/device"));
        QCOMPARE(android.documentFolder(),
                 QStringLiteral("/data/device/storage/emulated/0/ZuvoApp/"));
        QVERIFY(!android.rootFilesOffered());
        QtFiles phone(QStringLiteral("/data/device"), {QStringLiteral("/home/u/Documents")});
        phone.setDocumentFolder(QStringLiteral("/home/u/Documents/Zuvo/"));
        QCOMPARE(phone.documentFolder(), QStringLiteral("/home/u/Documents/Zuvo/"));
    }
};

QTEST_GUILESS_MAIN(TstUserFolders)
#include "tst_user_folders.moc"

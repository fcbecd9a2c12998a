// The real credential adapter on a desktop whose secret service refuses every call, and on one
// with no store at all: the password is simply not remembered. Nothing falls back to plain text: no
// file below the test's home holds the password afterwards, and reading it back finds nothing.
#include "platform/Platform.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/QtCredentials.h"
#include "testsupport/PrivateSessionBus.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuvo;

namespace {
// Answers every call on every path with an error, as a locked or broken store does.
class RefusingStore : public QDBusVirtualObject {
  public:
    int calls = 0;
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        ++calls;
        c.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                  QStringLiteral("the store refuses")));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};
} // namespace

class TstCredentials : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void failingStoreKeepsNothing_data();
    void failingStoreKeepsNothing();

  private:
    QTemporaryDir m_home;
    PrivateSessionBus m_bus;
    RefusingStore m_store;
};

void TstCredentials::initTestCase() {
    // A private session bus and home: nothing here reaches the desktop's real store.
    QString why;
    if (!m_bus.start(&why)) QSKIP(qPrintable(why));
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, m_home.path().toUtf8());

    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), "store");
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerVirtualObject(QStringLiteral("/"), &m_store, QDBusConnection::SubPath));
}

void TstCredentials::failingStoreKeepsNothing_data() {
    QTest::addColumn<bool>("storeOnTheBus");
    QTest::newRow("a store that refuses") << true;
    QTest::newRow("no store at all") << false;
}

void TstCredentials::cleanupTestCase() {
    QDBusConnection::disconnectFromBus("store");
}

void TstCredentials::failingStoreKeepsNothing() {
    QFETCH(bool, storeOnTheBus);
    QDBusConnection bus = QDBusConnection("store");
    // The Secret Service and KWallet, whichever the key chain library tries.
    for (const char* name : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6"})
        if (storeOnTheBus)
            QVERIFY(bus.registerService(QString::fromLatin1(name)));
        else
            bus.unregisterService(QString::fromLatin1(name));
    m_store.calls = 0;
    FakeLog log;
    Platform p;
    p.log = &log;
    installPlatform(p);
    const QString secret = QStringLiteral("pw-7f3a9c-not-kept");
    QtCredentials store(QStringLiteral("ZuvoTest"));
    store.write(QStringLiteral("Password"), secret);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Credential store unavailable")), 30000);

    QObject context;
    std::optional<std::pair<bool, QString>> got;
    store.read(QStringLiteral("Password"), &context,
               [&](bool found, const QString& value) { got = std::make_pair(found, value); });
    QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), 30000);
    installPlatform(Platform{});
    QCOMPARE(got->first, false);
    QCOMPARE(got->second, QString());
    if (storeOnTheBus) QVERIFY2(m_store.calls > 0, "the fake store was never asked");

    QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(secret.toUtf8()), qPrintable(f.fileName()));
    }
}

QTEST_MAIN(TstCredentials)
#include "tst_credentials.moc"

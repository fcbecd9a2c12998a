// The gallery pick through the desktop portal's file chooser, against a stand-in portal on a
// private session bus: what it is asked (one file, the kind's filter, the title), and what the
// picker hands back for a choice, a cancel, a portal without a chooser and a screen that went.
#include "platform/qt/PortalFileChooser.h"
#include "testsupport/PrivateSessionBus.h"
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QtTest>

using namespace zuvo;

namespace {
// Stands in for org.freedesktop.portal.Desktop: answers OpenFile with the request path its
// token names, then sends the request's Response.
class StandInPortal : public QDBusVirtualObject {
  public:
    bool hasChooser = true;
    uint code = 0;
    QStringList uris;
    QString title;
    QVariantMap options;
    QString filterText; // the filters as "name:type:pattern;..."
    QDBusConnection* bus = nullptr;
    int calls = 0;

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.member() != QLatin1String("OpenFile")) return false;
        ++calls;
        if (!hasChooser) {
            c.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                      QStringLiteral("no file chooser")));
            return true;
        }
        title = m.arguments().value(1).toString();
        options = qdbus_cast<QVariantMap>(m.arguments().value(2));
        filterText = readFilters(options.value(QStringLiteral("filters")));
        QString sender = m.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        if (!uris.isEmpty()) results.insert(QStringLiteral("uris"), uris);
        response << code << results;
        c.send(response);
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

  private:
    static QString readFilters(const QVariant& v) {
        QStringList out;
        const QDBusArgument arg = v.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString name;
            arg.beginStructure();
            arg >> name;
            arg.beginArray();
            while (!arg.atEnd()) {
                uint type = 0;
                QString pattern;
                arg.beginStructure();
                arg >> type >> pattern;
                arg.endStructure();
                out << QStringLiteral("%1:%2:%3").arg(name).arg(type).arg(pattern);
            }
            arg.endArray();
            arg.endStructure();
        }
        arg.endArray();
        return out.join(QLatin1Char(';'));
    }
};
} // namespace

class TstPortalChooser : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QString why;
        QVERIFY2(m_bus.start(&why), qPrintable(why));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // No portal yet: the picker falls back to the file dialog.
        QVERIFY(!PortalFileChooser::available());
        // The portal has a connection of its own, as a separate process would.
        m_portalBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("portal")));
        QVERIFY(m_portalBus->isConnected());
        m_portal.bus = m_portalBus.get();
        QVERIFY(m_portalBus->registerVirtualObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal));
        QVERIFY(m_portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(PortalFileChooser::available());
    }
    void cleanupTestCase() {
        if (m_portalBus) QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    void answers_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QString>("path"); // what the picker hands back; "unavailable" for none
        QTest::newRow("a picture chosen")
            << false << 0u << QStringList{"file:///home/u/Pictures/a%20b.png"}
            << "/home/u/Pictures/a b.png";
        QTest::newRow("a video chosen")
            << true << 0u << QStringList{"file:///home/u/Videos/c.mp4"} << "/home/u/Videos/c.mp4";
        QTest::newRow("cancelled") << false << 1u << QStringList() << "";
        QTest::newRow("ended otherwise") << false << 2u << QStringList() << "";
        QTest::newRow("no local file")
            << false << 0u << QStringList{"https://example.org/x.png"} << "";
    }
    void answers() {
        QFETCH(bool, video);
        QFETCH(uint, code);
        QFETCH(QStringList, uris);
        QFETCH(QString, path);
        m_portal.hasChooser = true;
        m_portal.code = code;
        m_portal.uris = uris;
        QObject screen;
        QStringList got;
        bool unavailable = false;
        PortalFileChooser::open(
            video ? GalleryKind::Video : GalleryKind::Image, QStringLiteral("選擇相片"), &screen,
            [&got](const QString& p) { got << p; }, [&unavailable] { unavailable = true; });
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got.first(), path);
        QVERIFY(!unavailable);
        QCOMPARE(m_portal.title, QStringLiteral("選擇相片"));
        QCOMPARE(m_portal.options.value(QStringLiteral("multiple")).toBool(), false);
        QCOMPARE(m_portal.filterText,
                 video ? QStringLiteral("Videos:1:video/mp4;Videos:1:video/quicktime")
                       : QStringLiteral("Pictures:1:image/*"));
    }

    // A portal without a file chooser: the caller's fallback (the file dialog) runs.
    void noChooserFallsBack() {
        m_portal.hasChooser = false;
        QObject screen;
        bool unavailable = false, done = false;
        PortalFileChooser::open(
            GalleryKind::Image, QString(), &screen, [&done](const QString&) { done = true; },
            [&unavailable] { unavailable = true; });
        QTRY_VERIFY(unavailable);
        QVERIFY(!done);
    }

    // The screen that asked is gone when the answer comes: nothing runs.
    void goneScreenGetsNothing() {
        m_portal.hasChooser = true;
        m_portal.code = 0;
        m_portal.uris = {QStringLiteral("file:///home/u/a.png")};
        const int before = m_portal.calls;
        bool ran = false;
        {
            QObject screen;
            PortalFileChooser::open(
                GalleryKind::Image, QString(), &screen, [&ran](const QString&) { ran = true; },
                [&ran] { ran = true; });
        }
        QTRY_COMPARE(m_portal.calls, before + 1);
        // Let the answer arrive and be dropped.
        QObject later;
        bool after = false;
        PortalFileChooser::open(GalleryKind::Image, QString(), &later,
                                [&after](const QString&) { after = true; }, {});
        QTRY_VERIFY(after);
        QVERIFY(!ran);
    }

  private:
    PrivateSessionBus m_bus;
    std::unique_ptr<QDBusConnection> m_portalBus;
    StandInPortal m_portal;
};

QTEST_GUILESS_MAIN(TstPortalChooser)
#include "tst_portal_chooser.moc"

// The learning record's storybook cover through the real HTTPS adapter, against a scripted TLS
// server: a cover path that would lead to another host fetches nothing there.
#include "ScriptedTlsServer.h"
#include "app/ControllerSystem.h"
#include "platform/qt/QtHttp.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace zuvo;

// Loads the learning record screen once per cover value and watches which of two local TLS servers
// is asked for the picture. The one named api plays the app's own API and hands out a storybook
// whose cover text comes from the data row; other plays the foreign host. A row passes when other
// has no hits and the cover widget shows the picture only for the plain path.
class E2eHostileCover : public QObject {
    Q_OBJECT

  private slots:
    void coverStaysOnTheApiHost_data() {
        QTest::addColumn<QString>("cover"); // %1: the other host's port
        QTest::addColumn<QString>("sprite");
        QTest::newRow("on the API host") << "/c/s.png"
                                         << "picture";
        // Simply appended to a base address that ends in a host and port, this would turn
        // everything before the @ into the user part of the URL, and the request would go to the
        // other server's port.
        QTest::newRow("another host after @") << "@127.0.0.1:%1/cover.png"
                                              << "(none)";
        QTest::newRow("another port") << ":%1/cover.png"
                                      << "(none)";
    }
    void coverStaysOnTheApiHost() {
        QFETCH(QString, cover);
        QFETCH(QString, sprite);
        TestPlatform tp;
        QtHttp http;
        ScriptedTlsServer api, other;
        QVERIFY2(api.listen(), qPrintable(api.errorString()));
        QVERIFY2(other.listen(), qPrintable(other.errorString()));
        QVERIFY(http.addTrustedCa(QString::fromLocal8Bit(qgetenv("ZUVO_CERT_DIR")) + "/ca.pem"));
        Platform p = platform();
        p.http = &http;
        installPlatform(p);
        ControllerSystem::SetApiBases(api.base(), api.base() + "/");
        ControllerSystem* s = tp.session;
        s->Status = QStringLiteral("Student");
        s->Status_ID = 9;
        s->Account = QStringLiteral("S1001");
        s->NowSubject = QStringLiteral("KE1");
        s->Language = 0;
        s->UserRights.onLineSound = s->UserRights.book = 1;

        QImage img(40, 60, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        img.save(&buf, "PNG");
        api.answer("/api/appCourse/getCourseByCode/KE1",
                   ScriptedTlsServer::ok(R"([{"datas":[{"type":"0","units":[
                        {"Id":511,"review":0,"title":"Unit 1"}]}]}])"));
        // The inner arg puts the other server's port into the cover text, and the outer one puts
        // that text into the JSON. A cover without %1 stays as it is.
        api.answer("/api/appOnlineSound/getSound/511",
                   ScriptedTlsServer::ok(QStringLiteral(R"([{"title":"Storybook","cover":"%1"}])")
                                             .arg(cover.arg(other.port()))
                                             .toUtf8()));
        api.answer("/c/s.png", ScriptedTlsServer::ok(png, "image/png"));
        // This answer is a valid PNG, so a request that did get through would be able to show a
        // picture and not just end in a load error.
        other.answer("/cover.png", ScriptedTlsServer::ok(png, "image/png"));

        registerRecordScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        QTRY_COMPARE(api.count("/api/appOnlineSound/getSound/511"), 1);
        QWidget* ebook = tp.find(QStringLiteral("EBookImage"));
        QVERIFY(ebook);
        if (sprite == "picture") {
            QTRY_COMPARE(ebook->property("sprite").toString(), sprite);
            QCOMPARE(api.count("/c/s.png"), 1);
        } else {
            // Zero hits alone would hold at once, before the screen had even looked at the cover.
            // The wait therefore ends on either the log line or a hit.
            QTRY_VERIFY(tp.log.contains(QStringLiteral("storybook cover")) ||
                        !other.hits.isEmpty());
            QTest::qWait(300); // a request to the other host would have arrived by now
            QCOMPARE(other.hits.size(), 0);
            QVERIFY(ebook->property("sprite").toString() != "picture");
        }
        QCOMPARE(other.hits.size(), 0);
    }
};

QTEST_MAIN(E2eHostileCover)
#include "tst_e2e_hostile_cover.moc"

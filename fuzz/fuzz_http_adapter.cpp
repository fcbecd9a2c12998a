// The real HTTP adapter against a server whose answers are the input: its first byte picks the
// request kind, then each NUL-separated part answers one connection in turn ("{self}" and
// "{other}" stand for the server's own address and another host's). Plain HTTP on loopback:
// the certificate checks are not what is fuzzed here, the redirect and limit handling is.
// Rules: nothing ever reaches the other host; the outcome comes exactly once; a body over its
// kind's limit is never handed over; a picture never decodes past its pixel cap.
#include "FuzzSupport.h"
#include "platform/HttpRules.h"
#include "platform/qt/QtHttp.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>

using namespace zuvo;

namespace {

struct Stage {
    QTcpServer self, other;
    std::deque<QByteArray> answers;
    int otherConnections = 0;
    QtHttp http;
    HttpLimits limits;

    Stage() {
        self.listen(QHostAddress::LocalHost);
        other.listen(QHostAddress::LocalHost);
        QObject::connect(&self, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = self.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (s->property("answered").toBool()) return;
                    s->setProperty("answered", true);
                    if (!answers.empty()) {
                        s->write(answers.front());
                        answers.pop_front();
                    }
                    s->disconnectFromHost();
                });
            }
        });
        QObject::connect(&other, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = other.nextPendingConnection()) {
                ++otherConnections;
                s->deleteLater();
            }
        });
        limits.replyBytes = limits.pictureBytes = limits.soundBytes = 4096;
        limits.downloadBytes = 8192;
        limits.transferTimeoutMs = 1000;
        limits.replyDeadlineMs = 2000;
        limits.rateWindowMs = 2000;
        http.setLimits(limits);
    }
    QByteArray fill(QByteArray a) const {
        a.replace("{self}", "http://127.0.0.1:" + QByteArray::number(self.serverPort()));
        a.replace("{other}", "http://127.0.0.1:" + QByteArray::number(other.serverPort()));
        return a;
    }
};

Stage& stage() {
    static int argc = 1;
    static char name[] = "fuzz-http";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static Stage* s = new Stage;
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Stage& st = stage();
    const int pick = data[0] % 7;
    QList<QByteArray> parts = fuzz::bytes(data + 1, size - 1).split('\0');
    st.answers.clear();
    for (const QByteArray& p : parts)
        st.answers.push_back(st.fill(p));
    st.otherConnections = 0;

    int outcomes = 0;
    Reply got;
    qint64 streamed = 0;
    QObject ctx;
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/x").arg(st.self.serverPort());
    RequestKind kind = RequestKind::Get;
    if (pick == 6) {
        StreamHandlers h;
        h.data = [&](const QByteArray& piece) { streamed += piece.size(); };
        h.done = [&](const Reply& r) {
            ++outcomes;
            got = r;
        };
        st.http.stream(url, 4096, &ctx, h);
    } else {
        const RequestKind kinds[] = {RequestKind::Get,      RequestKind::FormPost,
                                     RequestKind::JsonPost, RequestKind::Texture,
                                     RequestKind::Audio,    RequestKind::File};
        kind = kinds[pick];
        Request req;
        req.kind = kind;
        req.url = url;
        if (kind == RequestKind::FormPost) {
            FormPart p;
            p.name = QStringLiteral("Password");
            p.value = QStringLiteral("secret");
            req.form = {p};
        }
        if (kind == RequestKind::JsonPost) req.json = "{\"a\":1}";
        st.http.send(req, &ctx, [&](const Reply& r) {
            ++outcomes;
            got = r;
        });
    }
    QElapsedTimer t;
    t.start();
    while (outcomes == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents(); // anything that would come after the outcome
    FUZZ_CHECK(outcomes == 1, QString::number(outcomes));
    FUZZ_CHECK(st.otherConnections == 0, got.error);
    const qint64 limit = pick == 6 ? 4096 : st.limits.limitFor(kind);
    FUZZ_CHECK(got.bytes.size() <= limit, QString::number(got.bytes.size()));
    FUZZ_CHECK(streamed <= 4096, QString::number(streamed));
    FUZZ_CHECK(!got.failed || got.picture.isNull(), got.error);
    FUZZ_CHECK(qint64(got.picture.width()) * got.picture.height() <= kMaxPicturePixels, QString());
    FUZZ_CHECK(got.failed == (got.status == 0 || got.status >= 400), got.error);
    return 0;
}

/*
 * Sets up a signed-in user on the fake platform and drives the messages screen with taps and
 * server replies. The constructor fills the session and registers the screens, open loads the
 * screen, openList taps a section and answers its list, and openItem taps a row and answers its
 * detail. Keep that order, since openList and openItem look up widgets that the step before put on
 * screen. Replies are given explicitly apart from the routed unread counts, so a test decides when
 * they arrive. lineNames and lines then read the detail page back.
 */
#pragma once
// A student on the messages screen, on the fake platform.
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/DetailsManager.h"
#include "messages/MessageScreen.h"
#include "messages/StudentMsgManager.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zuvo {

inline QByteArray pngBytes(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// A few bytes that read as an MPEG audio frame.
inline QByteArray mp3Bytes() {
    return QByteArray::fromHex("fffb904400000000000000000000");
}

struct MsgFixture {
    TestPlatform tp;

    // The status picks the name too: 9 gives Student, any other number gives Teacher. The account
    // s1001 is the one that own replies in test threads must carry.
    explicit MsgFixture(int statusId = 9) {
        ControllerSystem* s = tp.session;
        s->Status_ID = statusId;
        s->Status = statusId == 9 ? QStringLiteral("Student") : QStringLiteral("Teacher");
        s->Account = QStringLiteral("s1001");
        s->EnglishName = QStringLiteral("Amy");
        s->NowSchoolCode = QStringLiteral("B01");
        s->NowClassCode = QStringLiteral("C01");
        s->Language = 0;
        Rights& r = s->UserRights;
        r.messageClass_view = r.messageClassVote_view = r.messageSchool_view =
            r.messageSchoolVote_view = 1;
        r.messageClass_reply = r.messageClassVote_reply = r.messageSchool_reply =
            r.messageSchoolVote_reply = 1;
        tp.screens->registerScreen(QStringLiteral("Message"), buildMessageScreen);
        tp.screens->registerScreen(QStringLiteral("Progress"), [](QWidget*) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("Progress"));
            return w;
        });
    }

    // Opens the screen; the unread counts are answered with `counts` when given.
    void open(const QByteArray& counts = "[0,0,0,0,0]") {
        // The route goes in before the screen loads, so it is there for a count request sent
        // during loading. Passing an empty array sets no route for it.
        if (!counts.isEmpty())
            tp.http.route(QStringLiteral("unreadCount/"), FakeReply::json(counts));
        tp.screens->load(QStringLiteral("Message"));
        tp.settle();
    }
    StudentMsgManager* mgr() const { return StudentMsgManager::instance(); }
    DetailsManager* det() const { return DetailsManager::instance(); }
    QWidget* w(const QString& name) const { return tp.find(name); }
    QWidget* container() const { return w(QStringLiteral("DetailsContainer")); }

    // Opens the class (kind 0) or school list and answers it with `list` (sent with the
    // content type given, when one is).
    void openList(const QByteArray& list, int kind = 0, const QByteArray& contentType = {}) {
        QTest::mouseClick(w(kind == 0 ? QStringLiteral("classBtn") : QStringLiteral("schoolBtn")),
                          Qt::LeftButton);
        FakeReply reply = FakeReply::json(list);
        reply.contentType = contentType;
        // QVERIFY returns from this helper alone: on a missing request the test is marked failed
        // but its next statement still runs.
        QVERIFY(tp.http.replyTo(QStringLiteral("getMessagesForStudent"), reply));
        tp.advance(1.6);
    }
    QList<QAbstractButton*> rows(int kind = 0) const {
        QWidget* content =
            w(kind == 0 ? QStringLiteral("classContent") : QStringLiteral("schoolContent"));
        return content
                   ? content->findChildren<QAbstractButton*>(QStringLiteral("messageContainer"))
                   : QList<QAbstractButton*>();
    }
    // Taps row `i` and answers the detail (and the survey list, when given).
    void openItem(int i, const QByteArray& detail, const QByteArray& surveyList = "[]",
                  int kind = 0) {
        QTest::mouseClick(rows(kind).at(i), Qt::LeftButton);
        QVERIFY(tp.http.replyTo(QStringLiteral("getMessageDetail/"), FakeReply::json(detail)));
        // Null and empty differ here. The default answers with an empty list, while a
        // default-constructed QByteArray leaves the survey request open for the test.
        if (!surveyList.isNull())
            QVERIFY(tp.http.replyTo(QStringLiteral("getSurveyList/"), FakeReply::json(surveyList)));
        tp.settle();
    }
    // The detail lines in screen order, by object name.
    QStringList lineNames() const {
        QStringList out;
        QWidget* c = container();
        // Direct children only, so labels and buttons inside a line are not counted as lines.
        for (QWidget* l : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            out << l->objectName();
        return out;
    }
    template <class T = QWidget> QList<T*> lines(const QString& name) const {
        QList<T*> out;
        for (QWidget* l : container()->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (auto* t = qobject_cast<T*>(l)) out << t;
        return out;
    }
};

// One list entry as the server writes it.
inline QByteArray entry(int id, int type, const char* title, const char* read = "0",
                        const char* up = "0", const char* date = "2026-12-01T08:30:00") {
    // The last three values go in through one arg call, which fills their places in a single pass,
    // so a title holding %5 stays as written. Nothing is escaped: a quote in the title must
    // already be escaped for JSON.
    return QStringLiteral(
               R"({"content":"%1","Id":%2,"type":%3,"title":"%4","status":"2","startDate":"%5","endDate":"2027-01-31T00:00:00","up":"%6"})")
        .arg(QString::fromLatin1(read))
        .arg(id)
        .arg(type)
        .arg(QString::fromUtf8(title), QString::fromLatin1(date), QString::fromLatin1(up))
        .toUtf8();
}

} // namespace zuvo

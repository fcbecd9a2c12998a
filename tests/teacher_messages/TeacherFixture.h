/*
 * Puts a signed-in teacher in front of the message screen and plays the server's side for it. The
 * constructor installs the teacher messages, grants rights and registers the screen, but open()
 * has to load it before the accessors and list helpers are of use. openList() and openRow() tap
 * first and then answer the request that the tap sent, so a missing request fails inside the
 * helper. tentry() and detailOf() build the JSON that those two are given.
 */
#pragma once
// A teacher (or reviewer) on the messages screen, on the fake platform.
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/DetailsManager.h"
#include "messages/MessageScreen.h"
#include "messages/ui/MessageTemplates.h"
#include "teacher_messages/TeacherMsgManager.h"
#include "teacher_messages/TeacherPanels.h"
#include "teacher_messages/ui/TeacherRows.h"
#include "testsupport/TestPlatform.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zuvo {

struct TeacherFixture {
    TestPlatform tp;

    explicit TeacherFixture(int statusId = 2) {
        installTeacherMessages();
        ControllerSystem* s = tp.session;
        s->Status_ID = statusId;
        s->Status = QStringLiteral("Teacher");
        s->Account = QStringLiteral("t01");
        s->EnglishName = QStringLiteral("Grace");
        s->NowSchoolCode = QStringLiteral("B01");
        s->NowClassCode = QStringLiteral("C01");
        s->Language = 0;
        // The rights are int flags, listed by address so that one loop can set them. Posting is
        // granted here for the class side only.
        Rights& r = s->UserRights;
        for (int* right :
             {&r.messageClass_view, &r.messageClassVote_view, &r.messageSchool_view,
              &r.messageSchoolVote_view, &r.messageClass_reply, &r.messageClassVote_reply,
              &r.messageSchool_reply, &r.messageSchoolVote_reply, &r.messageClass_post,
              &r.messageClassVote_post})
            *right = 1;
        // Status 1 gets the inspection rights and the white list on top of the rights above; the
        // default status 2 does not.
        if (statusId == 1)
            for (int* right :
                 {&r.messageClass_inspect, &r.messageClassVote_inspect, &r.messageSchool_inspect,
                  &r.messageSchoolVote_inspect, &r.whiteList})
                *right = 1;
        tp.screens->registerScreen(QStringLiteral("Message"), buildMessageScreen);
    }
    // The factory is set outside this object, so without clearing it a later test in the same
    // process would still get it.
    ~TeacherFixture() { setTeacherMsgFactory({}); }

    void open() {
        tp.screens->load(QStringLiteral("Message"));
        tp.settle();
    }
    TeacherMsgManager* mgr() const { return TeacherMsgManager::instance(); }
    DetailsManager* det() const { return DetailsManager::instance(); }
    QWidget* w(const QString& name) const { return tp.find(name); }
    // The teacher page has its own detail container (the student page keeps one of that name).
    QWidget* container() const { return mgr()->DetailsContainer; }

    // Opens the message (or survey) list of the current side and answers it with `list`;
    // class message rows get their read state from `readState` (the same for every row).
    void openList(const QByteArray& list, bool surveys = false,
                  const QByteArray& readState = R"({"checkedList":[],"exceptList":[]})") {
        // The tap comes before the replies because it is what sends the list request; replyTo()
        // needs a pending request to answer.
        QTest::mouseClick(w(surveys ? QStringLiteral("SurveyBtn") : QStringLiteral("MessageBtn")),
                          Qt::LeftButton);
        QVERIFY(tp.http.replyTo(QStringLiteral("appMessage/getMessages"), FakeReply::json(list)));
        // Answers one pending check request on each pass and stops when replyTo() finds none, so a
        // list that sends no such request gets through as well.
        while (tp.http.replyTo(QStringLiteral("showMessageCheck/"), FakeReply::json(readState))) {
        }
        tp.advance(1.6);
    }
    QList<SelectedItem*> rows() const { return mgr()->rows(); }
    // Taps row `i`; answers its detail (and the survey requests given).
    void openRow(int i, const QByteArray& detail) {
        // The index must be a valid position in rows(), so a list has to be open already.
        QTest::mouseClick(rows().at(i)->mainButton, Qt::LeftButton);
        QVERIFY(tp.http.replyTo(QStringLiteral("getMessageDetail/"), FakeReply::json(detail)));
        tp.settle();
    }
    QStringList lineNames() const {
        // Only direct children count, so widgets inside a line are left out. Hidden lines are
        // included, because findChildren() does not look at visibility.
        QStringList out;
        for (QWidget* l :
             container()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            out << l->objectName();
        return out;
    }
};

// One entry of a teacher list reply.
inline QByteArray tentry(int id, const char* status, const char* title = "Post",
                         const char* read = "0", const char* up = "0", const char* sender = "t01") {
    // The first two arg() calls put read into content and id into Id; the last one fills %3 to %6
    // at once. %6 occurs twice, so sender t01 gives userId t01 and userName "Name of t01". Values
    // go in unescaped, so a title must not hold a quote or a backslash.
    return QStringLiteral(
               R"({"content":"%1","Id":%2,"type":0,"title":"%3","status":"%4","startDate":"2026-12-01T08:30:00","endDate":"2027-01-31T00:00:00","up":"%5","userId":"%6","userName":"Name of %6","surveyStartDate":"2026-12-20T00:00:00","surveyEndDate":"2026-12-30T23:59:00"})")
        .arg(QString::fromLatin1(read))
        .arg(id)
        .arg(QString::fromUtf8(title), QString::fromLatin1(status), QString::fromLatin1(up),
             QString::fromLatin1(sender))
        .toUtf8();
}

inline QByteArray detailOf(const QByteArray& main, const QByteArray& options = "[]",
                           const QByteArray& replys = "[]") {
    // The arguments must already be JSON text: a main of {} gives
    // [{"main":{},"options":[],"replys":[]}].
    return "[{\"main\":" + main + ",\"options\":" + options + ",\"replys\":" + replys + "}]";
}

} // namespace zuvo

// Fills the learning-record and personal-info screens with sample replies and saves what
// they look like, for review by eye.
#include "RecordFixtures.h"
#include "profile/ProfileScreens.h"
#include "records/LearnRecStudentSystem.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>

using namespace zuvo;

namespace {
// Settles first, so that replies and layout still under way are in the picture. grab() paints the
// widget into a pixmap without a window on the display. An existing file of the same name is
// overwritten.
void save(TestPlatform& tp, const QString& dir, const QString& name) {
    tp.settle();
    QWidget* screen = tp.screens->current();
    screen->grab().save(dir + "/" + name + ".png");
    std::printf("%s/%s.png\n", qPrintable(dir), qPrintable(name));
}
QImage samplePhoto() {
    QImage img(600, 600, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 600, 600);
    g.setColorAt(0, QColor(0x0086E5));
    g.setColorAt(1, QColor(0x14B830));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(255, 224, 189));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(300, 240), 130, 150);
    p.drawEllipse(QPoint(300, 640), 260, 220);
    return img;
}
QByteArray cover() {
    QImage img(300, 400, QImage::Format_RGB32);
    img.fill(QColor(0xFFC107));
    QPainter p(&img);
    p.setPen(QColor(0x333333));
    QFont f = p.font();
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, "The Big\nRed Bus");
    // The painter has to let go of the image before it is saved, so that all drawing has reached
    // it.
    p.end();
    QByteArray out;
    QBuffer b(&out);
    img.save(&b, "PNG");
    return out;
}
// A name that is missing or is no push button is passed over without a message, and the next
// picture then shows the screen unchanged. Settling afterwards lets requests started by the click
// get their replies.
void click(TestPlatform& tp, const char* name) {
    if (auto* b = qobject_cast<QPushButton*>(tp.find(QString::fromLatin1(name)))) b->click();
    tp.settle();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Resources linked in from a static library are not registered by themselves. This has to come
    // before the style sheet is opened, and outside any namespace because the macro declares a
    // global function.
    Q_INIT_RESOURCE(resources);
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(qss.readAll()));
    // The first argument names the output folder; without it the pictures go to "shots" below the
    // working directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(dir);

    // Each language gets a platform of its own, so no screen, session value or route carries over.
    // The suffix "en" or "tw" keeps the two sets of files apart.
    for (int lang : {0, 1}) {
        TestPlatform tp;
        test::signInStudent(tp, lang);
        tp.session->HeadShot = samplePhoto();
        tp.session->Name = "王小明";
        tp.session->EnglishName = "Tommy Wang";
        tp.session->NowSchoolName = lang == 0 ? "Xinyi Branch" : "信義分校";
        tp.session->NowClassName = "K2-A";
        tp.session->MsgCount = "3";
        // The routes are set before any screen is loaded, so that each request finds its sample.
        // The records below use 511, the id of the first unit in kCourse, which the screen opens
        // on.
        tp.http.route("getCourseByCode", FakeReply::json(test::kCourse));
        tp.http.route("getStars/",
                      FakeReply::json(R"([{"earnStars":42,"usedStars":-10,"nowStars":32}])"));
        tp.http.route("getRecord/S1001/511/0", FakeReply::json(R"([
            {"title":"Textbook","songs":[{"name":"1","title":"Hello Song","star":1},{"name":"2","title":"My Family","star":1},{"name":"3","title":"Colours","star":0}]},
            {"title":"Storybook","songs":[{"name":"1","title":"The Big Red Bus","star":0}]},
            {"title":"Homework Book A","songs":[{"name":"1","title":"Listen and Point","star":1},{"name":"2","title":"Listen and Circle","star":0}]}])"));
        // The last number is the kind of record: 1, 2 and 4 are single stars for Phonics,
        // Conversation and Rhythm, 3 is the e-book's star count, and 5 holds the three game
        // counts.
        tp.http.route("getRecord/S1001/511/1", FakeReply::json(R"({"data1":1})"));
        tp.http.route("getRecord/S1001/511/2", FakeReply::json(R"({"data1":0})"));
        tp.http.route("getRecord/S1001/511/3", FakeReply::json(R"({"data1":3})"));
        tp.http.route("getRecord/S1001/511/4", FakeReply::json(R"({"data1":0})"));
        tp.http.route("getRecord/S1001/511/5",
                      FakeReply::json(R"({"data1":5,"data2":3,"data3":1})"));
        tp.http.route("Portal.aspx",
                      FakeReply::text(
                          "<R><TotalNumber>2</TotalNumber><TestItem1><RoundCode>Listening Round "
                          "1</RoundCode><TestDate>2024/3/5 10:20:00</TestDate>"
                          "<TotalScore>95</TotalScore></TestItem1><TestItem2><RoundCode>Listening "
                          "Round 2</RoundCode><TestDate>2024/4/12</TestDate>"
                          "<TotalScore>88</TotalScore></TestItem2></R>"));
        tp.http.route("getOnlineRecord",
                      FakeReply::json(R"({"GetScoreData_App4Quorvel":{"Result":"OK","DataDetail":
            {"PaperName":["Spring Assessment","Summer Assessment"],"TestDate":["20240305","20240620"],"TestScores":["92","87"]}}})"));
        tp.http.route("getSound/511",
                      FakeReply::json(R"([{"title":"Storybook","cover":"/media/cover.png"}])"));
        // The pattern is a regular expression, hence the escaped dot. FakeReply::json is used here
        // just to carry the raw PNG bytes.
        tp.http.route("cover\\.png", FakeReply::json(cover()));
        tp.http.route("getStarHistoryById",
                      FakeReply::json(R"([{"date":"2024-05-02T09:00:00","value":-5,"Id":2},
            {"date":"2024-03-18T15:30:00","value":-5,"Id":1}])"));
        registerRecordScreens(*tp.screens);
        registerProfileScreens(*tp.screens);
        const QString l = lang == 0 ? "en" : "tw";
        tp.screens->load(ScreenName::LearningRecord);
        save(tp, dir, "learning-record-songs-" + l);
        click(tp, "VideEBook");
        save(tp, dir, "learning-record-ebook-" + l);
        click(tp, "Game");
        save(tp, dir, "learning-record-games-" + l);
        click(tp, "HearingTest");
        save(tp, dir, "learning-record-listening-" + l);
        // The listening tab hides the unit bar, so a tab that depends on the unit is chosen again
        // before the unit list is opened.
        click(tp, "AudiCast");
        click(tp, "ChooseUnitBtn");
        save(tp, dir, "learning-record-units-" + l);
        click(tp, "OpenRewardBtn");
        save(tp, dir, "learning-record-history-" + l);

        tp.screens->load(ScreenName::PersonalInfo);
        save(tp, dir, "personal-info-student-" + l);
        if (lang == 1) {
            // The extension in capitals is refused, which brings up the format notice that this
            // picture is meant to show.
            tp.gallery.nextPaths << "/tmp/photo.JPG";
            click(tp, "StudentView/PhotoBtn");
            save(tp, dir, "personal-info-notice-" + l);
            tp.session->Status = "Teacher";
            tp.session->Status_ID = 2;
            // The role is read while the page is built, so the screen has to be loaded again
            // before the teacher's half appears.
            tp.screens->load(ScreenName::PersonalInfo);
            save(tp, dir, "personal-info-teacher-" + l);
        }
    }
    return 0;
}

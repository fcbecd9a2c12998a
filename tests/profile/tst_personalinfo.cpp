// The personal-info screen: page, stars, photo pick and upload, language, FAQ, hand-overs.
#include "app/AppConfig.h"
#include "profile/ProfileScreens.h"
#include "profile/photoDTO.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

// Drives the personal-info page through its widgets on a TestPlatform and checks label texts, the
// session, the stored preferences and the recorded HTTP traffic. Each page test fills the session
// with signIn and then calls open, which registers the profile screens and loads the page; session
// values and reply routes must be in place before that. Replies come either from a route set in
// advance or by hand through replyTo and reply, which lets a test look at the page while a request
// is pending. Widgets are found by object name, with slashes for nested ones.
class TstPersonalInfo : public QObject {
    Q_OBJECT

    void signIn(TestPlatform& tp, const char* status = "Student", int language = 0) {
        // Only the exact status "Teacher" selects the teacher's id and account; any other text
        // gives the student's. The account set here comes back in the expected traffic, as in
        // getStars/S1001 and "userId":"T2001".
        ControllerSystem* s = tp.session;
        s->Status = QString::fromLatin1(status);
        s->Status_ID = s->Status == "Teacher" ? 2 : 9;
        s->Account = s->Status == "Teacher" ? QStringLiteral("T2001") : QStringLiteral("S1001");
        s->Name = QStringLiteral("王小明");
        s->EnglishName = QStringLiteral("Tommy");
        s->NowSchoolName = QStringLiteral("信義分校");
        s->NowClassName = QStringLiteral("K2-A");
        s->NowSubject = QStringLiteral("EK1");
        s->Language = language;
    }
    void open(TestPlatform& tp) {
        registerProfileScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::PersonalInfo));
        tp.settle();
    }
    // Reads labels and buttons alike. A missing widget or one of another kind gives "(missing)",
    // so a comparison fails with a readable value instead of a null dereference.
    QString text(TestPlatform& tp, const QString& path) {
        QWidget* w = tp.find(path);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        return QStringLiteral("(missing)");
    }
    // Asks whether the widget would show if the current screen did, so no window has to be on
    // display. A widget that is not found counts as not visible, so a negated check alone does not
    // prove that the widget exists.
    bool visible(TestPlatform& tp, const QString& name) {
        QWidget* w = tp.find(name);
        return w && w->isVisibleTo(tp.screens->current());
    }
    void click(TestPlatform& tp, const QString& name) {
        auto* b = qobject_cast<QAbstractButton*>(tp.find(name));
        // QVERIFY2 returns from this helper only. With no such button the failure is recorded and
        // the click skipped, but the calling test goes on.
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The name is kept as given, because the page judges a picked file by its extension too. The
    // QFile closes when it goes out of scope, so the bytes are on disk before the page opens the
    // returned path.
    QString writeFile(TestPlatform& tp, const QString& name, const QByteArray& bytes) {
        const QString path = tp.dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    static QByteArray png(int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(20, 140, 220));
        QByteArray out;
        // save opens the closed buffer for writing by itself, and the encoded picture grows in
        // out.
        QBuffer buf(&out);
        img.save(&buf, "PNG");
        return out;
    }

  private slots:
    // Pins the upload body byte for byte: key order, no spaces, and the picture as a list of
    // unsigned numbers. FF D8 FF must come out as 255, 216, 255; read as signed characters it
    // would be -1, -40, -1.
    void photoRecordIsWrittenExactly() {
        photoDTO dto;
        dto.userId = QStringLiteral("S1001");
        dto.empStatus = 9;
        dto.fileType = QStringLiteral(".jpg");
        dto.fileUpload = photoDTO::bytesOf(QByteArray("\xFF\xD8\xFF", 3));
        QCOMPARE(
            toJson(dto),
            QByteArray(
                R"({"userId":"S1001","empStatus":9,"fileType":".jpg","fileUpload":[255,216,255]})"));
    }

    void studentPage_data() {
        QTest::addColumn<FakeReply>("stars");
        QTest::addColumn<QStringList>("shown"); // earned, redeemed, remaining
        QTest::addColumn<bool>("notice");       // the not-answering notice, alone
        // The used count arrives negative and is shown with its sign turned, so -12 reads as 12.
        // An empty list is a valid answer and gives zeros, unlike the two failures below.
        QTest::newRow("summary") << FakeReply::json(
                                        R"([{"earnStars":30,"usedStars":-12,"nowStars":18}])")
                                 << QStringList{"30", "12", "18"} << false;
        QTest::newRow("empty") << FakeReply::json("[]") << QStringList{"0", "0", "0"} << false;
        // A failure keeps the labels and says so: it must not read as a page with no stars.
        QTest::newRow("failed") << FakeReply::error(500) << QStringList{"—", "—", "—"} << true;
        QTest::newRow("no answer")
            << FakeReply::noConnection() << QStringList{"—", "—", "—"} << true;
    }
    void studentPage() {
        QFETCH(FakeReply, stars);
        QFETCH(QStringList, shown);
        QFETCH(bool, notice);
        TestPlatform tp;
        // No route is set for getStars here, so the request stays pending and the checks before
        // replyTo see the page while it waits.
        signIn(tp);
        open(tp);
        QCOMPARE(text(tp, "StudentView/NameText"), QStringLiteral("王小明"));
        QCOMPARE(text(tp, "StudentView/NameText2"), QStringLiteral("Tommy"));
        QCOMPARE(text(tp, "StudentView/SchoolText"), QStringLiteral("信義分校"));
        QCOMPARE(text(tp, "StudentView/ClassText"), QStringLiteral("K2-A / EK1"));
        QCOMPARE(text(tp, "StudentView/NowLanguageText"), QStringLiteral("English"));
        QVERIFY(!visible(tp, "TeacherSence"));
        QVERIFY(visible(tp, "Loading"));
        QVERIFY(tp.http.replyTo(QStringLiteral("https://api.test/api/appStudents/getStars/S1001"),
                                stars));
        // A good answer hides the whole wait view. A failure leaves it up with PopOut alone, so
        // both checks follow the same flag.
        QCOMPARE(visible(tp, "Loading"), notice);
        QCOMPARE(visible(tp, "Loading/PopOut"), notice);
        // Proves that the label exists, since the visibility check after it would also pass for a
        // missing one.
        QVERIFY(tp.find("Loading/LoadingText"));
        QVERIFY(!visible(tp, "Loading/LoadingText"));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{text(tp, "StarTotalText"), text(tp, "StarConvertText"),
                              text(tp, "StarRemainText")}),
                 shown);
        // No tab of the menu bar is the current one on this page: each is tappable, shows its
        // plain label, and its icon is drawn without the current tab's orange.
        for (const char* t : {"Tab_Schedule", "Tab_EnglishLearning", "Tab_Messages",
                              "Tab_LearningRecord", "Tab_CampusActivities"}) {
            const QString tab = QString::fromLatin1(t);
            QVERIFY2(qobject_cast<QPushButton*>(tp.find(tab))->isEnabled(), t);
            QVERIFY2(!visible(tp, tab + "/BtnText") && visible(tp, tab + "/BtnText2"), t);
            const QImage icon =
                qobject_cast<QLabel*>(tp.find(tab + "/TabIcon"))->pixmap().toImage();
            // A null image has no pixels, so without this check the loops would count nothing and
            // the orange test would pass by itself.
            QVERIFY2(!icon.isNull(), t);
            int orange = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor c = icon.pixelColor(x, y);
                    // Counts nearly opaque pixels with red above 220, green from 81 to 129 and
                    // blue below 60. A colour such as (255, 100, 30) counts; white fails on green
                    // and blue, and faint edge pixels fail on alpha.
                    if (c.alpha() > 200 && c.red() > 220 && c.green() > 80 && c.green() < 130 &&
                        c.blue() < 60)
                        ++orange;
                }
            QVERIFY2(orange == 0, t);
        }
    }

    void teacherPage() {
        TestPlatform tp;
        signIn(tp, "Teacher", 1);
        open(tp);
        // Both views have children of the same name, such as NowLanguageText, so the paths below
        // must start with the view's own name.
        QVERIFY(visible(tp, "TeacherSence"));
        QVERIFY(!visible(tp, "StudentView"));
        QVERIFY(visible(tp, "TeacherSence/ToolImage"));
        QCOMPARE(text(tp, "TeacherSence/SelectSchoolText"), QStringLiteral("信義分校"));
        QCOMPARE(text(tp, "TeacherSence/SelectClassText"), QStringLiteral("K2-A / EK1"));
        QCOMPARE(text(tp, "TeacherSence/NowLanguageText"), QStringLiteral("繁體中文"));
        QVERIFY(!visible(tp, "Loading"));
        QCOMPARE(tp.http.count(), 0); // no stars for a teacher
    }

    void photoTypeRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("readable"); // false: the bytes are no picture at all
        // The first four rows hold a real PNG, so only the name can cause the refusal; the match
        // is strict enough to refuse "JPG" in capitals. The last row has an accepted name but
        // bytes that do not decode, and ends in the same notice. Language 5 gets the same text as
        // 2.
        QTest::newRow("upper-case JPG, English") << "photo.JPG" << 0 << "jpg, png only." << true;
        QTest::newRow("jpeg, Traditional")
            << "photo.jpeg" << 1 << "■檔案類型不符合\n支援格式為jpg、png" << true;
        QTest::newRow("gif, Simplified")
            << "photo.gif" << 2 << "■档案类型不符合\n的支援格式为jpg、png" << true;
        QTest::newRow("no extension, other language")
            << "photo" << 5 << "■档案类型不符合\n的支援格式为jpg、png" << true;
        QTest::newRow("a .png that is no picture") << "photo.png" << 0 << "jpg, png only." << false;
    }
    void photoTypeRefused() {
        QFETCH(QString, file);
        QFETCH(int, language);
        QFETCH(QString, notice);
        QFETCH(bool, readable);
        TestPlatform tp;
        signIn(tp, "Student", language);
        tp.http.route(QStringLiteral("getStars"), FakeReply::json("[]"));
        open(tp);
        // cacheKey identifies the image data, so an equal key later means the session still holds
        // this very picture, not just one that looks alike.
        const QImage before = tp.session->HeadShot;
        tp.gallery.nextPaths << writeFile(tp, file,
                                          readable ? png(10, 10) : QByteArray("not a picture"));
        // Counted after loading, so the stars request is already included and any increase must
        // come from the pick.
        const int sent = tp.http.count();
        click(tp, "StudentView/PhotoBtn");
        QCOMPARE(tp.gallery.titles, QStringList{QStringLiteral("選擇相片")});
        QVERIFY(visible(tp, "StudentView/FormatPopOut"));
        QCOMPARE(text(tp, "StudentView/FormatText"), notice);
        QCOMPARE(tp.http.count(), sent);
        QCOMPARE(tp.session->HeadShot.cacheKey(), before.cacheKey());
        click(tp, "StudentView/FormatOk");
        QVERIFY(!visible(tp, "StudentView/FormatPopOut"));
    }

    void cancelledPickDoesNothing() {
        TestPlatform tp;
        signIn(tp);
        tp.http.route(QStringLiteral("getStars"), FakeReply::json("[]"));
        open(tp);
        // An empty path is what a cancelled pick returns. Unlike a refused type, it must bring up
        // no notice.
        tp.gallery.nextPaths << QString();
        const int sent = tp.http.count();
        click(tp, "StudentView/PhotoBtn");
        QCOMPARE(tp.http.count(), sent);
        QVERIFY(!visible(tp, "StudentView/FormatPopOut"));
    }

    void photoUploadAndShownEverywhere() {
        TestPlatform tp;
        signIn(tp, "Teacher");
        open(tp);
        // The longer side is over the 1024 limit, so the shown picture shrinks by 1024/2000: 2000
        // x 1000 becomes 1024 x 512, with the 2:1 shape kept.
        const QByteArray file = png(2000, 1000);
        tp.gallery.nextPaths << writeFile(tp, "me.png", file);
        click(tp, "TeacherSence/PhotoBtn");
        // Shown scaled to 1024 px on its longer side, in the session and the menu bar.
        QCOMPARE(tp.session->HeadShot.size(), QSize(1024, 512));
        auto* menuPhoto = qobject_cast<QPushButton*>(tp.find("MenuBar/HeadShot"));
        // QIcon does not enlarge a pixmap, so asking for 1024 x 1024 returns the size that is
        // really stored.
        QCOMPARE(menuPhoto->icon().pixmap(1024, 1024).size(), QSize(1024, 512));
        // The file itself goes up unchanged.
        const int i = tp.http.last(QStringLiteral("/api/appLogin/setPhoto"));
        QVERIFY(i >= 0);
        const SentRequest& r = tp.http.sent()[i];
        QCOMPARE(r.url, QStringLiteral("https://api.test/api/appLogin/setPhoto"));
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.headers.value("Content-Type"), QByteArray("application/json"));
        // The body carries empStatus 3 for a teacher, not the Status_ID 2 that signIn put in the
        // session. The numbers 137 to 10 are the eight-byte signature that opens a PNG file.
        const QByteArray head =
            R"({"userId":"T2001","empStatus":3,"fileType":".png","fileUpload":[137,80,78,71,13,10,26,10,)";
        QVERIFY2(r.body.startsWith(head), r.body.left(120).constData());
        QVERIFY(r.body.endsWith("]}"));
        // Takes the text between the brackets: mid drops everything up to "[", chopped(2) the
        // closing "]}". "[1,2,3]}" would leave "1,2,3", three numbers for three bytes, so the
        // count must equal the size of the unscaled file.
        const QByteArray list = r.body.mid(r.body.indexOf('[') + 1).chopped(2);
        QCOMPARE(list.split(',').size(), file.size());
        QVERIFY(visible(tp, "Loading"));
        // A failed upload still has to end the wait; apart from that it only leaves a line in the
        // log.
        tp.http.reply(i, FakeReply::error(500));
        QVERIFY(!visible(tp, "Loading"));
        QVERIFY(tp.log.contains(QStringLiteral("Photo upload failed")));
        QCOMPARE(tp.session->HeadShot.size(), QSize(1024, 512)); // the new photo stays
    }

    // The picture could be shown, but its bytes cannot be read for the upload (a file the
    // gallery lets go of, a revoked permission): the shown photo stays, and nothing goes up.
    void unreadableFileEndsThePick() {
        // Behaves like QtFiles except for read, which reports failure for any path. The using line
        // inherits the constructor, so it can be given a directory.
        struct NoReads : QtFiles {
            using QtFiles::QtFiles;
            std::optional<QByteArray> read(const QString&) const override { return std::nullopt; }
        };
        TestPlatform tp;
        NoReads noReads(tp.dir.path() + QStringLiteral("/device"));
        platform().files = &noReads;
        signIn(tp);
        tp.http.route(QStringLiteral("getStars"), FakeReply::json("[]"));
        open(tp);
        tp.gallery.nextPaths << writeFile(tp, "me.png", png(40, 20));
        click(tp, "StudentView/PhotoBtn");
        // The picture is decoded without platform().files->read, so it appears although that call
        // fails. At 40 x 20 it is under the size limit and keeps its size.
        QCOMPARE(tp.session->HeadShot.size(), QSize(40, 20));
        auto* shown = qobject_cast<QLabel*>(tp.find("StudentView/HeadshotImage"));
        // photoKey holds the key of the picture the label shows, which ties the label to the image
        // in the session.
        QCOMPARE(shown->property("photoKey").toLongLong(), tp.session->HeadShot.cacheKey());
        QCOMPARE(tp.http.last(QStringLiteral("/api/appLogin/setPhoto")), -1);
        QVERIFY(!visible(tp, "StudentView/FormatPopOut"));
        QVERIFY(!visible(tp, "Loading"));
        QVERIFY(tp.log.contains(QStringLiteral("could not be read")));
        // noReads is declared after tp and so is destroyed before it. Putting the platform's own
        // files back keeps the global pointer from outliving the object it points to.
        platform().files = tp.files.get();
    }

    void languageChoice() {
        TestPlatform tp;
        signIn(tp, "Student", 1);
        tp.http.route(QStringLiteral("getStars"), FakeReply::json("[]"));
        open(tp);
        QVERIFY(qobject_cast<QPushButton*>(tp.find("StudentView/LanguageToggle1"))->isChecked());
        // A choice takes effect at once, without reloading: the session, the stored preference,
        // this page's texts, the menu bar's tabs and the accessible names all follow it.
        click(tp, "StudentView/LanguageToggle2");
        QCOMPARE(tp.session->Language, 2);
        // -1 is the fallback for a key that is not there, so reading 2 proves that the choice was
        // stored.
        QCOMPARE(tp.prefs.getInt(QStringLiteral("Language"), -1), 2);
        QCOMPARE(text(tp, "StudentView/NowLanguageText"), QStringLiteral("简体中文"));
        QCOMPARE(text(tp, "PersonalInfoView/TitleText"), QStringLiteral("个人资料"));
        QCOMPARE(text(tp, "StudentView/FAQBtn"), QStringLiteral("常见问题"));
        QCOMPARE(text(tp, "Tab_Messages/BtnText2"), QStringLiteral("讯息"));
        QCOMPARE(tp.find("StudentView/PhotoBtn")->accessibleName(), QStringLiteral("更换相片"));
        click(tp, "StudentView/LanguageToggle0");
        QCOMPARE(text(tp, "PersonalInfoView/TitleText"), QStringLiteral("Personal info"));
        QCOMPARE(tp.prefs.getInt(QStringLiteral("Language"), -1), 0);
    }

    void faqStarHistoryAndSignOut() {
        TestPlatform tp;
        signIn(tp);
        tp.http.route(QStringLiteral("getStars"), FakeReply::json("[]"));
        tp.http.route(QStringLiteral("getCourseByCode"), FakeReply::json("[{\"datas\":[]}]"));
        // RewardBtn leads to the learning-record screen and SignOutBtn to Login, so both must be
        // registered before they are clicked. A bare widget is enough for Login, as only the
        // screen's name is checked.
        registerRecordScreens(*tp.screens);
        tp.screens->registerScreen(QStringLiteral("Login"), [](QWidget*) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("Login"));
            return w;
        });
        open(tp);
        click(tp, "StudentView/FAQBtn");
        QCOMPARE(tp.device.openedUrls, QStringList{portalBase() + "/faq.html"});
        click(tp, "StudentView/RewardBtn");
        tp.settle();
        QCOMPARE(tp.screens->currentName(), QString::fromLatin1(ScreenName::LearningRecord));
        QVERIFY(visible(tp, "RewardRecord_Sence"));
        // The flag asks the records screen to open on the star history. It must be used up by now,
        // or a later visit would open the history again.
        QVERIFY(!tp.session->RecordOpenReward_Bool);
        // Back on personal info, signing out returns to the login screen.
        tp.screens->load(QString::fromLatin1(ScreenName::PersonalInfo));
        tp.settle();
        click(tp, "StudentView/SignOutBtn");
        tp.settle();
        QCOMPARE(tp.screens->currentName(), QStringLiteral("Login"));
    }
};

// Supplies main with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstPersonalInfo)
#include "tst_personalinfo.moc"

// The composers on the real teacher message screen, over TLS against the stand-in server: a
// class message with a PDF to two students goes to review, a reviewer approves it and a
// student opens it and saves the same bytes; a school survey with two option pictures reaches a
// student, who sees both pictures under their options.
#include "LiveStack.h"
#include "StandInServer.h"
#include "Wait.h"
#include "app/JsonNode.h"
#include "app/Record.h"
#include "app/RequestLayer.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/DetailsManager.h"
#include "messages/MessageScreen.h"
#include "messages/MessageSeam.h"
#include "messages/StudentMsgManager.h"
#include "messages/ui/MessageTemplates.h"
#include "platform/qt/QtFiles.h"
#include "teacher_messages/AddMessage.h"
#include "teacher_messages/AddSurvey.h"
#include "teacher_messages/FilesPickerManager.h"
#include "teacher_messages/SelectMember.h"
#include "teacher_messages/TeacherMsgManager.h"
#include "teacher_messages/TeacherPanels.h"
#include "teacher_messages/ui/TeacherRows.h"
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

using namespace zuvo;

// Each slot builds its own Stack with a fresh server, so posts and sign-ins do not carry over from
// one test to the next. Stack is only declared here; its definition follows the helpers below,
// ahead of the slots that use it.
class TstE2eCompose : public QObject {
    Q_OBJECT
  private slots:
    void classMessageWithPdfThroughReview();
    void schoolSurveyWithOptionPictures();
    void uploadCutOffByTheServerKeepsTheComposer();
    void uploadProgressFollowsASlowLink();

  private:
    struct Stack;
};

namespace {
// Creates the parent folders as needed. QVERIFY returns from this helper only: if the file can't
// be opened, the test is marked as failed but its caller runs on. The file is closed on return, so
// the caller finds it complete.
void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// One solid colour, so that a test can recognise the picture by its middle pixel even after the
// app has scaled it.
QByteArray png(Qt::GlobalColor colour) {
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// A TLS host that takes the start of an upload and then drops the connection, as a server
// does that gives up on a body (a proxy's size limit, a restart).
class CuttingServer : public QTcpServer {
  public:
    CuttingServer(const QString& certDir, qint64 cutAfter) : cutAfter_(cutAfter) {
        QFile cert(certDir + QStringLiteral("/server.pem")),
            key(certDir + QStringLiteral("/server.key"));
        if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            tls_ = QSslConfiguration::defaultConfiguration();
            tls_.setLocalCertificate(QSslCertificate(&cert));
            tls_.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        }
        listen(QHostAddress::LocalHost);
    }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
    // Counts decrypted bytes, request headers included, summed over all connections.
    qint64 received = 0;

  protected:
    // Gets the bare descriptor before Qt makes a plain socket of it, which is the place to put a
    // TLS socket on it. Reading is connected before the handshake starts. abort() drops the link
    // without any answer, and as received is a running total, a further connection would be cut at
    // its first bytes.
    void incomingConnection(qintptr fd) override {
        auto* socket = new QSslSocket(this);
        socket->setSslConfiguration(tls_);
        socket->setSocketDescriptor(fd);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            received += socket->readAll().size();
            if (received >= cutAfter_) socket->abort();
        });
        socket->startServerEncryption();
    }

  private:
    QSslConfiguration tls_;
    qint64 cutAfter_;
};

// Counts from the test's start time and not from the machine's clock, in the form the composers'
// date fields hold. Month and year ends are handled by addDays: seven days after 2026/12/28 gives
// 2027/01/04.
QString day(int offset) {
    return testStartTime().date().addDays(offset).toString(QStringLiteral("yyyy/MM/dd"));
}
} // namespace

// A signed-in t2001 on the messages screen, talking to a fresh server.
struct TstE2eCompose::Stack {
    StandInServer server;
    TestPlatform tp;
    QtHttp http;
    // Built in the constructor, since its paths lie in the temporary folder of tp. The installed
    // platform only borrows the pointer; Stack owns the object.
    std::unique_ptr<QtFiles> storage;
    QString storageRoot;
    // Stays false when the constructor returns early. A constructor can't end the test itself, so
    // each test checks this first.
    bool ok = false;

    explicit Stack(const QStringList& serverArgs = {}) {
        server.setExtraArguments(serverArgs);
        if (!server.start()) {
            qWarning("%s", qPrintable(server.errorString()));
            return;
        }
        if (!connectToServer(http, server)) return;
        storageRoot = tp.dir.path() + QStringLiteral("/storage");
        QDir().mkpath(storageRoot);
        // The first path is the app's own device folder, the second the storage that the file
        // picker walks. Files the tests put under storageRoot are therefore the ones a teacher can
        // attach.
        storage = std::make_unique<QtFiles>(tp.dir.path() + QStringLiteral("/device"),
                                            QStringList{storageRoot});
        // Takes the platform as it is, swaps the file service and installs it again, so the fake
        // clock, log and gallery stay in use.
        Platform p = platform();
        p.files = storage.get();
        installPlatform(p);
        ControllerSystem* s = tp.session;
        s->Status = QStringLiteral("Teacher");
        s->Status_ID = 2;
        s->Account = QStringLiteral("t2001");
        s->EnglishName = QStringLiteral("Grace Lin");
        s->NowSchoolCode = QStringLiteral("TP01");
        s->NowClassCode = QStringLiteral("C101");
        s->Language = 0;
        const Reply rights = get(QStringLiteral("/api/appLogin/getRights/2"));
        if (rights.failed) return;
        s->UserRights = fromJson<Rights>(JsonNode::parse(rights.text()));
        // Has to come before the load below, which is what brings up the teacher's side of the
        // screen.
        installTeacherMessages();
        registerMessageScreens(*tp.screens);
        tp.screens->load(QStringLiteral("Message"));
        // The instance is tested first because it may not exist yet. A filled ClassList shows that
        // the screen has had its answer from the server, and only then is the stack ready for
        // clicks.
        ok = waitUntil(
            [] {
                return TeacherMsgManager::instance() &&
                       !TeacherMsgManager::instance()->ClassList.isEmpty();
            },
            &tp);
    }
    ~Stack() {
        // The screen goes first, while everything it uses still exists. Then the platform gets
        // back the file service of tp: storage is declared after tp and so destroyed before it,
        // and the installed pointer would otherwise dangle while tp is taken down.
        tp.screens->load(QString());
        Platform p = platform();
        p.files = tp.files.get();
        installPlatform(p);
    }
    TeacherMsgManager* mgr() const { return TeacherMsgManager::instance(); }
    Reply get(const QString& path) {
        Request r;
        r.url = server.officialBase() + path;
        return run(http, r);
    }
    Reply postJson(const QString& path, const QByteArray& body) {
        Request r;
        r.kind = RequestKind::JsonPost;
        r.url = server.officialBase() + path;
        r.json = body;
        return run(http, r);
    }
    Reply postForm(const QString& path, const Form& f) {
        Request r;
        r.kind = RequestKind::FormPost;
        r.url = server.officialBase() + path;
        r.form = f.parts();
        return run(http, r);
    }
    // The reviewer finds the post by its title in the awaiting list and approves it.
    qint64 approve(const char* kind, const char* type, const QString& title) {
        // kind and type choose the list: "0", "0" is a class message and "1", "1" a school survey.
        // The request is made as t2002, with the employee status of a reviewer, while the app's
        // own session stays with the teacher.
        const Reply list =
            postForm(QStringLiteral("/api/appMessage/getMessages"), Form()
                                                                        .add("BranchCode", "TP01")
                                                                        .add("ClassCode", "C101")
                                                                        .add("kind", kind)
                                                                        .add("type", type)
                                                                        .add("userId", "t2002")
                                                                        .add("empStatus", "1"));
        const JsonNode entries = JsonNode::parse(list.text());
        // Title and status "0" must both match, so a post already approved under the same title is
        // passed over. If several still match, the last one in the list counts.
        qint64 id = -1;
        for (int i = 0; i < entries.count(); ++i)
            if (entries[i]["title"].text() == title && entries[i]["status"] == "0")
                id = entries[i]["Id"].toInt();
        if (id < 0) return -1;
        // Status 2 publishes the post. A refused approval gives -1, just as a title that was not
        // found does, so callers need to check only that the id is above 0.
        const Reply ok = postJson(
            QStringLiteral("/api/appMessage/setInspect"),
            QStringLiteral(
                R"({"msgId":%1,"status":2,"BranchCode":"TP01","whiteUserid":"0","whiteUserName":""})")
                .arg(id)
                .toUtf8());
        return ok.failed ? -1 : id;
    }
    // What a student's list offers on one side.
    QList<qint64> studentList(const QByteArray& student, const char* kind) {
        // Sends no type, so class messages and surveys are looked for in the same way; only kind
        // separates the class side from the school side.
        const Reply r = postForm(QStringLiteral("/api/appMessage/getMessagesForStudent"),
                                 Form()
                                     .add("BranchCode", "TP01")
                                     .add("ClassCode", "C101")
                                     .add("kind", kind)
                                     .add("userId", QString::fromUtf8(student)));
        QList<qint64> ids;
        const JsonNode n = JsonNode::parse(r.text());
        for (int i = 0; i < n.count(); ++i)
            ids << n[i]["Id"].toInt();
        return ids;
    }
    // Leaves the teacher side: `account` is now a signed-in student on the messages screen,
    // with the class (kind 0) or school (kind 1) list open; returns the row titled `title`.
    QAbstractButton* studentOpensList(const QString& account, const QString& name, int kind,
                                      const QString& title) {
        // The order matters: the teacher's screen is closed while its session is still in place,
        // the factory is cleared so that the next load brings up the student's side, and account
        // and rights are set before that load.
        tp.screens->load(QString());
        setTeacherMsgFactory({});
        ControllerSystem* s = tp.session;
        s->Status = QStringLiteral("Student");
        s->Status_ID = 9;
        s->Account = account;
        s->EnglishName = name;
        const Reply rights = get(QStringLiteral("/api/appLogin/getRights/9"));
        if (rights.failed) return nullptr;
        s->UserRights = fromJson<Rights>(JsonNode::parse(rights.text()));
        tp.screens->load(QStringLiteral("Message"));
        if (!waitUntil([] { return StudentMsgManager::instance() != nullptr; }, &tp))
            return nullptr;
        QTest::mouseClick(
            tp.find(kind == 0 ? QStringLiteral("classBtn") : QStringLiteral("schoolBtn")),
            Qt::LeftButton);
        if (!waitUntil([kind] { return StudentMsgManager::instance()->rowsShown(kind); }, &tp))
            return nullptr;
        const QString content =
            kind == 0 ? QStringLiteral("classContent") : QStringLiteral("schoolContent");
        // Goes by object name first and then by type, as the name alone says nothing about the
        // class. The title only has to be contained, since a row may show more text around it.
        for (auto* r :
             tp.find(content)->findChildren<QAbstractButton*>(QStringLiteral("messageContainer")))
            if (auto* row = qobject_cast<MessageRow*>(r); row && row->title().contains(title))
                return r;
        return nullptr;
    }
    // Finds the message by position: the first child of the pop-out's first child. value(0) gives
    // null when there is no such child, and directChildren answers null with an empty list, so the
    // steps can be chained.
    QString resultText() const {
        return textOf(directChildren(directChildren(mgr()->ConfirmPopOut).value(0)).value(0));
    }
    static QList<QWidget*> directChildren(const QWidget* w) {
        return w ? w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                 : QList<QWidget*>();
    }
};

void TstE2eCompose::classMessageWithPdfThroughReview() {
    Stack st;
    QVERIFY(st.ok);
    // About 200 kB between a PDF head and tail, kept in memory so that the stored and the saved
    // copy can both be compared byte by byte.
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(200000, 'p') + "\n%%EOF\n";
    write(st.storageRoot + QStringLiteral("/Documents/trip-notes.pdf"), pdf);

    QTest::mouseClick(st.mgr()->MessageBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return st.mgr()->rowsShown(); }, &st.tp));
    QTest::mouseClick(st.mgr()->PostButton, Qt::LeftButton);
    AddMessage* m = AddMessage::instance();
    QVERIFY(m);
    QVERIFY(!m->panel()->isHidden());
    const QString title = QStringLiteral("Museum trip 博物館");
    m->TitleText->setText(title);
    m->ContentText->setPlainText(QStringLiteral("Please bring the signed form."));
    m->StartText->setText(day(0));
    m->EndText->setText(day(7));
    SelectMember* sm = m->selectMember;
    sm->init();
    QCOMPARE(sm->rows().size(), 3); // the class roster
    // Two of the three students receive it.
    sm->rows()[0]->setChecked(true);
    sm->rows()[1]->setChecked(true);
    sm->SelectedConfirm();
    // IdList covers the whole roster in row order, not just the ticked students, so index 2 is the
    // one who was left out. The ids are copied here because they are needed again after the
    // teacher's screen has been used further.
    const QByteArray first = sm->IdList[0].toUtf8(), second = sm->IdList[1].toUtf8(),
                     third = sm->IdList[2].toUtf8();
    // Title, text, dates and recipients are enough to enable the button; the attachment added next
    // is optional.
    QVERIFY(m->ConfirmBtn->isEnabled());
    m->Browser(QStringLiteral("File"));
    // The picker searches the storage in the background, so the list is complete only when the
    // walk has ended. The single file in it is the one written above, which makes index 0 the
    // right one to tap.
    QVERIFY(waitUntil([&] { return !m->picker->walking(); }, &st.tp));
    QCOMPARE(m->picker->FilesList.size(), 1);
    m->picker->TapFile(0);
    m->picker->ConfirmSelect();

    QTest::mouseClick(m->ConfirmBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !st.mgr()->ConfirmPopOut->isHidden(); }, &st.tp));
    QCOMPARE(st.resultText(), QStringLiteral("Your message has been submitted for review"));
    // Confirming goes back to the list, which shows the post awaiting review.
    st.mgr()->WarningCfmBtn();
    SelectedItem* listed = nullptr;
    QStringList seen;
    QVERIFY2(waitUntil(
                 [&] {
                     // seen is rebuilt on each poll and serves only the failure text. An id above
                     // 1000 marks the new post here, as opposed to the entries the server starts
                     // with.
                     seen.clear();
                     for (SelectedItem* row : st.mgr()->rows()) {
                         seen << row->mainID;
                         if (row->mainID.toLongLong() > 1000) listed = row;
                     }
                     return listed && st.mgr()->rowsShown();
                 },
                 &st.tp),
             qPrintable(seen.join(u',')));
    // Compares the stored text with its colour markup, so the colour of the state is checked along
    // with the word.
    QCOMPARE(listed->StatusText->storedText(), QStringLiteral("<color=#F56511FF>Pending</color>"));

    const qint64 id = st.approve("0", "0", title);
    QVERIFY(id > 0);
    // Both chosen students must be offered the post and the third must not: the selection made in
    // the composer has to reach the server and be applied there.
    QVERIFY(st.studentList(first, "0").contains(id));
    QVERIFY(st.studentList(second, "0").contains(id));
    QVERIFY(!st.studentList(third, "0").contains(id));
    const JsonNode main = JsonNode::parse(
        st.get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(id)).text())[0]["main"];
    QCOMPARE(main["uploadName"].text(), QStringLiteral("trip-notes.pdf"));
    const Reply file = st.get(main["filePath"].text());
    QVERIFY2(!file.failed, qPrintable(file.error));
    QCOMPARE(file.bytes, pdf);

    // One of the two students opens it in the app and saves the document: the same bytes.
    QAbstractButton* row = st.studentOpensList(QString::fromUtf8(first), sm->nameList[0], 0, title);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QWidget* details = st.tp.find(QStringLiteral("DetailsContainer"));
    QVERIFY(waitUntil(
        [&] {
            return details->findChild<QPushButton*>(QStringLiteral("DetailWord"),
                                                    Qt::FindDirectChildrenOnly) != nullptr;
        },
        &st.tp));
    QTest::mouseClick(
        details->findChild<QPushButton*>(QStringLiteral("DetailWord"), Qt::FindDirectChildrenOnly),
        Qt::LeftButton);
    const QDir saved(DetailsManager::DocumentFolder());
    // Waits in two steps, as the file can exist before all of it is written: first for any file in
    // the folder, then for its full size. Only after that is the content compared.
    QVERIFY(waitUntil([&] { return !saved.entryList(QDir::Files).isEmpty(); }, &st.tp));
    QFile kept(saved.filePath(saved.entryList(QDir::Files).first()));
    QVERIFY(waitUntil([&] { return kept.size() == pdf.size(); }, &st.tp));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), pdf);
}

void TstE2eCompose::schoolSurveyWithOptionPictures() {
    Stack st;
    QVERIFY(st.ok);
    const QByteArray red = png(Qt::red), blue = png(Qt::blue);
    write(st.tp.dir.path() + QStringLiteral("/gallery/red.png"), red);
    write(st.tp.dir.path() + QStringLiteral("/gallery/blue.png"), blue);

    // School side and survey type together are what approve() later asks for as kind "1" and type
    // "1".
    QTest::mouseClick(st.mgr()->SchoolBtn, Qt::LeftButton);
    QTest::mouseClick(st.mgr()->SurveyBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return st.mgr()->rowsShown(); }, &st.tp));
    QTest::mouseClick(st.mgr()->PostButton, Qt::LeftButton);
    AddSurvey* s = AddSurvey::instance();
    QVERIFY(s);
    const QString title = QStringLiteral("Field day colours");
    s->TitleText->setText(title);
    s->ShowStartText->setText(day(0));
    s->ShowEndText->setText(day(10));
    s->VoteStartText->setText(day(0));
    s->VoteEndText->setText(day(5));
    const QList<OptionClass*> o = s->options();
    o[0]->input->setText(QStringLiteral("Red"));
    o[1]->input->setText(QStringLiteral("Blue"));
    // The fake gallery hands out these paths one per request, so their order has to match that of
    // the two GetImage() calls below: red for the first option, blue for the second.
    st.tp.gallery.nextPaths = {st.tp.dir.path() + QStringLiteral("/gallery/red.png"),
                               st.tp.dir.path() + QStringLiteral("/gallery/blue.png")};
    o[0]->GetImage();
    o[1]->GetImage();
    QVERIFY(s->ConfirmBtn->isEnabled());
    QTest::mouseClick(s->ConfirmBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !st.mgr()->ConfirmPopOut->isHidden(); }, &st.tp));
    QCOMPARE(st.resultText(), QStringLiteral("Your survey has been submitted for review"));

    const qint64 id = st.approve("1", "1", title);
    QVERIFY(id > 0);
    QVERIFY(st.studentList("s1001", "1").contains(id));
    const JsonNode detail = JsonNode::parse(
        st.get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(id)).text())[0];
    const JsonNode options = detail["options"];
    QCOMPARE(options.count(), 2);
    QCOMPARE(options[0]["title"].text(), QStringLiteral("Red"));
    // The bytes must be those of the chosen files, which also shows that the pictures were not
    // swapped between the options or encoded again.
    QCOMPARE(st.get(options[0]["filePath"].text()).bytes, red);
    QCOMPARE(st.get(options[1]["filePath"].text()).bytes, blue);

    // The student opens it in the app: both options, each followed by its picture.
    QAbstractButton* row =
        st.studentOpensList(QStringLiteral("s1001"), QStringLiteral("Tom Wang"), 1, title);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QWidget* details = st.tp.find(QStringLiteral("DetailsContainer"));
    // Walks the direct children in their order and notes options and pictures, with the middle
    // pixel of each picture. One that has not loaded yet gives an invalid colour, so the
    // comparison below can't succeed too early.
    auto shown = [&] {
        QList<QColor> colours;
        QStringList kinds;
        for (QWidget* line :
             details->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (line->objectName() == QLatin1String("DetailCheckBox"))
                kinds << QStringLiteral("option");
            if (line->objectName() != QLatin1String("DetailImage")) continue;
            kinds << QStringLiteral("picture");
            const QPixmap pm = static_cast<QLabel*>(line)->pixmap();
            colours << (pm.isNull() ? QColor()
                                    : pm.toImage().pixelColor(pm.width() / 2, pm.height() / 2));
        }
        return std::pair{kinds, colours};
    };
    QVERIFY(waitUntil(
        [&] {
            return shown().second == QList<QColor>{QColor(Qt::red), QColor(Qt::blue)};
        },
        &st.tp));
    // The colours alone would not show where the pictures stand; this checks that each one comes
    // directly after its option.
    QCOMPARE(shown().first, QStringList({"option", "picture", "option", "picture"}));
}

// The server drops the connection in the middle of the upload: the teacher sees that the post
// was not sent, everything she wrote and chose is still there, and sending again posts it.
void TstE2eCompose::uploadCutOffByTheServerKeepsTheComposer() {
    Stack st;
    QVERIFY(st.ok);
    // 4 MiB against a cut at 256 KiB, so the connection is lost long before the upload could be
    // complete.
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(4 * 1024 * 1024, 'p') + "\n%%EOF\n";
    write(st.storageRoot + QStringLiteral("/Documents/term-plan.pdf"), pdf);
    QTest::mouseClick(st.mgr()->MessageBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return st.mgr()->rowsShown(); }, &st.tp));
    QTest::mouseClick(st.mgr()->PostButton, Qt::LeftButton);
    AddMessage* m = AddMessage::instance();
    QVERIFY(m);
    const QString title = QStringLiteral("Term plan");
    const QString content = QStringLiteral("The plan for next term is attached.");
    m->TitleText->setText(title);
    m->ContentText->setPlainText(content);
    m->StartText->setText(day(0));
    m->EndText->setText(day(7));
    SelectMember* sm = m->selectMember;
    sm->init();
    sm->rows()[0]->setChecked(true);
    sm->SelectedConfirm();
    // A copy taken before sending, to compare with the selection after the failure.
    const QStringList chosen = sm->IdList;
    m->Browser(QStringLiteral("File"));
    QVERIFY(waitUntil([&] { return !m->picker->walking(); }, &st.tp));
    m->picker->TapFile(0);
    m->picker->ConfirmSelect();
    QVERIFY(m->ConfirmBtn->isEnabled());

    CuttingServer cutter(st.server.certDir(), 256 * 1024);
    QVERIFY(cutter.isListening());
    // Changes only the first base address, and only now, when the screen, roster and picker have
    // done their loading. The next request, the post itself, is the one that meets the cutting
    // server.
    ControllerSystem::SetApiBases(cutter.base(), st.server.testBase());
    QTest::mouseClick(m->ConfirmBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !st.mgr()->ConfirmPopOut->isHidden(); }, &st.tp));
    QCOMPARE(st.resultText(), QStringLiteral("Sent failed"));
    // Some bytes arrived but fewer than the document has: the failure happened during the upload,
    // not while connecting and not after the end.
    QVERIFY(cutter.received > 0 && cutter.received < pdf.size());
    QVERIFY(st.tp.log.contains(QStringLiteral("Post not sent")));
    // After a failure, confirming the notice leaves the composer open; after a successful post the
    // same call goes back to the list. The checks that follow compare each field with what was
    // entered.
    st.mgr()->WarningCfmBtn();
    QVERIFY(!m->panel()->isHidden());
    QCOMPARE(m->TitleText->text(), title);
    QCOMPARE(m->ContentText->toPlainText(), content);
    QCOMPARE(m->StartText->text(), day(0));
    QCOMPARE(m->EndText->text(), day(7));
    QCOMPARE(sm->IdList, chosen);
    QVERIFY(m->ConfirmBtn->isEnabled());

    // Back to the real server, and the button is pressed again without touching any field, so the
    // second post rests entirely on what the composer kept.
    ControllerSystem::SetApiBases(st.server.officialBase(), st.server.testBase());
    QTest::mouseClick(m->ConfirmBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !st.mgr()->ConfirmPopOut->isHidden(); }, &st.tp));
    QCOMPARE(st.resultText(), QStringLiteral("Your message has been submitted for review"));
    const qint64 id = st.approve("0", "0", title);
    QVERIFY(id > 0);
    const JsonNode main = JsonNode::parse(
        st.get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(id)).text())[0]["main"];
    QCOMPARE(main["content"].text(), content);
    // The whole document arrives on the second try: the upload starts from the beginning and does
    // not go on from where the first one was cut.
    QCOMPARE(st.get(main["filePath"].text()).bytes, pdf);
}

// An 8 MB attachment over a link that takes about 2 MB a second: the wait view's figure climbs
// with the bytes the server has taken, inside the wait view's pill, and ends at the result.
void TstE2eCompose::uploadProgressFollowsASlowLink() {
    // At 2000000 bytes a second, 8 MB take about four seconds, long enough for the polling below
    // to catch figures on the way.
    Stack st({QStringLiteral("--read-rate"), QStringLiteral("2000000")});
    QVERIFY(st.ok);
    write(st.storageRoot + QStringLiteral("/Documents/scan.pdf"),
          "%PDF-1.4\n" + QByteArray(8 * 1000 * 1000, 'p') + "\n%%EOF\n");
    QTest::mouseClick(st.mgr()->MessageBtn, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return st.mgr()->rowsShown(); }, &st.tp));
    QTest::mouseClick(st.mgr()->PostButton, Qt::LeftButton);
    AddMessage* m = AddMessage::instance();
    QVERIFY(m);
    m->TitleText->setText(QStringLiteral("Scanned worksheets"));
    m->ContentText->setPlainText(QStringLiteral("All of this week's pages."));
    m->StartText->setText(day(0));
    m->EndText->setText(day(7));
    SelectMember* sm = m->selectMember;
    sm->init();
    sm->rows()[0]->setChecked(true);
    sm->SelectedConfirm();
    m->Browser(QStringLiteral("File"));
    QVERIFY(waitUntil([&] { return !m->picker->walking(); }, &st.tp));
    m->picker->TapFile(0);
    m->picker->ConfirmSelect();

    // Looked up before sending, because the lambda below reads the figure from the first poll
    // onwards.
    LoadingStatus* wait = LoadingStatus::of(st.mgr()->Loading);
    QVERIFY(wait && wait->percentTxt);
    QTest::mouseClick(m->ConfirmBtn, Qt::LeftButton);
    QList<int> seen;
    QStringList outside;
    QVERIFY(waitUntil(
        [&] {
            // Runs on each poll while the post is under way. "37%" loses its last character and
            // becomes 37, and a figure is noted only when it differs from the one before: 12, 12,
            // 25 is kept as 12, 25. A step backwards would be noted too and show up in the order
            // check.
            const QString text = wait->percentTxt->text();
            if (wait->view()->isVisible() && text.endsWith(u'%')) {
                const int percent = text.chopped(1).toInt();
                if (seen.isEmpty() || seen.last() != percent) seen << percent;
                // The figure lies inside the pill it is drawn on.
                QWidget* pill = wait->percentTxt->parentWidget();
                // geometry() is given in the parent's coordinates, so it can be compared directly
                // with the parent's rect(). The parent must also be a widget of its own within the
                // wait view, and not the view itself.
                if (pill == wait->view() || !pill->rect().contains(wait->percentTxt->geometry()))
                    outside << text;
            }
            return !st.mgr()->ConfirmPopOut->isHidden();
        },
        &st.tp, 60000));
    QCOMPARE(st.resultText(), QStringLiteral("Your message has been submitted for review"));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u' ')));
    // Several steps on the way, never going back, none of them the end before the end.
    QVERIFY2(seen.size() >= 5, qPrintable(QDebug::toString(seen)));
    QVERIFY2(std::is_sorted(seen.begin(), seen.end()), qPrintable(QDebug::toString(seen)));
    // Counts figures from 6 to 94, so a display that jumps from the start to the end fails. With
    // 0, 24, 49, 74, 100 there are five steps and three of them in between, which just passes.
    int between = 0;
    for (int p : seen)
        if (p > 5 && p < 95) ++between;
    QVERIFY2(between >= 3, qPrintable(QDebug::toString(seen)));
}

QTEST_MAIN(TstE2eCompose)
#include "tst_e2e_compose.moc"

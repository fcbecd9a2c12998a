/*
 * Wires both composers to fake services so that a test can fill in a form, pick members and
 * attachments, send, and then read what was posted. The constructor signs in a teacher, points
 * file access at a temporary storage folder and builds the widgets. TestHost collects what the
 * composers report, while the helpers fill fields, run the storage walk frame by frame and fetch
 * the latest request. Files that the picker should list have to be written under storageRoot
 * before the walk.
 */
#pragma once
// The composers on the fake platform, hosted by a small stand-in for the teacher message
// screen: it records the page, the notices and the result the composers hand it.
#include "app/ui/LoadingStatus.h"
#include "app/ui/Widgets.h"
#include "messages/DetailsManager.h"
#include "platform/fake/TestPlatform.h"
#include "teacher_messages/AddMessage.h"
#include "teacher_messages/AddSurvey.h"
#include "teacher_messages/ComposerHost.h"
#include "teacher_messages/FilesPickerManager.h"
#include "teacher_messages/SelectMember.h"
#include "teacher_messages/ui/ComposerTemplates.h"
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zuvo {

// The setters overwrite, so page, exitDenied and profileShown hold the last call, while the three
// string lists append and so also show how many texts came and in what order. root and wait are
// null until ComposeFixture fills them in.
struct TestHost : ComposerHost {
    QWidget* root = nullptr;
    LoadingStatus* wait = nullptr;
    bool school = false;
    ComposerPage page = ComposerPage::Message;
    bool exitDenied = false;
    bool profileShown = true;
    QStringList warnings;
    QStringList notices;
    QStringList results;
    // Tests count on three entries: classPostNeedsStudents() compares the panel's rows and its
    // check list with this size.
    QList<QPair<QString, QString>> roster = {{QStringLiteral("s1001"), QStringLiteral("Tom Wang")},
                                             {QStringLiteral("s1002"), QStringLiteral("Amy Chen")},
                                             {QStringLiteral("s1003"), QStringLiteral("Lily Wu")}};
    QWidget* screenRoot() const override { return root; }
    bool schoolSide() const override { return school; }
    void setPage(ComposerPage p) override { page = p; }
    QList<QPair<QString, QString>> classRoster() const override { return roster; }
    void setExitDenied(bool d) override { exitDenied = d; }
    void showWarning(const QString& f) override { warnings << f; }
    void showNotice(const QString& t) override { notices << t; }
    void showResult(const QString& t) override { results << t; }
    void setProfilePicShown(bool s) override { profileShown = s; }
    LoadingStatus* loading() const override { return wait; }
};

// Creates the parent folders first, since QFile does not. A failing QVERIFY returns from this
// helper only: the failure is recorded, but the calling test runs on.
inline void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file of `size` bytes without writing them (sparse), for the size limit.
inline void sizedFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

// Encodes a real 8 by 6 picture in memory, so code that decodes the file gets something it can
// load.
inline QByteArray pngBytes() {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

struct ComposeFixture {
    TestPlatform tp;
    TestHost host;
    std::unique_ptr<QWidget> screen;
    std::unique_ptr<QtFiles> storage;
    QString storageRoot;
    QWidget* AddMsgPanel = nullptr;
    QWidget* AddSuvPanel = nullptr;
    AddMessage* msg = nullptr;
    AddSurvey* suv = nullptr;

    explicit ComposeFixture(bool school = false, PlatformKind kind = PlatformKind::Development) {
        ControllerSystem* s = tp.session;
        s->Status = QStringLiteral("Teacher");
        s->Status_ID = 2;
        s->Account = QStringLiteral("t2001");
        s->EnglishName = QStringLiteral("Grace Lin");
        s->NowSchoolCode = QStringLiteral("TP01");
        s->NowClassCode = QStringLiteral("C101");
        s->Language = 0;
        // Has to be set before the composers are built: the iOS test expects the audio button to
        // be hidden right after construction, without init().
        tp.device.platformKind = kind;
        host.school = school;
        // The picker walks this folder as the device's storage.
        storageRoot = tp.dir.path() + QStringLiteral("/storage");
        QDir().mkpath(storageRoot);
        storage = std::make_unique<QtFiles>(tp.dir.path() + QStringLiteral("/device"),
                                            QStringList{storageRoot});
        // A copy of the installed platform with only its files replaced, so the other fakes stay
        // in place.
        Platform p = platform();
        p.files = storage.get();
        installPlatform(p);

        screen = std::make_unique<QWidget>();
        screen->setObjectName(QStringLiteral("Message"));
        screen->resize(750, 1334);
        host.root = screen.get();
        // Made before the details manager, whose Loading part takes this view; the composers get
        // the same object through the host's loading().
        host.wait = makeWaitView(screen.get());
        DetailsManager::Parts dp;
        dp.screen = screen.get();
        dp.Loading = host.wait->view();
        new DetailsManager(dp);
        AddMsgPanel = new QWidget(screen.get());
        AddMsgPanel->setObjectName(QStringLiteral("AddMsgPanel"));
        AddMsgPanel->setGeometry(0, 0, 750, 1334);
        AddSuvPanel = new QWidget(screen.get());
        AddSuvPanel->setObjectName(QStringLiteral("AddSuvPanel"));
        AddSuvPanel->setGeometry(0, 0, 750, 1334);
        // One member selection for both composers, as on the screen.
        auto* members = new SelectMember(host, screen.get());
        msg = new AddMessage(host, AddMsgPanel, members);
        suv = new AddSurvey(host, AddSuvPanel, members);
        screen->show();
    }
    ~ComposeFixture() {
        // The widgets go first, while the platform they were built on is still installed.
        screen.reset();
        Platform p = platform();
        // The installed platform still points at storage, which is freed after this body, so the
        // fake's own files object has to go back in now.
        p.files = tp.files.get();
        installPlatform(p);
    }
    FilesPickerManager* picker() const { return msg->picker; }

    // Covers the text fields only. A class post also needs choose() before its confirm button is
    // enabled.
    void fillMessage(const QString& start = QStringLiteral("2026/12/22"),
                     const QString& end = QStringLiteral("2026/12/31")) {
        msg->TitleText->setText(QStringLiteral("Trip"));
        msg->ContentText->setPlainText(QStringLiteral("Bring water"));
        msg->StartText->setText(start);
        msg->EndText->setText(end);
    }
    void fillSurvey() {
        suv->TitleText->setText(QStringLiteral("Lunch"));
        const QList<OptionClass*> o = suv->options();
        // With fewer than two option rows the options are left blank instead of indexing past the
        // list.
        if (o.size() >= 2) {
            o[0]->input->setText(QStringLiteral("Rice"));
            o[1]->input->setText(QStringLiteral("Noodles"));
        }
        // Voting runs from the 23rd to the 30th, inside the display span of the 22nd to the 31st.
        suv->ShowStartText->setText(QStringLiteral("2026/12/22"));
        suv->ShowEndText->setText(QStringLiteral("2026/12/31"));
        suv->VoteStartText->setText(QStringLiteral("2026/12/23"));
        suv->VoteEndText->setText(QStringLiteral("2026/12/30"));
    }
    // Chooses the roster rows `rows` in a member panel and confirms.
    static void choose(SelectMember* sm, const QList<int>& rows) {
        // Every row is set one way or the other, so an earlier choice does not carry over: {1}
        // checks row 1 and unchecks rows 0 and 2, and {} unchecks all of them.
        sm->init();
        for (int i = 0; i < sm->rows().size(); ++i)
            sm->rows()[i]->setChecked(rows.contains(i));
        sm->SelectedConfirm();
    }
    // Lets the storage walk run to its end.
    void walk() {
        // The cap of 200 frames keeps a walk that does not end from hanging the test; walking() is
        // then still true on return.
        for (int i = 0; i < 200 && picker()->walking(); ++i)
            tp.clock.runFrame();
    }
    // The latest post request, -1 when none was sent.
    int lastPost() const {
        // Both values index the same list of sent requests, so the larger one is the later
        // request: a post at 3 and an edit at 5 give 5.
        const int a = tp.http.last(QStringLiteral("postMessage2"));
        const int b = tp.http.last(QStringLiteral("editMessage2"));
        return std::max(a, b);
    }
    QString postData(int index = -1) {
        // A negative index means the latest post, so one must have been sent already; otherwise
        // lastPost() is -1, which is no valid position.
        return tp.http.sent()[index < 0 ? lastPost() : index].field(QStringLiteral("PostData"));
    }
};

} // namespace zuvo

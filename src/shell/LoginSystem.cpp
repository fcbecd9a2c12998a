/*
 * Runs the sign-in form, from restoring the last login to handing over to the subject list.
 * Opening resets the shared session and requests the bulletin; closing that bulletin, or having
 * none to show, leads to the minimum-version check. A sign-in passes that check first, then a
 * reachability request, then posts the form, with each stage started by the reply to the one
 * before. CheckVerDone on the session and CheckVerOnLogin here carry the progress between those
 * replies. The notice panels are built late, so code that needs one goes through ensurePanels or
 * showPanel.
 */
#include "LoginSystem.h"
#include "GoSenceTool.h"
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "platform/Platform.h"
#include "ui_LoginPanels.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <utility>

namespace zuvo {

namespace {
const char* const kStudent = "Student";
const char* const kTeacher = "Teacher";
// Keep it four characters long and in lower case: signIn compares it with the lower-cased first
// four characters of the account and then cuts off exactly four.
const char* const kTestPrefix = "vrtq";
// Compared as exact text with the server's LoginResult; a different text counts as a refusal.
const QString kLoginOk = QStringLiteral("驗證成功");
// Indexed by the session's Language value, so the order must match the LanguageToggle buttons and
// the 0-2 range checks.
const char* const kLanguageNames[3] = {"English", "繁體中文", "简体中文"};

// The digits between `prefix` and the first "," (all the rest without a comma); -1 if none.
int modelNumber(const QString& model, const QString& prefix) {
    // "iPhone12,3" with prefix "iPhone" starts at 6 and finds the comma at 8, so "12" is read. The
    // model must contain the prefix, which isTallMenuModel checks beforehand: a failed search
    // gives -1 and would shift the start.
    const qsizetype start = model.indexOf(prefix) + prefix.size();
    const qsizetype comma = model.indexOf(QLatin1Char(','), start);
    bool ok = false;
    const int n = (comma < 0 ? model.mid(start) : model.mid(start, comma - start)).toInt(&ok);
    return ok ? n : -1;
}

// Drops spaces anywhere in the text, not just at the ends; other whitespace such as tabs stays.
QString withoutSpaces(QString s) {
    return s.remove(QLatin1Char(' '));
}
} // namespace

// Binds widgets and signals only. The session reset, the stored login and the bulletin request
// wait for init().
LoginSystem::LoginSystem(QWidget* screen) : QObject(screen), m_screen(screen) {
    setObjectName(QStringLiteral("LoginSystem"));
    AccountInput = need<QLineEdit>(screen, QStringLiteral("AccountInput"));
    PasswordInput = need<QLineEdit>(screen, QStringLiteral("PasswordInput"));
    PasswordInputObj = need<QWidget>(screen, QStringLiteral("PasswordInputObj"));
    TeacherBtn = need<QPushButton>(screen, QStringLiteral("TeacherBtn"));
    StudentBtn = need<QPushButton>(screen, QStringLiteral("StudentBtn"));
    TeacherBtnBG = need<QWidget>(screen, QStringLiteral("TeacherBtnBG"));
    StudentBtnBG = need<QWidget>(screen, QStringLiteral("StudentBtnBG"));
    NowLanguageText = need<QLabel>(screen, QStringLiteral("NowLanguageText"));
    QWidget* toggles = need<QWidget>(screen, QStringLiteral("LanguageToggle"));
    // Position is the language number: 0 English, 1 Traditional Chinese, 2 Simplified Chinese. The
    // group ids and the loops in UpdateLanguage and SetLanguage rely on it.
    LanguageToggle = {need<QPushButton>(toggles, QStringLiteral("Toggle_English")),
                      need<QPushButton>(toggles, QStringLiteral("Toggle_TWChinese")),
                      need<QPushButton>(toggles, QStringLiteral("Toggle_CNChinese"))};
    m_version = need<QLabel>(screen, QStringLiteral("VersionText"));

    // Must exist before the panels are built, because ensurePanels asks for its view to keep it on
    // top of them.
    LoadingImage = makeWaitView(screen, QStringLiteral("LoadingImage"));
    if (auto* grid = qobject_cast<QGridLayout*>(screen->layout()))
        grid->addWidget(LoadingImage->view(), 0, 0); // covers the screen as it resizes
    AllText = attachLocalisers(screen);
    AutoInput = TestLoginInput::fromDeveloperSettings();

    // Starts in the student state, the same one ChangeType gives for "Student": the current kind
    // shows its background, and only the other kind has a button to tap.
    StudentBtn->hide();
    StudentBtnBG->show();
    TeacherBtn->show();
    TeacherBtnBG->hide();

    // A QButtonGroup is exclusive by default, so checking one language unchecks the previous one.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        QPushButton* t = LanguageToggle[size_t(i)];
        group->addButton(t, i);
        t->setAccessibleName(t->text());
        connect(t, &QPushButton::toggled, this, [this](bool on) {
            // One switch emits toggled twice, off for the old button and on for the new one.
            // Reacting to the second alone saves and applies the language once.
            if (on) SetLanguage();
        });
    }
    connect(StudentBtn, &QPushButton::clicked, this,
            [this] { ChangeType(QString::fromLatin1(kStudent)); });
    connect(TeacherBtn, &QPushButton::clicked, this,
            [this] { ChangeType(QString::fromLatin1(kTeacher)); });
    connect(need<QPushButton>(screen, QStringLiteral("LoginBtn")), &QPushButton::clicked, this,
            &LoginSystem::LoginCheck);
    connect(need<QPushButton>(screen, QStringLiteral("FAQBtn")), &QPushButton::clicked, this,
            &LoginSystem::OpenFAQ);
    // Both fields share eventFilter below, which tells them apart by the watched object.
    AccountInput->installEventFilter(this);
    PasswordInput->installEventFilter(this);
    buildPanelsAfterFirstFrame();
}

// Needs the session and the preferences; without either it logs and leaves the form as the
// constructor set it up, with no bulletin requested.
void LoginSystem::init() {
    ControllerSystem* s = ControllerSystem::instance();
    Prefs* prefs = platform().prefs;
    if (!s || !prefs) {
        logError(QStringLiteral("Login screen opened without a session or preferences"));
        return;
    }
    // Nobody is signed in while this screen is up.
    StatusType = QString::fromLatin1(kStudent);
    s->IsLogin = false;
    s->StayTime = 0;
    s->Status = QString::fromLatin1(kStudent);
    s->Name = QStringLiteral("");
    s->EnglishName = QStringLiteral("");
    // 2.-3. The last login, with the test-server prefix shown when it went there.
    s->Account = prefs->getString(QStringLiteral("Account"));
    AccountInput->setText(s->Account);
    // A missing entry counts as official. The lower-casing is needed because SuccessLogin writes
    // "True" or "False" with a capital.
    if (prefs->getString(QStringLiteral("OfficialMode"), QStringLiteral("true")).toLower() ==
        QLatin1String("false")) {
        // The account is stored without its prefix, so it is put back for display: a stored "A12"
        // shows as "vrtqA12", and signIn strips it again and selects the same mode as last time.
        AccountInput->setText(QString::fromLatin1(kTestPrefix) + s->Account);
        s->IsOfficial = false;
        logInfo(QStringLiteral("None Official Mode"));
    } else {
        s->IsOfficial = true;
    }
    // The remembered password and the last user kind.
    restorePassword();
    // Only the teacher kind needs a call; a missing or different value keeps the student state set
    // above.
    if (prefs->getString(QStringLiteral("StatusType")) == QLatin1String(kTeacher))
        ChangeType(QString::fromLatin1(kTeacher));
    // A new sign-in starts with no school, class or course chosen.
    s->NowSchoolIndex = 0;
    s->NowSchoolName = QStringLiteral("");
    s->NowClassName = QStringLiteral("");
    s->NowSubject = QStringLiteral("");
    // A stored language outside 0-2 (a damaged preferences file) falls back to the default.
    int lang = prefs->getInt(QStringLiteral("Language"), 1);
    if (lang < 0 || lang > 2) {
        logWarning(QStringLiteral("Stored language %1 is not 0, 1 or 2; using 1").arg(lang));
        lang = 1;
    }
    s->Language = lang;
    // This sets the toggles with their signals blocked, so SetLanguage does not run and the texts
    // have to be applied by the two calls after it.
    UpdateLanguage();
    applyLanguage(m_screen);
    applyInputTexts();
    // The school bulletin.
    filepath = s->GetApiPath() + QStringLiteral("/api/appLogin/getBoard");
    // LoadBulletin also leads on to the version check. Without a requester that check is not
    // started here, and LoginCheck starts it when the user signs in.
    if (apiCalling* api = apiCalling::instance())
        api->Get(
            filepath, [this](const Reply& r) { LoadBulletin(r); }, this);
    else
        logError(QStringLiteral("No shared requester for the bulletin"));
    CheckIsIphoneX();
}

void LoginSystem::restorePassword() {
    ControllerSystem* s = ControllerSystem::instance();
    // The session gets the stored password in every case, the field only if it is untouched.
    // isModified() covers a user who typed and then cleared the field again: it is empty, but
    // stays as the user left it.
    auto show = [this, s](const QString& password) {
        s->Password = password;
        // The user may have started typing while the store was being read.
        if (PasswordInput->text().isEmpty() && !PasswordInput->isModified())
            PasswordInput->setText(password);
    };
    Prefs* prefs = platform().prefs;
    if (prefs->contains(QStringLiteral("Password"))) {
        // An earlier install kept it in plain preferences: move it once, then forget it there.
        const QString legacy = prefs->getString(QStringLiteral("Password"));
        // With the key gone, later openings skip this branch and read the credential store
        // instead.
        prefs->remove(QStringLiteral("Password"));
        if (platform().credentials)
            platform().credentials->write(QStringLiteral("Password"), legacy);
        logInfo(QStringLiteral("Moved the remembered password into the credential store"));
        show(legacy);
        return;
    }
    if (!platform().credentials) return;
    // The answer comes through a callback, possibly after the user has begun typing, which is why
    // show() checks the field first. When nothing is found, the field stays as it is.
    platform().credentials->read(QStringLiteral("Password"), this,
                                 [show](bool found, const QString& value) {
                                     if (found) show(value);
                                 });
}

// Pass only kStudent or kTeacher. Another text would look like the student kind here, while signIn
// and OnLoginReply, which compare with kStudent, would treat it as a teacher.
void LoginSystem::ChangeType(const QString& Type) {
    StatusType = Type;
    const bool teacher = Type == QLatin1String(kTeacher);
    TeacherBtn->setVisible(!teacher);
    TeacherBtnBG->setVisible(teacher);
    StudentBtn->setVisible(teacher);
    StudentBtnBG->setVisible(!teacher);
}

// The reply can arrive before the first paint, so the panels are built here if needed before their
// labels are filled.
void LoginSystem::LoadBulletin(const Reply& reply) {
    ensurePanels();
    const JsonNode board = readReply(reply, QStringLiteral("bulletin"));
    // With nothing to show, the flow goes on just as if the user had closed the bulletin.
    if (board.count() == 0) {
        BulletinPage->hide();
        OnBulletinClosed();
        return;
    }
    // Only the first entry is shown, even when the server sends more.
    const JsonNode first = board[0];
    TitleText->setText(first["title"].text());
    DateText->setText(datePart(first["startDate"].text()));
    const QString content = first["content"].text();
    ContentText->setText(content);
    // The bulletin's anchors become the rich label's link tags, so they can be tapped.
    QString linked = content;
    // Replaces only the opening up to the equals sign, so the quoted address stays in place as the
    // link's value. ContentText keeps the unchanged text; only ContentText_Mesh gets the converted
    // one.
    linked.replace(QStringLiteral("<a href="), QStringLiteral("<link="));
    linked.replace(QStringLiteral("</a>"), QStringLiteral("</link>"));
    ContentText_Mesh->setStoredText(linked);
    showPanel(&LoginSystem::BulletinPage);
}

void LoginSystem::OnBulletinClosed() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    const bool development =
        platform().device && platform().device->kind() == PlatformKind::Development;
    // Development builds count as checked without asking the server, so LoginCheck goes straight
    // to the reachability request there. A check already passed in this session is not repeated
    // either.
    if (development || s->CheckVerDone) {
        s->CheckVerDone = true;
        return;
    }
    CheckVersion();
}

// The wait view shown here is taken down first thing in OnVersionReply, whatever the outcome.
void LoginSystem::CheckVersion() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    showWait(true);
    httpGet(s->GetApiPath() + QStringLiteral("/api/appLogin/getMinVersion"), this,
            [this](const Reply& r) { OnVersionReply(r); });
}

// Versions compare as decimal numbers, not part by part: "1.2" against "1.3" is older, equal
// values are not, and "1.10" counts as 1.1, below "1.9". The result is empty when either text is
// not a number, so the caller can tell that from "not older".
std::optional<bool> LoginSystem::isOlder(const QString& appVersion, const QString& minimum) {
    bool appOk = false, minOk = false;
    const double app = parseDecimal(appVersion, &appOk);
    const double min = parseDecimal(minimum, &minOk);
    if (!appOk || !minOk) return std::nullopt;
    return app < min;
}

void LoginSystem::OnVersionReply(const Reply& r) {
    showWait(false);
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    // A failed request leaves the minimum empty and so ends in the same branch as an unusable
    // reply.
    const QString minimum =
        r.failed ? QString() : readReply(r, QStringLiteral("minimum version")).text();
    if (r.failed) logWarning(QStringLiteral("Version check failed: ") + r.error);
    bool minOk = false;
    parseDecimal(minimum, &minOk);
    if (minimum.isEmpty() || !minOk) {
        // No usable minimum: the check has not passed; the user can ask again.
        if (!r.failed)
            logWarning(QStringLiteral("Minimum version is not a number: \"%1\"").arg(minimum));
        // CheckVerDone stays false and CheckVerOnLogin is kept, so a sign-in that was waiting for
        // this check still continues after a successful retry.
        showPanel(&LoginSystem::UpdateFailedPanel);
        return;
    }
    const QString mine = platform().device ? platform().device->appVersion() : QString();
    const std::optional<bool> older = isOlder(mine, minimum);
    if (!older)
        // Our own version setting is broken; blocking every user for it would be worse.
        logWarning(QStringLiteral("App version \"%1\" is not a number; not asking for an update")
                       .arg(mine));
    s->CheckVerDone = true;
    // An unreadable version of our own has no result and counts as not older.
    if (older.value_or(false)) {
        logInfo(QStringLiteral("Update required!"));
        showPanel(&LoginSystem::UpdatePanel);
        return;
    }
    logInfo(QStringLiteral("No need to update!"));
    // Resumes the sign-in that triggered the check. The flag is cleared first, and CheckVerDone is
    // already true, so LoginCheck goes on to the network request instead of coming back here.
    if (CheckVerOnLogin) {
        CheckVerOnLogin = false;
        LoginCheck();
    }
}

void LoginSystem::CheckAgainBtn() {
    UpdateFailedPanel->hide();
    CheckVersion(); // shows the wait indicator
}

// Entered from the login button, from Return in the password field and again from OnVersionReply.
// The first pass may only start the version check; the sign-in then continues from its reply.
void LoginSystem::LoginCheck() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    if (!s->CheckVerDone) {
        CheckVerOnLogin = true;
        CheckVersion();
        return;
    }
    showWait(true);
    // Any reply that did not fail is enough; its content is not read. The wait view stays up
    // through signIn until the login reply is handled.
    httpGet(portalBase(), this, [this](const Reply& r) {
        if (r.failed) {
            // Why, too: a certificate the checks refuse looks like no connection to the user.
            logWarning(QStringLiteral("Reachability check failed: ") + r.error);
            logWarning(QStringLiteral("No Internet Connection!"));
            showWait(false);
            showPanel(&LoginSystem::NoInternetPage);
            return;
        }
        signIn();
    });
}

void LoginSystem::signIn() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    // The test input works on copies of both fields and the results go back into the fields, so
    // the code below reads from one place whether it is on or off.
    if (AutoInput.IsOpen) {
        QString a = AccountInput->text(), p = PasswordInput->text();
        AutoInput.AutoInput(StatusType != QLatin1String(kStudent), a, p);
        AccountInput->setText(a);
        PasswordInput->setText(p);
    }
    const QString typedAccount = AccountInput->text();
    const QString typedPassword = PasswordInput->text();
    Account = withoutSpaces(typedAccount);
    // Spaces are already gone and case is ignored: "VRTQ A12" becomes "VRTQA12", its first four
    // characters match, and "A12" is sent in test mode. An account shorter than four characters is
    // always official.
    if (Account.size() >= 4 && Account.left(4).toLower() == QLatin1String(kTestPrefix)) {
        s->IsOfficial = false;
        Account = Account.mid(4);
        logInfo(QStringLiteral("None Official Mode"));
    } else {
        s->IsOfficial = true;
        logInfo(QStringLiteral("Official Mode"));
    }
    Password = withoutSpaces(typedPassword);
    // An empty field still goes out: the server's refusal is the answer the user sees.
    if (Account.isEmpty()) logInfo(QStringLiteral("Sign-in: the account is empty"));
    if (Password.isEmpty()) logInfo(QStringLiteral("Sign-in: the password is empty"));
    showWait(true);
    filepath = s->GetApiPath() + QStringLiteral("/api/appLogin/");
    logInfo(QStringLiteral("Signing in at ") + filepath);
    // The kind chosen here decides which part of the reply holds the user, so keep it in step with
    // the StudentData/EmpData choice in OnLoginReply.
    const QString type = StatusType == QLatin1String(kStudent) ? QStringLiteral("Quorvel_info")
                                                               : QStringLiteral("Quorvel_Empinfo");
    formPost(filepath,
             Form()
                 .add(QStringLiteral("Account"), Account)
                 .add(QStringLiteral("Password"), Password)
                 .add(QStringLiteral("type"), type),
             this, [this](const Reply& r) { OnLoginReply(r); });
}

void LoginSystem::OnLoginReply(const Reply& r) {
    // A request that fails brings the form back with only a log entry; WarringImage is kept for a
    // refusal by the server.
    if (r.failed) {
        logWarning(QStringLiteral("Sign-in request failed: ") + r.error);
        showWait(false);
        return;
    }
    UserJson = readReply(r, QStringLiteral("login"));
    const JsonNode user =
        UserJson[StatusType == QLatin1String(kStudent) ? "StudentData" : "EmpData"];
    if (user["DataResponse"]["LoginResult"].text() == kLoginOk) {
        // The wait view is left up on purpose of the flow: the next screen is being loaded, and
        // the form is not needed again.
        SuccessLogin(user);
        return;
    }
    logInfo(QStringLiteral("Sign-in refused"));
    // The panel is raised over the wait view, which is then hidden, so the form is not uncovered
    // in between.
    showPanel(&LoginSystem::WarringImage);
    showWait(false);
}

// Fills the session and the stored login before loading the next screen, so both already describe
// the new user when that screen starts.
void LoginSystem::SuccessLogin(const JsonNode& user) {
    ControllerSystem* s = ControllerSystem::instance();
    s->IsLogin = true;
    s->UserJSON = user;
    s->Status = StatusType;
    s->Name = user["DataResponse"]["RealName"].text();
    s->EnglishName = user["DataResponse"]["EnglishName"].text();
    // The account goes out without its test prefix, both here and in the preferences; OfficialMode
    // below records the mode, and init() joins the two again.
    s->Account = Account;
    s->Password = Password;
    Prefs* prefs = platform().prefs;
    prefs->setString(QStringLiteral("Account"), Account);
    // The password is written to the credential store only, never to the plain preferences that
    // restorePassword clears.
    if (platform().credentials) platform().credentials->write(QStringLiteral("Password"), Password);
    prefs->setString(QStringLiteral("StatusType"), StatusType);
    prefs->setString(QStringLiteral("OfficialMode"),
                     s->IsOfficial ? QStringLiteral("True") : QStringLiteral("False"));
    s->SenceName = QString::fromLatin1(ScreenName::SelectSubject);
    if (platform().screens) platform().screens->load(s->SenceName);
}

// On other platforms the update button does nothing.
void LoginSystem::JumpToAppStore() {
    Device* d = platform().device;
    if (d && (d->kind() == PlatformKind::Android || d->kind() == PlatformKind::IOS))
        d->openStorePage();
}

void LoginSystem::OpenFAQ() {
    if (platform().device) platform().device->openUrl(portalBase() + QStringLiteral("/faq.html"));
}

// Carries the session's language to the toggles; SetLanguage goes the other way. Nothing is saved
// here.
void LoginSystem::UpdateLanguage() {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    // The group is exclusive; it must let go to turn every toggle off.
    QButtonGroup* group = LanguageToggle[0]->group();
    if (group) group->setExclusive(false);
    for (QPushButton* t : LanguageToggle) {
        // Without the blocker, toggled would reach SetLanguage and write the preference while the
        // buttons are only being brought in line.
        const QSignalBlocker quiet(t);
        t->setChecked(false);
    }
    // A value outside 0-2 leaves all toggles off and the shown name unchanged.
    if (s->Language >= 0 && s->Language <= 2) {
        const QSignalBlocker quiet(LanguageToggle[size_t(s->Language)]);
        LanguageToggle[size_t(s->Language)]->setChecked(true);
        NowLanguageText->setText(QString::fromUtf8(kLanguageNames[s->Language]));
    }
    // Restored only after the new button is checked, so the group again allows just one at a time.
    if (group) group->setExclusive(true);
}

void LoginSystem::SetLanguage() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    int on = -1;
    for (int i = 0; i < 3; ++i)
        if (LanguageToggle[size_t(i)]->isChecked()) on = i;
    // With no toggle on there is no choice to apply, and the stored language stays.
    if (on < 0) return;
    s->Language = on;
    platform().prefs->setInt(QStringLiteral("Language"), on);
    NowLanguageText->setText(QString::fromUtf8(kLanguageNames[on]));
    // AllText also holds the panels' localisers once ensurePanels has added them.
    for (zuvo::SetLanguage* l : AllText)
        l->SetLanguageText();
    applyLanguage(m_screen); // the wait view's and panels' own labels as well
    applyInputTexts();
}

// These texts are set from code, so a language change must call this as well as applyLanguage;
// init() and SetLanguage both do.
void LoginSystem::applyInputTexts() {
    AccountInput->setPlaceholderText(tr3(QStringLiteral("Your account"),
                                         QStringLiteral("請輸入帳號"),
                                         QStringLiteral("请输入账号")));
    AccountInput->setAccessibleName(
        tr3(QStringLiteral("Account"), QStringLiteral("帳號"), QStringLiteral("账号")));
    PasswordInput->setPlaceholderText(tr3(QStringLiteral("Your password"),
                                          QStringLiteral("請輸入密碼"),
                                          QStringLiteral("请输入密码")));
    PasswordInput->setAccessibleName(
        tr3(QStringLiteral("Password"), QStringLiteral("密碼"), QStringLiteral("密码")));
    const QString v = platform().device ? platform().device->appVersion() : QString();
    m_version->setText(
        tr3(QStringLiteral("Version %1"), QStringLiteral("版本 %1"), QStringLiteral("版本 %1"))
            .arg(v));
}

// Listed models match exactly, newer ones by the number before the comma. "iPhone10,3" is listed,
// so true; "iPhone10,4" is not and 10 is below 12, so false; "iPhone13,2" passes with 13. The
// result is empty for a model that is neither iPhone nor iPad.
std::optional<bool> LoginSystem::isTallMenuModel(const QString& model) {
    static const QStringList phones = {
        QStringLiteral("iPhone10,3"), QStringLiteral("iPhone10,6"), QStringLiteral("iPhone11,2"),
        QStringLiteral("iPhone11,4"), QStringLiteral("iPhone11,6"), QStringLiteral("iPhone11,8"),
        QStringLiteral("iPhone12,1"), QStringLiteral("iPhone12,3"), QStringLiteral("iPhone12,5")};
    static const QStringList pads = {
        QStringLiteral("iPad8,1"), QStringLiteral("iPad8,2"), QStringLiteral("iPad8,3"),
        QStringLiteral("iPad8,4"), QStringLiteral("iPad6,7"), QStringLiteral("iPad6,8"),
        QStringLiteral("iPad7,1"), QStringLiteral("iPad7,2"), QStringLiteral("iPad8,5"),
        QStringLiteral("iPad8,6"), QStringLiteral("iPad8,7"), QStringLiteral("iPad8,8")};
    if (model.contains(QLatin1String("iPhone")))
        return phones.contains(model) || modelNumber(model, QStringLiteral("iPhone")) >= 12;
    // Here the limit is 8: "iPad7,1" is true through the list, "iPad7,5" is false, and "iPad13,4"
    // is true by its number.
    if (model.contains(QLatin1String("iPad")))
        return pads.contains(model) || modelNumber(model, QStringLiteral("iPad")) >= 8;
    return std::nullopt;
}

void LoginSystem::CheckIsIphoneX() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s || !platform().device) return;
    const QString model = platform().device->model();
    logInfo(QStringLiteral("型號 :") + model);
    // An empty result leaves the session's flag as it was instead of setting it to false.
    if (const auto tall = isTallMenuModel(model)) s->IsIphoneXDevice = *tall;
}

// The five notice panels start hidden, yet building them with the screen would cost its first
// frame about half of the screen's widgets. They are built once that frame has been drawn, or
// as soon as one of them is wanted.
void LoginSystem::buildPanelsAfterFirstFrame() {
    struct FirstPaint : QObject {
        std::function<void()> done;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && done) {
                // Emptied at once, so further paints before the frame ends do not schedule the
                // work again.
                auto fn = std::move(done);
                done = nullptr;
                // Creating child widgets waits until the paint event is over. The watcher removes
                // itself with deleteLater because this callback is still running inside it.
                platform().scheduler->endOfFrame(this, [this, fn] {
                    fn();
                    deleteLater();
                });
            }
            return false;
        }
    };
    auto* watch = new FirstPaint;
    watch->setParent(this);
    watch->done = [this] { ensurePanels(); };
    m_screen->installEventFilter(watch);
    // A screen that is never drawn (no window) gets them a moment later.
    platform().scheduler->after(0.25, this, [this] { ensurePanels(); });
}

void LoginSystem::ensurePanels() {
    // A set BulletinPage means the panels exist. The first paint, the timer and an early reply can
    // all come here, and only the first of them builds.
    if (BulletinPage) return;
    // Only a temporary parent for setupUi. The panels must move to m_screen before this function
    // ends, because the holder deletes the children it still has.
    QWidget holder;
    Ui::LoginPanels form;
    form.setupUi(&holder);
    BulletinPage = form.BulletinPage;
    TitleText = form.TitleText;
    DateText = form.DateText;
    ContentText = form.ContentText;
    ContentText_Mesh = form.ContentText_Mesh;
    NoInternetPage = form.NoInternetPage;
    WarringImage = form.WarringImage;
    UpdatePanel = form.UpdatePanel;
    UpdateFailedPanel = form.UpdateFailedPanel;
    // Appended to the screen's own list, so one loop in SetLanguage reaches both.
    AllText += attachLocalisers(&holder);
    connect(form.BulletinCloseBtn, &QPushButton::clicked, this, [this] {
        BulletinPage->hide();
        OnBulletinClosed();
    });
    connect(form.NoInternetCloseBtn, &QPushButton::clicked, NoInternetPage, &QWidget::hide);
    connect(form.WarringCloseBtn, &QPushButton::clicked, WarringImage, &QWidget::hide);
    connect(form.UpdateBtn, &QPushButton::clicked, this, &LoginSystem::JumpToAppStore);
    connect(form.CheckAgainBtn, &QPushButton::clicked, this, &LoginSystem::CheckAgainBtn);
    auto* grid = qobject_cast<QGridLayout*>(m_screen->layout());
    for (QWidget* panel :
         {BulletinPage, NoInternetPage, WarringImage, UpdatePanel, UpdateFailedPanel}) {
        // Hidden explicitly before joining the layout: Qt shows a widget added to a visible
        // parent's layout unless it was explicitly hidden.
        panel->hide();
        panel->setParent(m_screen);
        if (grid) grid->addWidget(panel, 0, 0); // covers the screen, as the wait view does
        applyLanguage(panel);                   // in the language chosen meanwhile
    }
    // The new panels were added above the wait view, so one that is showing for a running request
    // is brought back to the front.
    if (QWidget* wait = LoadingImage->view(); wait->isVisible()) wait->raise();
}

// Takes the member, not its value: the caller's pointer may be unset until ensurePanels has run,
// so it is read only afterwards.
void LoginSystem::showPanel(QWidget* LoginSystem::*which) {
    ensurePanels();
    QWidget* panel = this->*which;
    panel->show();
    panel->raise();
}

void LoginSystem::showWait(bool on) {
    QWidget* v = LoadingImage->view();
    v->setVisible(on);
    // Panels raise themselves too, so the wait view must be raised each time it is shown to cover
    // them.
    if (on) v->raise();
}

// Returning true consumes the key, so the field does not handle it as well; false lets normal
// editing go on.
bool LoginSystem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Keeps Tab within the two fields instead of moving on through the screen's buttons. Shift+Tab
    // arrives in Qt as Key_Backtab and keeps its usual behaviour.
    if (key == Qt::Key_Tab) {
        // Tab goes from the password back up to the account, and from the account down.
        QLineEdit* next = watched == PasswordInput ? AccountInput : PasswordInput;
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
        return true;
    }
    // Does the same as the login button, including the version check if it is still open.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == PasswordInput) {
        LoginCheck();
        return true;
    }
    // Return in the account field goes on to the password, as the phone keyboard's "next".
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == AccountInput) {
        PasswordInput->setFocus(Qt::TabFocusReason);
        PasswordInput->selectAll();
        return true;
    }
    return false;
}

} // namespace zuvo

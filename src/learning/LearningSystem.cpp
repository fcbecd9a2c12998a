/*
 * Drives the unit hub from a course reply to an opened activity. Open collects the slot buttons
 * and requests the course, and callEnd puts the regular units into those slots. Choosing a unit
 * goes through OpenSelectLearning, which swaps the unit list for the activity menu and requests
 * the unit's two test links. GoToSence then checks the rights and either loads a screen or opens a
 * link. The session object carries the chosen unit, its number and the animation kind between
 * screens, so these are written before an activity is opened.
 */
#include "LearningSystem.h"
#include "LearningUnitPreb.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/ServerPaths.h"
#include "app/apiCalling.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include <QUrl>

namespace zuvo {

// Set by Open, not by the constructor, so a hub that has been built but not opened is not found
// through instane().
QPointer<LearningSystem> LearningSystem::s_instane;

namespace {

// The content buttons and what each opens; the animation buttons first set their kind.
struct ContentButton {
    // Serves both as the widget's object name and as its key in m_content.
    const char* name;
    int animType; // -1: not an animation button
    const char* scene;
};
// The three animation buttons share one scene, so the AnimType stored in the session is what tells
// that screen which video to play.
const ContentButton kContentButtons[] = {
    {"AudioCastBtn", -1, "AudioCast"},
    {"PhonicsAnimBtn", 0, "VideoCast"},
    {"ConAnimBtn", 1, "VideoCast"},
    {"RhythmDanceBtn", 2, "VideoCast"},
    {"VideoEBookBtn", -1, "VideoEBook"},
    {"GameBtn", -1, "Game"},
    {"OLTBtn", -1, "OLT"},
    {"HOTBtn", -1, "HOT"},
};
// The index is the animation kind: OpenSelectLearning compares it with the session's AnimType and
// passes it to animRight. The order must therefore match the animType values in the table above.
const char* const kAnimButtons[3] = {"PhonicsAnimBtn", "ConAnimBtn", "RhythmDanceBtn"};

// Returns a reference, so the fallback used without a session has to be static to outlive the
// call.
const Rights& rights() {
    static const Rights none;
    const ControllerSystem* s = ControllerSystem::instance();
    return s ? s->UserRights : none;
}

// Zero means refused and any other value allowed; the menu and MayOpen both rely on this.
int animRight(int animType) {
    const Rights& r = rights();
    switch (animType) {
    case 0:
        return r.animSpeech;
    case 1:
        return r.animCoversation;
    case 2:
        return r.animDancing;
    default:
        return 1; // other kinds need no right
    }
}

} // namespace

LearningSystem::LearningSystem(QWidget* screen, QWidget* wait)
    : QObject(screen), LoadingImage(wait), m_screen(screen) {
    setObjectName(QStringLiteral("LearningSystem"));
    SelectUnitContent = need<QWidget>(screen, QStringLiteral("SelectUnitContent"));
    SelectLearningContent = need<QWidget>(screen, QStringLiteral("SelectLearningContent"));
    UnitNameText = need<QLabel>(screen, QStringLiteral("UnitNameText"));
    m_unitEmpty = need<QWidget>(screen, QStringLiteral("UnitEmpty"));
    for (const ContentButton& b : kContentButtons) {
        auto* btn = need<QPushButton>(screen, QString::fromLatin1(b.name));
        m_content.insert(QString::fromLatin1(b.name), btn);
        const int anim = b.animType;
        const QString scene = QString::fromLatin1(b.scene);
        // The kind is stored first because MayOpen reads it back from the session when it checks
        // "VideoCast". In the other order the tap would be judged by the previously chosen
        // animation.
        connect(btn, &QPushButton::clicked, this, [this, anim, scene] {
            if (anim >= 0) ChangeAnimType(anim);
            GoToSence(scene);
        });
    }
    // Going back only swaps the two panels; the units already filled in stay as they are and
    // nothing is requested again.
    connect(need<QPushButton>(screen, QStringLiteral("UnitBackBtn")), &QPushButton::clicked, this,
            &LearningSystem::init);
}

LearningSystem::~LearningSystem() {
    // Another hub may have opened and taken the pointer in the meantime, so only the hub that
    // still holds it clears it.
    if (s_instane == this) s_instane = nullptr;
}

// The order matters: SaveUnit must hold its fifteen buttons before LoadUnit, because callEnd
// indexes the list by slot without checking its size.
void LearningSystem::Open() {
    if (platform().device) platform().device->setOrientation(Orientation::Portrait);
    SaveUnit.clear();
    for (int k = 1; k <= UnitSlots; ++k) {
        UnitBtnTemp = need<QPushButton>(m_screen, QStringLiteral("UnitBtn") + QString::number(k));
        // A button keeps the helper it already has, so opening the hub again does not attach a
        // second one.
        if (!LearningUnitPreb::of(UnitBtnTemp)) new LearningUnitPreb(UnitBtnTemp);
        SaveUnit << UnitBtnTemp;
    }
    s_instane = this;
    init();
    LoadUnit();
}

void LearningSystem::init() {
    SelectUnitContent->show();
    SelectLearningContent->hide();
}

void LearningSystem::showWait(bool on) {
    if (!LoadingImage) return;
    LoadingImage->setVisible(on);
    if (on) LoadingImage->raise();
}

void LearningSystem::LoadUnit() {
    const ControllerSystem* s = ControllerSystem::instance();
    // Leaves before the wait view is shown, since without a request no reply would come to hide
    // it.
    if (!s) return;
    showWait(true);
    filepath = s->GetApiPath() + QStringLiteral("/api/appCourse/getCourseByCode/") + s->NowSubject;
    apiCalling::instance()->Get(
        filepath, [this](const Reply& r) { callEnd(r); }, this);
}

// Turns the course reply into filled slots. Positions and slots are counted apart: a regular unit,
// a review unit with an id and another regular unit fill two slots, captioned 1 and 2. A missing
// session is tolerated here and only skips the reopening step.
void LearningSystem::callEnd(const Reply& result) {
    ControllerSystem* s = ControllerSystem::instance();
    const JsonNode course = readReply(result, QStringLiteral("course"))[0];
    const JsonNode datas = course["datas"];
    int slot = 0;
    int filled = 0;
    for (int i = 0; i < datas.count(); ++i) {
        const JsonNode entry = datas[i];
        // The type is compared as the text "0"; entries of another type are passed over until the
        // first match.
        if (!(entry["type"] == "0")) continue;
        const JsonNode units = entry["units"];
        for (int j = 0; j < UnitPositions; ++j) {
            const JsonNode unit = units[j];
            const JsonNode id = unit["Id"];
            if (unit["review"] == 0) {
                // Goes on rather than stopping the loop, and the check keeps both SaveUnit lookups
                // below inside the list.
                if (slot >= UnitSlots) continue; // only 15 regular units are shown
                auto* preb = LearningUnitPreb::of(SaveUnit[slot]);
                preb->Fill(id.text(), QString::number(slot + 1));
                SaveUnit[slot]->show();
                ++slot;
                ++filled;
            } else if (!id.exists() || id.isNull()) {
                // A position without an id still uses up its slot, so the numbering skips it:
                // regular, empty, regular gives the captions 1 and 3. The slot counter may run
                // past the last button, hence the check before hiding.
                if (slot <= UnitSlots - 1) SaveUnit[slot]->hide();
                ++slot;
            }
            // A review unit with an id takes no slot.
        }
        break; // only the first lesson-unit entry supplies units
    }
    m_unitEmpty->setVisible(filled == 0);
    // An activity screen sets this flag when it opens. The number and id kept in the session are
    // enough to show the same menu again, and clearing the flag makes the next visit start at the
    // unit list.
    if (s && s->skipUnitSelect) {
        SelectLearningContent->show();
        OpenSelectLearning(QString::number(s->skipUnitIndex), s->NowUnit);
        s->skipUnitSelect = false;
    }
    showWait(false);
}

// UnitName is the unit's number as text, UnitIndex its server id. For "3" the title reads "Unit 3"
// and skipUnitIndex becomes 3, which callEnd later turns back into "3" to reopen the menu.
void LearningSystem::OpenSelectLearning(const QString& UnitName, const QString& UnitIndex) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    setTextOf(UnitNameText, QStringLiteral("Unit ") + UnitName);
    s->NowUnit = UnitIndex;
    s->skipUnitIndex = UnitName.toInt();
    SelectUnitContent->hide();
    SelectLearningContent->show();

    const Rights& r = s->UserRights;
    // An unknown name would give a null button here, so each name used below must also stand in
    // kContentButtons.
    auto button = [this](const char* name) { return m_content.value(QString::fromLatin1(name)); };
    button("AudioCastBtn")->setVisible(r.onLineSound != 0);
    // Only the course's own animation is hidden for want of its right; the other two stay and
    // GoToSence refuses them.
    for (int k = 0; k < 3; ++k)
        button(kAnimButtons[k])->setVisible(k != s->AnimType || animRight(k) != 0);
    button("VideoEBookBtn")->setVisible(r.book != 0);
    // One permitted game type is enough to show the button; MayOpen applies the same test.
    button("GameBtn")->setVisible(r.gameType1 != 0 || r.gameType2 != 0 || r.gameType3 != 0);
    button("OLTBtn")->setVisible(r.OLT != 0);
    button("HOTBtn")->setVisible(r.HOT != 0);

    showWait(true);
    // Must be set before the requests go out, because each reply is compared with it on arrival.
    m_openUnit = UnitIndex;
    PathIsDownloadOK = 0;
    requestLink(QStringLiteral("OLT"));
    requestLink(QStringLiteral("HOT"));
}

void LearningSystem::requestLink(const QString& kind) {
    const ControllerSystem* s = ControllerSystem::instance();
    // Copied at sending time, since the session's NowUnit may have changed by the time the reply
    // comes.
    const QString unit = s->NowUnit;
    const QString url =
        s->GetApiPath() + QStringLiteral("/api/appCourse/webPath/") + unit + '/' + kind;
    const bool olt = kind == QLatin1String("OLT");
    apiCalling::instance()->Get(
        url,
        [this, unit, olt](const Reply& r) {
            if (unit != m_openUnit) {
                // The user has moved on to another unit: this link is not for the one on show.
                logInfo(QStringLiteral("Test link of an earlier unit dropped"));
                return;
            }
            if (olt)
                DowloadOLTPath(r);
            else
                DowloadHOTPath(r);
        },
        this);
}

void LearningSystem::DowloadOLTPath(const Reply& result) {
    linkArrived(result, OLTPath);
}
void LearningSystem::DowloadHOTPath(const Reply& result) {
    linkArrived(result, HOTPath);
}

// The path argument is the OLTPath or HOTPath member itself. Each reply is counted whatever it
// contains, so a reply without a link cannot keep the wait view up; the second one hides it, in
// either order.
void LearningSystem::linkArrived(const Reply& result, QString& path) {
    path = readReply(result, QStringLiteral("test link"))[0]["urlPath"].text();
    ++PathIsDownloadOK;
    if (PathIsDownloadOK == 2) {
        PathIsDownloadOK = 0;
        showWait(false);
    }
}

void LearningSystem::ChangeAnimType(int Type) {
    if (ControllerSystem* s = ControllerSystem::instance()) s->AnimType = Type;
}

// Repeats the menu's tests at the moment of the tap, because two of the animation buttons stay
// visible even without their right. A name not listed here is allowed.
bool LearningSystem::MayOpen(const QString& SceneName) {
    const Rights& r = rights();
    if (SceneName == QLatin1String("AudioCast")) return r.onLineSound != 0;
    if (SceneName == QLatin1String("VideoCast")) {
        const ControllerSystem* s = ControllerSystem::instance();
        return animRight(s ? s->AnimType : 0) != 0;
    }
    if (SceneName == QLatin1String("VideoEBook")) return r.book != 0;
    if (SceneName == QLatin1String("Game"))
        return r.gameType1 != 0 || r.gameType2 != 0 || r.gameType3 != 0;
    if (SceneName == QLatin1String("OLT")) return r.OLT != 0;
    if (SceneName == QLatin1String("HOT")) return r.HOT != 0;
    return true;
}

void LearningSystem::GoToSence(const QString& SceneName) {
    if (!MayOpen(SceneName)) {
        if (GoSenceTool* menu = GoSenceTool::instane()) menu->ShowNoRight();
        return;
    }
    // Test links open outside the app, so they return before the wait view is shown and no screen
    // is loaded.
    if (SceneName == QLatin1String("OLT") || SceneName == QLatin1String("HOT")) {
        openTestLink(SceneName == QLatin1String("OLT") ? OLTPath : HOTPath);
        return;
    }
    logInfo(SceneName + QStringLiteral(" 讀取該場景。"));
    showWait(true);
    if (platform().screens) platform().screens->loadInBackground(SceneName, {});
}

void LearningSystem::openTestLink(const QString& link) {
    // Tests for null rather than empty: a link that is empty but not null goes on to the address
    // check below.
    if (link.isNull()) return; // the link has not arrived yet
    // The sign-in data is filled in first, so the address check sees exactly the text that would
    // be opened.
    const QString url = fillSignIn(link);
    Url = url;
    // The link carries the password: it is never written to the log.
    if (!ZLabel::isWebAddress(url)) {
        logWarning(QStringLiteral("Test link refused: not a web address"));
        return;
    }
    if (platform().device) platform().device->openUrl(url);
}

} // namespace zuvo

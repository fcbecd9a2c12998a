/*
 * Connects the teacher message screen to its two composers. The open functions fetch the screen's
 * single Composers object, create the wanted composer on first use, and then either start it blank
 * or load a post by id. Composers reach the screen through TeacherComposerHost, which forwards
 * each call to the manager. Composers owns that host, and the composers keep a reference to it, so
 * it has to outlive them.
 */
#include "ComposerEntry.h"
#include "AddMessage.h"
#include "AddSurvey.h"
#include "ComposerHost.h"
#include "SelectMember.h"
#include "TeacherMsgManager.h"
#include "app/ui/LoadingStatus.h"
#include "platform/Log.h"
#include "ui/ComposerTemplates.h"
#include <QLabel>

// The teacher message screen as the composers see it, and the composers it opens.

namespace zuvo {

namespace {

// Expects the text label to be the first child of the pop-up's first child. If something else sits
// there the result is null, and callers then show the pop-up with its text unchanged.
QLabel* popOutLabel(QWidget* popOut) {
    return qobject_cast<QLabel*>(directChildren(directChildren(popOut).value(0)).value(0));
}

class TeacherComposerHost : public ComposerHost {
  public:
    explicit TeacherComposerHost(TeacherMsgManager& m) : m_m(m) {}
    QWidget* screenRoot() const override { return qobject_cast<QWidget*>(m_m.parent()); }
    bool schoolSide() const override {
        return m_m.statusSection == TeacherMsgManager::StatusSection::School;
    }
    void setPage(ComposerPage page) override {
        // Converts by number, so JumpSection must use the same values as ComposerPage: AddSurvey,
        // for instance, arrives as 5.
        m_m.jumpSection = TeacherMsgManager::JumpSection(int(page));
    }
    QList<QPair<QString, QString>> classRoster() const override { return m_m.ClassList.items(); }
    void setExitDenied(bool denied) override { m_m.ExitDenied = denied; }
    void showWarning(const QString& format) override { m_m.ShowWarning(format); }
    void showNotice(const QString& text) override {
        if (QLabel* label = popOutLabel(m_m.FormatPopOut)) label->setText(text);
        show(m_m.FormatPopOut);
    }
    void showResult(const QString& text) override {
        if (QLabel* label = popOutLabel(m_m.ConfirmPopOut)) label->setText(text);
        show(m_m.ConfirmPopOut);
    }
    void setProfilePicShown(bool shown) override {
        if (m_m.ProfilePic) m_m.ProfilePic->setVisible(shown);
    }
    // Null when the screen has no wait indicator; uploadPost() allows for that.
    LoadingStatus* loading() const override {
        return m_m.Loading ? LoadingStatus::of(m_m.Loading) : nullptr;
    }

  private:
    static void show(QWidget* w) {
        if (!w) return;
        w->show();
        w->raise();
    }
    TeacherMsgManager& m_m;
};

// The composers of one opening of the screen, made when first needed.
class Composers : public QObject {
  public:
    explicit Composers(TeacherMsgManager& m) : QObject(&m), host(m) {
        setObjectName(QStringLiteral("Composers"));
    }
    // Finds the object by name among the manager's direct children. The class has no Q_OBJECT, so
    // the name alone tells it apart from other children and must stay unique there. A new one is
    // owned by the manager.
    static Composers& of(TeacherMsgManager& m) {
        auto* c = m.findChild<Composers*>(QStringLiteral("Composers"), Qt::FindDirectChildrenOnly);
        return c ? *c : *new Composers(m);
    }
    // One member list for both composers: a choice made in one is still there in the other.
    // Its panel moves over whichever composer opens it.
    SelectMember* members(TeacherMsgManager& m) {
        // Created under the message panel even if the survey composer asks first;
        // SelectMemberButton() later moves it over the survey.
        if (!m_members) m_members = new SelectMember(host, m.AddMsgPanel);
        return m_members;
    }
    TeacherComposerHost host;
    AddMessage* message = nullptr;
    AddSurvey* survey = nullptr;

  private:
    SelectMember* m_members = nullptr;
};

} // namespace

void openMessageComposer(TeacherMsgManager& host, const QString& editId) {
    Composers& c = Composers::of(host);
    if (!c.message) c.message = new AddMessage(c.host, host.AddMsgPanel, c.members(host));
    if (editId.isEmpty())
        c.message->init();
    else
        c.message->Apply(editId);
}

void closeSurveyPreview(TeacherMsgManager& host) {
    if (AddSurvey* s = Composers::of(host).survey) s->ClosePreview();
}

void openSurveyComposer(TeacherMsgManager& host, const QString& editId) {
    Composers& c = Composers::of(host);
    // A composer is built once and reused, so init() or Apply() must run on each opening to clear
    // what the last one left.
    if (!c.survey) c.survey = new AddSurvey(c.host, host.AddSuvPanel, c.members(host));
    if (editId.isEmpty())
        c.survey->init();
    else
        c.survey->Apply(editId);
}

} // namespace zuvo

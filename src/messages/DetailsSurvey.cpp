/*
 * Builds the survey part of a detail: the voting dates, the option check boxes, the send button
 * and the boxes that show results. voteWindow compares the survey's dates with the platform clock
 * and decides which date text appears. The options keep their state in their own widgets, and the
 * send button reads it back through optionLines, so options and button must go into the same
 * container. A click on the button posts the checked options and then locks the lines.
 */
#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/ZLabel.h"
#include "platform/Platform.h"
#include "ui/MessageTemplates.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace zuvo {

using namespace detail_lines;

// Text that does not parse gives an invalid date, which voteWindow treats as no limit on that
// side.
QDate DetailsManager::SurveyDate(const QString& serverDate) {
    return QDate::fromString(SplitDate(serverDate), QStringLiteral("yyyy-MM-dd"));
}

DetailsManager::VoteWindow DetailsManager::voteWindow(const QString& firstDay,
                                                      const QString& lastDay) {
    const QDate today = platform().clock->today();
    const QDate first = SurveyDate(firstDay);
    const QDate last = SurveyDate(lastDay);
    // Both comparisons are strict, so the first and last day count as open. With 2026-12-01 and
    // 2026-12-10, 30 November is NotStarted, 1 and 10 December are Open and 11 December is Ended.
    if (first.isValid() && today < first) return VoteWindow::NotStarted;
    if (last.isValid() && today > last) return VoteWindow::Ended;
    return VoteWindow::Open;
}

ZLabel* DetailsManager::InitVotePeriod(QWidget* Container, const JsonNode& main) {
    const QString first = main["surveyStartDate"].text();
    // The empty last day leaves only the start to be tested; whether voting has ended is decided
    // later, in InitDetailVoteExpiredDate.
    if (voteWindow(first, {}) == VoteWindow::NotStarted)
        return InitDetailVoteExpiredDate(Container, first, false);
    return InitDetailVoteExpiredDate(Container, main["surveyEndDate"].text(), true);
}

bool DetailsManager::VotingClosed(const JsonNode& main) {
    return voteWindow(main["surveyStartDate"].text(), main["surveyEndDate"].text()) !=
           VoteWindow::Open;
}

// Passing false for isStart writes the "Survey starts on" text; passing true writes the closing
// date, or the ended text once that day has passed.
ZLabel* DetailsManager::InitDetailVoteExpiredDate(QWidget* Container, const QString& date,
                                                  bool isStart) {
    const QString d = SplitDate(date);
    const int lang = sessionLanguage();
    QString text;
    if (!isStart) {
        text = Tri{QStringLiteral("<color=#14B830FF>Survey starts on ") + d +
                       QStringLiteral("</color>"),
                   QStringLiteral("<color=#14B830FF>投票開始日 ") + d + QStringLiteral("</color>"),
                   QStringLiteral("<color=#14B830FF>投票开始日 ") + d + QStringLiteral("</color>")}
                   .pick(lang, QStringLiteral("<color=#14B830FF>投票开始日 ") + d +
                                   QStringLiteral("</color>"));
    } else if (voteWindow({}, date) == VoteWindow::Ended) {
        text = Tri{QStringLiteral("<color=#656565FF>Vote Ended</color>"),
                   QStringLiteral("<color=#656565FF>投票結束</color>"),
                   QStringLiteral("<color=#656565FF>投票结束</color>")}
                   .pick(lang, QStringLiteral("<color=#656565FF>投票结束</color>"));
    } else {
        // Language 0 gets the English text, and the other languages share one Chinese wording.
        text =
            lang == 0 ? QStringLiteral("Expiration Date: ") + d : QStringLiteral("投票截止日:") + d;
    }
    ZLabel* line = msgui::makeDateLine(Container);
    line->setStoredText(text);
    addLine(Container, line);
    return line;
}

// Shows an option as a fixed, ticked line. No optionId is set here, and SendResult skips lines
// without one even when they are checked.
QWidget* DetailsManager::InitDetailCheckBox_Checked(QWidget* Container, const QString& title) {
    const msgui::OptionLine o = msgui::makeOptionLine(Container, false);
    o.title->setText(title);
    o.toggle->setAccessibleName(title);
    o.toggle->setChecked(true);
    o.toggle->setEnabled(false);
    msgui::setStyleRole(o.line, "check", QStringLiteral("yellow"));
    addLine(Container, o.line);
    return o.line;
}

QWidget* DetailsManager::InitDetailCheckBox_UnChecked(QWidget* Container, const QString& title,
                                                      int Id, bool isSingle) {
    const msgui::OptionLine o = msgui::makeOptionLine(Container, isSingle);
    o.toggle->setObjectName(QString::number(Id));
    // SendResult reads the id from this property of the line, not from the check box's object
    // name.
    o.line->setProperty("optionId", Id);
    o.title->setText(title);
    // A composer's preview may show an option not written yet.
    o.toggle->setAccessibleName(title.trimmed().isEmpty()
                                    ? tr3(QStringLiteral("Empty option"),
                                          QStringLiteral("空白選項"), QStringLiteral("空白选项"))
                                    : title);
    msgui::setStyleRole(o.line, "check", QStringLiteral("brown"));
    QWidget* line = o.line;
    // toggled also fires for the box that an exclusive group unchecks, so the previous choice
    // turns brown again without extra code.
    connect(o.toggle, &QCheckBox::toggled, line, [line](bool on) {
        msgui::setStyleRole(line, "check", on ? QStringLiteral("yellow") : QStringLiteral("brown"));
    });
    if (isSingle) {
        // The first single-choice option creates the group and later ones in the same container
        // find it by name. It is exclusive, so checking one option unchecks the others.
        auto* group = Container->findChild<QButtonGroup*>(QStringLiteral("ToggleGroup"),
                                                          Qt::FindDirectChildrenOnly);
        if (!group) {
            group = new QButtonGroup(Container);
            group->setObjectName(QStringLiteral("ToggleGroup"));
            group->setExclusive(true);
        }
        group->addButton(o.toggle);
    }
    addLine(Container, o.line);
    return o.line;
}

// Walks the layout rather than the child list, because layout order is the order on screen. Items
// without a widget, such as spacers, are skipped, and a null container or one without a layout
// gives an empty list.
QList<QWidget*> DetailsManager::optionLines(QWidget* Container) {
    QList<QWidget*> out;
    if (!Container || !Container->layout()) return out;
    for (int i = 0; i < Container->layout()->count(); ++i) {
        QWidget* w = Container->layout()->itemAt(i)->widget();
        if (w && w->objectName() == QLatin1String("DetailCheckBox")) out << w;
    }
    return out;
}

// Disabling a check box keeps its check mark, so the user's choice stays visible.
void DetailsManager::lockOptions(QWidget* Container) {
    for (QWidget* line : optionLines(Container))
        if (auto* t = line->findChild<QCheckBox*>()) t->setEnabled(false);
}

QPushButton* DetailsManager::InitDetailSendButton(QWidget* Container, bool active) {
    QPushButton* button = msgui::makeSendButton(Container);
    button->setEnabled(active);
    addLine(Container, button);
    connect(button, &QPushButton::clicked, this, [this, Container, button] {
        // With nothing checked, no request is made and the button stays, so the user can still
        // choose.
        bool any = false;
        for (QWidget* line : optionLines(Container))
            if (auto* t = line->findChild<QCheckBox*>(); t && t->isChecked()) any = true;
        if (!any) {
            logInfo(QStringLiteral("Please Select At Least One Option"));
            return;
        }
        SendResult(Container);
        // Hiding the button and locking the options does not depend on the server's answer, so a
        // second click cannot send the same vote twice.
        button->hide();
        lockOptions(Container);
    });
    return button;
}

// Sends one entry per checked option, each carrying the voter's account and name. With options 11,
// 12 and 13 on the page and 11 and 13 checked, the body holds two entries. The answer is only
// logged.
void DetailsManager::SendResult(QWidget* container) {
    surveyDTO answer;
    for (QWidget* line : optionLines(container)) {
        auto* t = line->findChild<QCheckBox*>();
        if (!t || !t->isChecked() || !line->property("optionId").isValid()) continue;
        messageSurvey m;
        m.Id = 0;
        m.optionId = line->property("optionId").toInt();
        m.userId = session() ? session()->Account : QString();
        m.userName = session() ? session()->EnglishName : QString();
        answer.surveyOptions.append(m);
    }
    const QByteArray body = toJson(answer);
    logInfo(QString::fromUtf8(body));
    jsonPost(apiBase() + QStringLiteral("/api/appMessage/setSurvey"), body, this,
             [](const Reply& r) {
                 if (r.failed)
                     logWarning(QStringLiteral("Survey answer failed: ") + r.text());
                 else
                     logInfo(QStringLiteral("done"));
             });
}

QWidget* DetailsManager::InitDetailVoteBox(QWidget* Container, const QString& title,
                                           const QStringList& nameList, int maxMember) {
    const msgui::VotedClass v = msgui::makeVoteBox(Container);
    v.TitleText->setText(title);
    v.TotalVoteText->setText(QString::number(nameList.size()));
    v.SliderVoteText->setText(QString::number(nameList.size()));
    // The range must be set before the value, because a slider clamps its value to the current
    // range. With 32 names and a maxMember of 30 the bar stops at 30, while both labels still say
    // 32.
    v.VoteSlider->setRange(0, maxMember);
    v.VoteSlider->setValue(int(nameList.size()));
    v.VoteSlider->setAccessibleName(title);
    // The cast is unchecked, so makeVoteBox has to give NameDisplayContent a grid layout.
    auto* tags = static_cast<QGridLayout*>(v.NameDisplayContent->layout());
    for (int i = 0; i < nameList.size(); ++i) {
        QLabel* tag = msgui::makeNameTag(v.NameDisplayContent);
        tag->setText(nameList.at(i));
        // Fills rows of three from left to right: index 4 lands in row 1, column 1.
        tags->addWidget(tag, i / 3, i % 3);
    }
    tags->activate();
    addLine(Container, v.box);
    QWidget* names = v.NameDisplay;
    QLabel* mark = v.Mark;
    // The name list stays shown until the frame ends and is collapsed only then, after its tags
    // have been laid out.
    platform().scheduler->endOfFrame(names, [names] { names->hide(); });
    connect(v.header, &QPushButton::clicked, names, [names, mark, Container] {
        // isHidden reports the list's own state, whereas isVisible would also be false whenever a
        // parent is hidden.
        const bool open = names->isHidden();
        names->setVisible(open);
        mark->setVisible(!open);
        // Recomputes the container at once, so the lines below move as the list opens or closes.
        if (Container->layout()) Container->layout()->activate();
    });
    v.header->setAccessibleName(title);
    return v.box;
}

// Shows counts only: SingleCount fills the bar up to TotalCount and appears in both labels. There
// are no names to open, so the mark and the list are hidden and the header gets no click handler.
QWidget* DetailsManager::InitSchoolDetailVoteBox(QWidget* Container, const QString& title,
                                                 int TotalCount, int SingleCount) {
    const msgui::VotedClass v = msgui::makeVoteBox(Container);
    v.TitleText->setText(title);
    v.TotalVoteText->setText(QString::number(SingleCount));
    v.SliderVoteText->setText(QString::number(SingleCount));
    v.VoteSlider->setRange(0, TotalCount);
    v.VoteSlider->setValue(SingleCount);
    v.VoteSlider->setAccessibleName(title);
    v.Mark->hide();
    v.NameDisplay->hide();
    v.header->setAccessibleName(title);
    addLine(Container, v.box);
    return v.box;
}

QPushButton* DetailsManager::InitDetailVoteButton(QWidget* Container) {
    QPushButton* button = msgui::makeVoteButton(Container);
    // With an alignment set, the layout keeps the button at its preferred size instead of
    // stretching it across the row.
    addLine(Container, button, Qt::AlignLeft);
    // The host is looked up at click time, so setHost may also be called after this line is built.
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_host)
            m_host->ShowVotePanel();
        else
            logWarning(QStringLiteral("No voters panel on this screen"));
    });
    return button;
}

} // namespace zuvo

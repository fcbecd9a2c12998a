#pragma once
// What the message and the survey composer share: the form filling their panel, the inputs
// every post has, the member choice of the class side, the date picker, the declined post
// loaded for correction, the upload and leaving.
#include "ComposerPost.h"
#include "MessagePostRecords.h"
#include <QObject>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace zuvo {

class CalendarPicker;
class ComposerHost;
class JsonNode;
class SelectMember;
enum class ComposerPage;

class ComposerForm : public QObject {
    Q_OBJECT
  public:
    bool correctionMode() const { return m_correction; }
    bool uploading() const { return m_uploading; }
    QWidget* panel() const { return m_panel; }

    void DateBtnPressed(QLabel* label);
    void GetDate(const QString& year, const QString& month, const QString& date);
    void SelectMemberButton();
    // Member selection's answer: sending is offered once a student is chosen.
    virtual void ShowConfirmBtn(bool status);
    void Cancel();

    QString nowEditedId;
    SelectMember* selectMember = nullptr;
    QLineEdit* TitleText = nullptr;
    QPlainTextEdit* ContentText = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* SelectMemberBtn = nullptr;
    QCheckBox* PinnedToggle = nullptr;
    QCheckBox* ReplyToggle = nullptr;
    CalendarPicker* calendarPicker = nullptr;

  protected:
    // `dateLabel` is the composer's field for the date label the open picker writes into;
    // `listPage` the page leaving goes back to; `texts` the results of a send, and
    // `quietTimeout` whether a long upload hides the wait's time-out notice.
    ComposerForm(const QString& name, ComposerHost& host, QWidget* panel, SelectMember* members,
                 QPointer<QLabel>& dateLabel, ComposerPage listPage, const PostTexts& texts,
                 bool quietTimeout);

    // The composer's layout in a widget filling the panel, with its texts and style.
    template <class UiForm> QWidget* setUpForm(UiForm& ui) {
        QWidget* form = addFormWidget();
        ui.setupUi(form);
        finishForm(form, ui.contentScrollView);
        return form;
    }
    // Once the shared inputs are set: their accessible names.
    void nameInputs();
    void clearInputs();
    // The side decides: the school side sends at once, the class side after choosing students.
    void openForSide();
    // The inputs as the declined post ("main" of its detail) had them.
    void showPost(const JsonNode& main);
    // The sender, kind, type, inputs and (class side) the chosen students of the record.
    void fillRecord(MsgDatas& d, int type) const;
    // Asks for the declined post `id` and hands its reply to `fill`; `what` names it in the log.
    void loadForCorrection(const QString& id, ComposerPage page, const QString& what,
                           std::function<void(const JsonNode& reply)> fill);
    // Sends the post and shows how it went.
    void Upload(const Form& postData);

    ComposerHost& m_host;
    QWidget* m_panel = nullptr;
    bool m_correction = false;
    bool m_uploading = false;

  private:
    QWidget* addFormWidget();
    // Once the layout is set up in it: its texts, its style, and a scroll that only goes down.
    void finishForm(QWidget* form, QScrollArea* scroll);
    void subscribeMembers(bool on);

    QPointer<QLabel>& m_dateLabel;
    ComposerPage m_listPage;
    PostTexts m_texts;
    bool m_quietTimeout;
    bool m_membersSubscribed = false;
    int m_pickerTicket = -1;
};

} // namespace zuvo

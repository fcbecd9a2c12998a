#pragma once
// The message composer: title, text, display period, pinned and replies switches, one
// attachment through the attachment picker and, on the class side, the students who receive
// it. Sends one form post whose "PostData" field carries the post record; reopens a declined
// message for correction.
#include "MessagePostRecords.h"
#include <QObject>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zuvo {

class CalendarPicker;
class ComposerHost;
class FilesPickerManager;
class Form;
class SelectMember;

class AddMessage : public QObject {
    Q_OBJECT
  public:
    // Builds the composer into `AddMsgPanel` (the host's panel for it). `selectMember` is the
    // screen's member selection, shared with the survey composer.
    AddMessage(ComposerHost& host, QWidget* AddMsgPanel, SelectMember* selectMember);
    ~AddMessage() override;
    static AddMessage* instance() { return s_instance.data(); }

    void init();
    void Apply(const QString& id);
    void SendMessage();
    bool StatusCheck();
    void DateBtnPressed(QLabel* label);
    void GetDate(const QString& year, const QString& month, const QString& date);
    void Browser(const QString& icon);
    void SelectMemberButton();
    void ShowConfirmBtn(bool status);
    void Cancel();
    void ResetAll();
    void OutlineReset();

    bool correctionMode() const { return m_correction; }
    bool uploading() const { return m_uploading; }
    QWidget* panel() const { return m_panel; }
    // The record a send would carry now (the file parts aside).
    MsgDatas BuildRecord() const;

    QString nowEditedId;
    SelectMember* selectMember = nullptr;
    FilesPickerManager* picker = nullptr;
    QLabel* WarningText = nullptr;
    QLineEdit* TitleText = nullptr;
    QPlainTextEdit* ContentText = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QLabel* SendNotice = nullptr; // why Send is greyed, or what is still missing
    QPushButton* SelectMemberBtn = nullptr;
    QCheckBox* PinnedToggle = nullptr;
    QCheckBox* ReplyToggle = nullptr;
    CalendarPicker* calendarPicker = nullptr;
    QLabel* StartText = nullptr;
    QLabel* EndText = nullptr;
    QPushButton* AudioButton = nullptr;
    QPushButton* FileButton = nullptr;
    QPointer<QLabel> SelectedDateText;

  private:
    void Upload(const Form& postData);
    void subscribeMembers(bool on);

    ComposerHost& m_host;
    QWidget* m_panel = nullptr;
    bool m_correction = false;
    bool m_uploading = false;
    bool m_membersSubscribed = false;
    int m_pickerTicket = -1;
    static QPointer<AddMessage> s_instance;
};

// The date rules of the composers: "yyyy/MM/dd" labels compared as calendar dates.
QDate labelDate(const QString& text);

} // namespace zuvo

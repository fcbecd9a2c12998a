#pragma once
// The message composer: title, text, display period, pinned and replies switches, one
// attachment through the attachment picker and, on the class side, the students who receive
// it. Sends one form post whose "PostData" field carries the post record; reopens a declined
// message for correction.
#include "ComposerForm.h"

namespace Ui {
class AddMessageForm;
}

namespace zuvo {

class FilesPickerManager;

class AddMessage : public ComposerForm {
    Q_OBJECT
  public:
    // Builds the composer into `AddMsgPanel` (the host's panel for it). `selectMember` is the
    // screen's member selection, shared with the survey composer.
    AddMessage(ComposerHost& host, QWidget* AddMsgPanel, SelectMember* selectMember);
    ~AddMessage() override;
    static AddMessage* instance() { return s_instance.data(); }

    void init();
    void Apply(const QString& id);
    // Sending is offered once a student is chosen; until then the notice says why not.
    void ShowConfirmBtn(bool status) override;
    void SendMessage();
    bool StatusCheck();
    void Browser(const QString& icon);
    void ResetAll();
    void OutlineReset();

    // The record a send would carry now (the file parts aside).
    MsgDatas BuildRecord() const;

    FilesPickerManager* picker = nullptr;
    QLabel* WarningText = nullptr;
    QLabel* SendNotice = nullptr; // why Send is greyed, or what is still missing
    QLabel* StartText = nullptr;
    QLabel* EndText = nullptr;
    QPushButton* AudioButton = nullptr;
    QPushButton* FileButton = nullptr;
    QPointer<QLabel> SelectedDateText;

  private:
    void buildPicker(const Ui::AddMessageForm& ui);

    static QPointer<AddMessage> s_instance;
};

// The date rules of the composers: "yyyy/MM/dd" labels compared as calendar dates.
QDate labelDate(const QString& text);

} // namespace zuvo

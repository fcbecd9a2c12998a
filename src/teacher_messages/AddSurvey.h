#pragma once
// The survey composer: title, optional text and picture, two or more options (each with an
// optional picture), single or multiple choice, a display period with the voting period inside
// it, the switches and, on the class side, the students who receive it. Shows a preview laid
// out as students see it and reopens a declined survey for correction.
#include "MessagePostRecords.h"
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace zuvo {

class CalendarPicker;
class ComposerHost;
class Form;
class SelectMember;

// The state of one option row.
class OptionClass : public QObject {
    Q_OBJECT
  public:
    OptionClass(ComposerHost& host, QWidget* row);
    static OptionClass* of(QWidget* row);
    void GetImage();
    void DeleteButton();

    QString OptionId;
    QString Imagepath;
    QString Serverpath;
    QImage OptionTexture;
    bool ExistOnServer = false;
    bool OptImageClciked = false;
    QWidget* OptionImageCheck = nullptr;
    QLineEdit* input = nullptr;
    bool hasNewPicture() const { return !OptionTexture.isNull() || !Imagepath.isEmpty(); }

  private:
    ComposerHost& m_host;
};

class AddSurvey : public QObject {
    Q_OBJECT
  public:
    // Builds the composer into `AddSuvPanel`, with its preview over it. `selectMember` is the
    // screen's member selection, shared with the message composer.
    AddSurvey(ComposerHost& host, QWidget* AddSuvPanel, SelectMember* selectMember);
    ~AddSurvey() override;
    static AddSurvey* instance() { return s_instance.data(); }

    void init();
    void Apply(const QString& id);
    OptionClass* AddOptionButton();
    OptionClass* AddServerOption(const QString& Id, const QString& title,
                                 const QString& ServerPath);
    void SelectImage();
    void Preview();
    // Back from the preview to the composer.
    void ClosePreview();
    void SendSurvey();
    bool StatusCheck();
    void DateBtnPressed(QLabel* label);
    void GetDate(const QString& year, const QString& month, const QString& date);
    void SelectMemberButton();
    void ShowConfirmBtn(bool status);
    void Cancel();
    void ResetAll();
    void OutlineReset();

    QList<OptionClass*> options() const;
    bool correctionMode() const { return m_correction; }
    bool uploading() const { return m_uploading; }
    QWidget* panel() const { return m_panel; }
    // The record a send would carry now, and the file parts in the order they are sent.
    MsgDatas BuildRecord(Form* parts, bool* readable) const;

    QString nowEditedId;
    SelectMember* selectMember = nullptr;
    QScrollArea* contentScrollView = nullptr;
    QLineEdit* TitleText = nullptr;
    QPlainTextEdit* ContentText = nullptr;
    QImage ContentImage;
    QString ContentImagePath;
    QString ServerContentImgPath;
    bool ContentImageClicked = false;
    QRadioButton* SingleToggle = nullptr;
    QRadioButton* MultiToggle = nullptr;
    QWidget* OptionsContainer = nullptr;
    QWidget* OptionsBG = nullptr;
    QPushButton* ConfirmBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* SelectMemberBtn = nullptr;
    QCheckBox* PinnedToggle = nullptr;
    QCheckBox* ReplyToggle = nullptr;
    QWidget* ContentImgCheck = nullptr;
    QWidget* PreviewPanel = nullptr;
    QWidget* PreviewContainer = nullptr;
    QLabel* previewTitleText = nullptr;
    CalendarPicker* calendarPicker = nullptr;
    QLabel* VoteStartText = nullptr;
    QLabel* VoteEndText = nullptr;
    QLabel* ShowStartText = nullptr;
    QLabel* ShowEndText = nullptr;
    QPointer<QLabel> SelectedText;

  private:
    void Upload(const Form& postData);
    void subscribeMembers(bool on);
    void clearOptions();

    ComposerHost& m_host;
    QWidget* m_panel = nullptr;
    bool m_correction = false;
    bool m_uploading = false;
    bool m_membersSubscribed = false;
    int m_pickerTicket = -1;
    static QPointer<AddSurvey> s_instance;
};

// Checks a picked picture's extension; shows the image notice for anything but .jpg / .png.
bool acceptedPicture(ComposerHost& host, const QString& path);

} // namespace zuvo

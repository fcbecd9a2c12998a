#pragma once
// The survey composer: title, optional text and picture, two or more options (each with an
// optional picture), single or multiple choice, a display period with the voting period inside
// it, the switches and, on the class side, the students who receive it. Shows a preview laid
// out as students see it and reopens a declined survey for correction.
#include "ComposerForm.h"
#include <QImage>
#include <QList>

class QRadioButton;
class QScrollArea;

namespace zuvo {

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

class AddSurvey : public ComposerForm {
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
    // Sending and the preview are offered together.
    void ShowConfirmBtn(bool status) override;
    void ResetAll();
    void OutlineReset();

    QList<OptionClass*> options() const;
    // The record a send would carry now, and the file parts in the order they are sent.
    MsgDatas BuildRecord(Form* parts, bool* readable) const;

    QScrollArea* contentScrollView = nullptr;
    QImage ContentImage;
    QString ContentImagePath;
    QString ServerContentImgPath;
    bool ContentImageClicked = false;
    QRadioButton* SingleToggle = nullptr;
    QRadioButton* MultiToggle = nullptr;
    QWidget* OptionsContainer = nullptr;
    QWidget* OptionsBG = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QWidget* ContentImgCheck = nullptr;
    QWidget* PreviewPanel = nullptr;
    QWidget* PreviewContainer = nullptr;
    QLabel* previewTitleText = nullptr;
    QLabel* VoteStartText = nullptr;
    QLabel* VoteEndText = nullptr;
    QLabel* ShowStartText = nullptr;
    QLabel* ShowEndText = nullptr;
    QPointer<QLabel> SelectedText;

  private:
    void clearOptions();

    static QPointer<AddSurvey> s_instance;
};

// Checks a picked picture's extension; shows the image notice for anything but .jpg / .png.
bool acceptedPicture(ComposerHost& host, const QString& path);

} // namespace zuvo

/*
 * Builds the message composer, checks what has been typed and sends it as one form post. init()
 * empties the form for a new post; Apply() does the same and then fills it from a declined
 * message. SendMessage() runs StatusCheck(), takes the record from BuildRecord(), adds the
 * attachment part and hands the form to Upload(). The attachment's state lives in the picker, and
 * both BuildRecord() and SendMessage() read it there, so the record has to be built before
 * SendMessage() lets go of the held picture.
 */
#include "AddMessage.h"
#include "ComposerHost.h"
#include "ComposerPost.h"
#include "FilesPickerManager.h"
#include "SelectMember.h"
#include "activities/CalendarPicker.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include "shell/ScreenHeader.h"
#include "ui/ComposerTemplates.h"
#include "ui/RecyclingList.h"
#include "ui_AddMessage.h"
#include "ui_FilePicker.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zuvo {

QPointer<AddMessage> AddMessage::s_instance;

namespace {
// Each set lists English, Traditional Chinese and Simplified Chinese, the order tr3 takes.
const PostTexts kSentTexts{{QStringLiteral("Your message has been sent"),
                            QStringLiteral("訊息已送出"), QStringLiteral("讯息已送出")},
                           {QStringLiteral("Your message has been submitted for review"),
                            QStringLiteral("訊息送審中"), QStringLiteral("讯息送审中")}};
} // namespace

// A text that is no real date in this pattern, such as "2024/02/30", gives an invalid QDate, which
// Qt orders before the valid ones. Callers test for empty labels before they compare.
QDate labelDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
}

AddMessage::AddMessage(ComposerHost& host, QWidget* AddMsgPanel, SelectMember* members)
    : ComposerForm(QStringLiteral("AddMessage"), host, AddMsgPanel, members, SelectedDateText,
                   ComposerPage::Message, kSentTexts, true) {
    s_instance = this;
    Ui::AddMessageForm ui;
    setUpForm(ui);

    WarningText = ui.WarningText;
    TitleText = ui.TitleText;
    ContentText = ui.ContentText;
    ConfirmBtn = ui.ConfirmBtn;
    SendNotice = ui.SendNotice;
    SelectMemberBtn = ui.SelectMemberBtn;
    PinnedToggle = ui.PinnedToggle;
    ReplyToggle = ui.ReplyToggle;
    StartText = ui.StartText;
    EndText = ui.EndText;
    AudioButton = ui.AudioButton;
    FileButton = ui.FileButton;

    // Creates picker, which ResetAll(), BuildRecord() and SendMessage() use without testing it, so
    // this belongs in the constructor.
    buildPicker(ui);
    // One header per screen: the screen's header names the composer while it shows, with its
    // way back, in place of a bar of its own.
    if (ScreenHeader* header = ScreenHeader::of(m_host.screenRoot()))
        header->adoptBar(m_panel, ui.Header, ui.CancelBtn, ui.ComposerTitle);

    connect(ConfirmBtn, &QPushButton::clicked, this, &AddMessage::SendMessage);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &AddMessage::Cancel);
    connect(SelectMemberBtn, &QPushButton::clicked, this, &AddMessage::SelectMemberButton);
    connect(ui.StartDateBtn, &QPushButton::clicked, this, [this] { DateBtnPressed(StartText); });
    connect(ui.EndDateBtn, &QPushButton::clicked, this, [this] { DateBtnPressed(EndText); });
    // The names must match those Browser() compares with; another name opens nothing.
    const std::pair<QPushButton*, const char*> kinds[] = {{ui.PictureButton, "Picture"},
                                                          {ui.VideoButton, "Video"},
                                                          {ui.AudioButton, "Audio"},
                                                          {ui.FileButton, "File"}};
    // The name is turned into a QString held by the lambda itself, so the connection does not
    // depend on this local table.
    for (const auto& [button, icon] : kinds)
        connect(button, &QPushButton::clicked, this,
                [this, icon = QString::fromLatin1(icon)] { Browser(icon); });
    nameInputs();
    setAccessible(ui.StartDateBtn,
                  tr3(QStringLiteral("Choose the first day"), QStringLiteral("選擇開始日期"),
                      QStringLiteral("选择开始日期")));
    setAccessible(ui.EndDateBtn,
                  tr3(QStringLiteral("Choose the last day"), QStringLiteral("選擇結束日期"),
                      QStringLiteral("选择结束日期")));

    // Without a device service the platform counts as not iOS. The Chinese notices say one of two
    // formats on iOS and one of four elsewhere, which matches the buttons left showing below.
    const bool ios = platform().device && platform().device->kind() == PlatformKind::IOS;
    WarningText->setText(ios ? tr3(QStringLiteral("Attachments"),
                                   QStringLiteral("※檔案格式2選1  (檔案不可大於50MB)"),
                                   QStringLiteral("※档案格式2选1  (档案不可大于50MB)"))
                             : tr3(QStringLiteral("Attachments"),
                                   QStringLiteral("※檔案格式4選1  (檔案不可大於50MB)"),
                                   QStringLiteral("※档案格式4选1  (档案不可大于50MB)")));
    // The parent is hidden rather than the button, so whatever else shares its cell goes with it.
    if (ios) {
        AudioButton->parentWidget()->hide();
        FileButton->parentWidget()->hide();
    }
}

// The attachment picker with its panel over the composer, and the marks of the chosen kind.
void AddMessage::buildPicker(const Ui::AddMessageForm& ui) {
    auto* filePanel = new QWidget(m_panel);
    Ui::FilePickerForm fp;
    fp.setupUi(filePanel);
    attachLocalisers(filePanel);
    restyle(filePanel);
    coverParent(filePanel);
    if (ScreenHeader* header = ScreenHeader::of(m_host.screenRoot()))
        header->adoptBar(filePanel, fp.FilePickerHeader, fp.CancelSelectBtn, fp.FileTitleText,
                         {fp.RefreshBtn});

    FilesPickerManager::Parts pp;
    pp.FilePicker = filePanel;
    pp.FileTitleText = fp.FileTitleText;
    pp.AudioScroll = fp.AudioScroll;
    pp.FileScroll = fp.FileScroll;
    pp.SearchInput = fp.SearchInput;
    // Audio comes before video here, unlike in the constructor's button table; the two lists are
    // not index for index the same.
    pp.FilePickedArr = {ui.PictureMark, ui.AudioMark, ui.VideoMark, ui.FileMark};
    for (QWidget* mark : pp.FilePickedArr) {
        // The buttons stay in line whichever mark shows.
        QSizePolicy keep = mark->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(keep);
    }
    picker = new FilesPickerManager(m_host, pp, this);
    // The chosen attachment's mark comes into view.
    connect(
        picker, &FilesPickerManager::attachmentChosen, this,
        [scroll = ui.contentScrollView, row = ui.AttachRow] { scroll->ensureWidgetVisible(row); });
    connect(fp.ConfirmSelectBtn, &QPushButton::clicked, picker, &FilesPickerManager::ConfirmSelect);
    connect(fp.CancelSelectBtn, &QPushButton::clicked, picker, &FilesPickerManager::CancelSelect);
    connect(fp.RefreshBtn, &QPushButton::clicked, picker, &FilesPickerManager::RefreshContentList);
    connect(fp.ResetSearchBtn, &QPushButton::clicked, picker, &FilesPickerManager::ResetSearch);
    connect(fp.SearchInput, &QLineEdit::returnPressed, picker, &FilesPickerManager::Search);
    setAccessible(fp.SearchInput,
                  tr3(QStringLiteral("Search"), QStringLiteral("搜尋"), QStringLiteral("搜索")));
    // Reads back the accessible name, so it has to follow the call that sets it.
    fp.SearchInput->setPlaceholderText(fp.SearchInput->accessibleName());
}

AddMessage::~AddMessage() {
    // Clears the pointer only while it still names this composer, so one built later stays
    // reachable through instance().
    if (s_instance == this) s_instance = nullptr;
}

// Drops the typed content, the attachment and the link to a message under correction, so nothing
// of an earlier Apply() reaches the next post. Send stays disabled until ShowConfirmBtn(true).
void AddMessage::ResetAll() {
    clearInputs();
    StartText->clear();
    EndText->clear();
    ConfirmBtn->setEnabled(false);
    nowEditedId.clear();
    m_correction = false;
    picker->ResetEverything();
}

// Must cover each widget StatusCheck() can mark, or an outline from an earlier failed send would
// stay. The dates are marked on their parent widgets, as there.
void AddMessage::OutlineReset() {
    for (QWidget* w : {static_cast<QWidget*>(TitleText), static_cast<QWidget*>(ContentText),
                       StartText->parentWidget(), EndText->parentWidget()})
        setOutline(w, false);
}

void AddMessage::init() {
    ResetAll();
    OutlineReset();
    // A panel left open when the screen stepped back does not greet the next post.
    picker->ui.FilePicker->hide();
    openForSide();
    // Read after openForSide(), so the notice agrees with the state Send has by then.
    explainSend(SendNotice, !ConfirmBtn->isEnabled());
}

void AddMessage::ShowConfirmBtn(bool status) {
    ComposerForm::ShowConfirmBtn(status);
    explainSend(SendNotice, !status);
}

// init() runs before the request, so a reply without its main entry leaves an empty form and not
// the previous post.
void AddMessage::Apply(const QString& id) {
    init();
    loadForCorrection(
        id, ComposerPage::AddMessage, QStringLiteral("message"), [this](const JsonNode& reply) {
            const JsonNode main = reply["main"];
            if (!main.exists()) {
                logWarning(QStringLiteral("Declined message reply has no main entry"));
                return;
            }
            nowEditedId = main["Id"].text();
            showPost(main);
            // The attachment already on the server is kept by the picker, from which BuildRecord()
            // takes ServerPath.
            picker->SetServerAttachment(main["filePath"].text());
            // The labels must hold "yyyy/MM/dd" text, because StatusCheck() parses them back with
            // labelDate().
            StartText->setText(dateLabelText(main["startDate"].text()));
            EndText->setText(dateLabelText(main["endDate"].text()));
        });
}

void AddMessage::Browser(const QString& icon) {
    if (icon == u"Picture")
        picker->PickImage();
    else if (icon == u"Video")
        picker->PickVideo();
    else if (icon == u"Audio")
        picker->PickAudio();
    else if (icon == u"File")
        picker->PickFile();
}

// Runs every test instead of stopping at the first failure, so one press of Send outlines and
// names all that is missing. Returns true only when no test failed.
bool AddMessage::StatusCheck() {
    OutlineReset();
    bool ok = true;
    QStringList missing; // said under Send, as the activity form does
    // The fixed English line goes to the log; the translated name goes into the list shown under
    // Send, in the order of the tests.
    auto fail = [&ok, &missing](QWidget* outline, const char* line, const QString& shown) {
        setOutline(outline, true);
        logInfo(QString::fromLatin1(line));
        missing << shown;
        ok = false;
    };
    auto name = [](const char* en, const char* tw, const char* cn) {
        return tr3(QString::fromUtf8(en), QString::fromUtf8(tw), QString::fromUtf8(cn));
    };
    if (TitleText->text().isEmpty())
        fail(TitleText, "TitleText must not be empty", name("title", "標題", "标题"));
    if (ContentText->toPlainText().isEmpty())
        fail(ContentText, "ContentText must not be empty", name("content", "內容", "内容"));
    if (StartText->text().isEmpty())
        fail(StartText->parentWidget(), "StartText must not be empty",
             name("start date", "開始日期", "开始日期"));
    if (EndText->text().isEmpty())
        fail(EndText->parentWidget(), "EndText must not be empty",
             name("end date", "結束日期", "结束日期"));
    // Skipped while either date is empty, since that has been reported above. The comparison is
    // strict, so a one-day period passes: 2024/05/10 to 2024/05/10 is accepted, 2024/05/11 to
    // 2024/05/10 is not.
    if (!StartText->text().isEmpty() && !EndText->text().isEmpty() &&
        labelDate(StartText->text()) > labelDate(EndText->text()))
        fail(EndText->parentWidget(), "EndText lower than StartText",
             name("an end date after the start date", "晚於開始日期的結束日期",
                  "晚于开始日期的结束日期"));
    // Runs on success too, passing an empty list in place of the names from an earlier attempt.
    explainSend(SendNotice, false, missing);
    return ok;
}

// filePath carries the attachment the server already holds, while uploadName and fileType describe
// one newly picked. With no new pick, uploadName is not set here.
MsgDatas AddMessage::BuildRecord() const {
    MsgDatas d;
    fillRecord(d, 0);
    message& m = d.mainMessage;
    m.filePath = picker->ServerPath;
    if (!picker->TargetPath.isEmpty()) {
        // A held picture is announced as PNG whatever the source file was, so the name changes its
        // ending too: for "photo.jpeg" the last 5 of 10 characters are cut and ".png" is added,
        // giving "photo.png".
        if (!picker->ContentImage.isNull()) {
            d.fileType = QStringLiteral(".png");
            const QString name = fileNameOf(picker->TargetPath);
            m.uploadName =
                name.left(name.size() - extensionOf(name).size()) + QStringLiteral(".png");
        } else {
            d.fileType = extensionOf(picker->TargetPath);
            m.uploadName = fileNameOf(picker->TargetPath);
        }
    }
    // Comes last so that a removal overrides the type set above.
    if (picker->deleteFile) d.fileType = QStringLiteral("delete");
    d.startDate = StartText->text();
    d.endDate = EndText->text();
    return d;
}

void AddMessage::SendMessage() {
    if (m_uploading) return; // one send per post at a time
    if (!StatusCheck()) return;
    // Taken before the picture is released below. Built afterwards, the record would carry the
    // source file's extension while the form holds the picture part.
    const MsgDatas d = BuildRecord();
    Form form;
    if (!picker->TargetPath.isEmpty()) {
        if (!picker->ContentImage.isNull()) {
            addPicturePart(form, QStringLiteral("fileUpload"), picker->ContentImage);
            // The held picture goes up once: a send after a failure takes the file itself.
            picker->ContentImage = QImage();
        } else if (!addFilePart(form, QStringLiteral("fileUpload"), picker->TargetPath)) {
            // Returns before Upload(), so nothing is posted and the form stays as typed.
            reportPostFailure(m_host, QStringLiteral("the attachment cannot be read: ") +
                                          picker->TargetPath);
            return;
        }
    }
    form.add(QStringLiteral("PostData"), QString::fromUtf8(toJson(d)));
    Upload(form);
}

} // namespace zuvo

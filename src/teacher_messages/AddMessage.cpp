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

QDate labelDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
}

AddMessage::AddMessage(ComposerHost& host, QWidget* AddMsgPanel, SelectMember* members)
    : QObject(AddMsgPanel), m_host(host), m_panel(AddMsgPanel) {
    setObjectName(QStringLiteral("AddMessage"));
    s_instance = this;
    auto* formWidget = new QWidget(m_panel);
    Ui::AddMessageForm ui;
    ui.setupUi(formWidget);
    QVBoxLayout* fill = qobject_cast<QVBoxLayout*>(m_panel->layout());
    if (!fill) {
        fill = new QVBoxLayout(m_panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(formWidget);
    attachLocalisers(formWidget);
    restyle(formWidget);
    ui.contentScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* filePanel = new QWidget(m_panel);
    Ui::FilePickerForm fp;
    fp.setupUi(filePanel);
    attachLocalisers(filePanel);
    restyle(filePanel);
    coverParent(filePanel);
    // One header per screen: the screen's header names the composer and the file list while
    // they show, with their way back and actions, in place of bars of their own.
    if (ScreenHeader* header = ScreenHeader::of(m_host.screenRoot())) {
        header->adoptBar(m_panel, ui.Header, ui.CancelBtn, ui.ComposerTitle);
        header->adoptBar(filePanel, fp.FilePickerHeader, fp.CancelSelectBtn, fp.FileTitleText,
                         {fp.RefreshBtn});
    }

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
    calendarPicker = calendarPickerFor(m_host.screenRoot());
    selectMember = members;

    FilesPickerManager::Parts pp;
    pp.FilePicker = filePanel;
    pp.FileTitleText = fp.FileTitleText;
    pp.AudioScroll = fp.AudioScroll;
    pp.FileScroll = fp.FileScroll;
    pp.SearchInput = fp.SearchInput;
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
    fp.SearchInput->setPlaceholderText(fp.SearchInput->accessibleName());

    connect(ConfirmBtn, &QPushButton::clicked, this, &AddMessage::SendMessage);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &AddMessage::Cancel);
    connect(SelectMemberBtn, &QPushButton::clicked, this, &AddMessage::SelectMemberButton);
    connect(ui.StartDateBtn, &QPushButton::clicked, this, [this] { DateBtnPressed(StartText); });
    connect(ui.EndDateBtn, &QPushButton::clicked, this, [this] { DateBtnPressed(EndText); });
    const std::pair<QPushButton*, const char*> kinds[] = {{ui.PictureButton, "Picture"},
                                                          {ui.VideoButton, "Video"},
                                                          {ui.AudioButton, "Audio"},
                                                          {ui.FileButton, "File"}};
    for (const auto& [button, icon] : kinds)
        connect(button, &QPushButton::clicked, this,
                [this, icon = QString::fromLatin1(icon)] { Browser(icon); });
    setAccessible(TitleText,
                  tr3(QStringLiteral("Title"), QStringLiteral("標題"), QStringLiteral("标题")));
    setAccessible(ContentText,
                  tr3(QStringLiteral("Content"), QStringLiteral("內容"), QStringLiteral("内容")));
    setAccessible(ui.StartDateBtn,
                  tr3(QStringLiteral("Choose the first day"), QStringLiteral("選擇開始日期"),
                      QStringLiteral("选择开始日期")));
    setAccessible(ui.EndDateBtn,
                  tr3(QStringLiteral("Choose the last day"), QStringLiteral("選擇結束日期"),
                      QStringLiteral("选择结束日期")));

    const bool ios = platform().device && platform().device->kind() == PlatformKind::IOS;
    WarningText->setText(ios ? tr3(QStringLiteral("Attachments"),
                                   QStringLiteral("※檔案格式2選1  (檔案不可大於50MB)"),
                                   QStringLiteral("※档案格式2选1  (档案不可大于50MB)"))
                             : tr3(QStringLiteral("Attachments"),
                                   QStringLiteral("※檔案格式4選1  (檔案不可大於50MB)"),
                                   QStringLiteral("※档案格式4选1  (档案不可大于50MB)")));
    if (ios) {
        AudioButton->parentWidget()->hide();
        FileButton->parentWidget()->hide();
    }
}

AddMessage::~AddMessage() {
    if (s_instance == this) s_instance = nullptr;
}

void AddMessage::subscribeMembers(bool on) {
    if (on == m_membersSubscribed) return;
    m_membersSubscribed = on;
    if (on)
        connect(selectMember, &SelectMember::memberSelected, this, &AddMessage::ShowConfirmBtn);
    else
        disconnect(selectMember, &SelectMember::memberSelected, this, &AddMessage::ShowConfirmBtn);
}

void AddMessage::ResetAll() {
    TitleText->clear();
    ContentText->clear();
    PinnedToggle->setChecked(false);
    ReplyToggle->setChecked(false);
    StartText->clear();
    EndText->clear();
    ConfirmBtn->setEnabled(false);
    nowEditedId.clear();
    m_correction = false;
    picker->ResetEverything();
}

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
    selectMember->panel()->hide();
    if (m_host.schoolSide()) {
        SelectMemberBtn->hide();
        ShowConfirmBtn(true);
    } else {
        subscribeMembers(true);
        SelectMemberBtn->show();
        ShowConfirmBtn(false);
    }
}

void AddMessage::Apply(const QString& id) {
    init();
    m_host.setPage(ComposerPage::AddMessage);
    m_correction = true;
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appMessage/getMessageDetail/") + id, this,
            [this](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Declined message not loaded: ") + r.error);
                    return;
                }
                const JsonNode main =
                    JsonNode::parse(r.text, QStringLiteral("message detail"))[0]["main"];
                if (!main.exists()) {
                    logWarning(QStringLiteral("Declined message reply has no main entry"));
                    return;
                }
                nowEditedId = main["Id"].text();
                TitleText->setText(main["title"].text());
                ContentText->setPlainText(main["content"].text());
                picker->SetServerAttachment(main["filePath"].text());
                PinnedToggle->setChecked(main["up"] == 1);
                ReplyToggle->setChecked(main["reply"] == 1);
                StartText->setText(dateLabelText(main["startDate"].text()));
                EndText->setText(dateLabelText(main["endDate"].text()));
            });
}

void AddMessage::DateBtnPressed(QLabel* label) {
    calendarPicker->ShowCalendar();
    SelectedDateText = label;
    calendarPicker->removeReceiver(m_pickerTicket);
    m_pickerTicket = calendarPicker->addReceiver(
        [this](const QString& y, const QString& m, const QString& d) { GetDate(y, m, d); });
}

void AddMessage::GetDate(const QString& year, const QString& month, const QString& date) {
    if (SelectedDateText)
        SelectedDateText->setText(year + QLatin1Char('/') + month + QLatin1Char('/') + date);
    calendarPicker->removeReceiver(m_pickerTicket);
    m_pickerTicket = -1;
    calendarPicker->Hide();
    SelectedDateText = nullptr;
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

void AddMessage::SelectMemberButton() {
    selectMember->coverOver(m_panel);
    selectMember->init();
}

void AddMessage::ShowConfirmBtn(bool status) {
    ConfirmBtn->setEnabled(status);
    explainSend(SendNotice, !status);
}

bool AddMessage::StatusCheck() {
    OutlineReset();
    bool ok = true;
    QStringList missing; // said under Send, as the activity form does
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
    if (!StartText->text().isEmpty() && !EndText->text().isEmpty() &&
        labelDate(StartText->text()) > labelDate(EndText->text()))
        fail(EndText->parentWidget(), "EndText lower than StartText",
             name("an end date after the start date", "晚於開始日期的結束日期",
                  "晚于开始日期的结束日期"));
    explainSend(SendNotice, false, missing);
    return ok;
}

MsgDatas AddMessage::BuildRecord() const {
    MsgDatas d;
    message& m = d.mainMessage;
    if (ControllerSystem* s = ControllerSystem::instance()) {
        m.userName = s->EnglishName;
        m.userId = s->Account;
        m.BranchCode = s->NowSchoolCode;
        m.ClassCode = s->NowClassCode;
        d.empStatus = s->Status_ID;
    }
    m.Id = m_correction ? nowEditedId.toInt() : 0;
    m.kind = m_host.schoolSide() ? 1 : 0;
    m.type = 0;
    m.title = TitleText->text();
    m.content = ContentText->toPlainText();
    m.up = PinnedToggle->isChecked() ? 1 : 0;
    m.reply = ReplyToggle->isChecked() ? 1 : 0;
    if (!m_host.schoolSide()) {
        for (int i = 0; i < selectMember->CheckList.size(); ++i) {
            if (!selectMember->CheckList[i]) continue;
            messageExcept e;
            e.targetId = selectMember->IdList.value(i);
            e.userName = selectMember->nameList.value(i);
            d.excepts << e;
        }
    }
    m.filePath = picker->ServerPath;
    if (!picker->TargetPath.isEmpty()) {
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
    if (picker->deleteFile) d.fileType = QStringLiteral("delete");
    d.startDate = StartText->text();
    d.endDate = EndText->text();
    return d;
}

void AddMessage::SendMessage() {
    if (m_uploading) return; // one send per post at a time
    if (!StatusCheck()) return;
    const MsgDatas d = BuildRecord();
    Form form;
    if (!picker->TargetPath.isEmpty()) {
        if (!picker->ContentImage.isNull()) {
            addPicturePart(form, QStringLiteral("fileUpload"), picker->ContentImage);
            // The held picture goes up once: a send after a failure takes the file itself.
            picker->ContentImage = QImage();
        } else if (!addFilePart(form, QStringLiteral("fileUpload"), picker->TargetPath)) {
            reportPostFailure(m_host, QStringLiteral("the attachment cannot be read: ") +
                                          picker->TargetPath);
            return;
        }
    }
    form.add(QStringLiteral("PostData"), QString::fromUtf8(toJson(d)));
    Upload(form);
}

void AddMessage::Upload(const Form& postData) {
    PostTexts texts;
    texts.published = {QStringLiteral("Your message has been sent"), QStringLiteral("訊息已送出"),
                       QStringLiteral("讯息已送出")};
    texts.underReview = {QStringLiteral("Your message has been submitted for review"),
                         QStringLiteral("訊息送審中"), QStringLiteral("讯息送审中")};
    uploadPost(m_host, this, m_correction, postData, true, texts, ConfirmBtn, &m_uploading,
               [this](bool ok) {
                   if (!ok) return;
                   subscribeMembers(false);
                   selectMember->CleanUp();
               });
}

void AddMessage::Cancel() {
    m_host.setPage(ComposerPage::Message);
    m_host.setProfilePicShown(true);
    subscribeMembers(false);
    selectMember->CleanUp();
    m_panel->hide();
}

} // namespace zuvo

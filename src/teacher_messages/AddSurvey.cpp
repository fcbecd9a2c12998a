/*
 * Builds the survey composer with its option rows and preview, checks the entries and sends them
 * as one form post. init() resets to two blank options; Apply() resets and then puts a declined
 * survey's fields and options in their place. Preview() and SendSurvey() both begin with
 * StatusCheck(), and SendSurvey() has BuildRecord() write the record and its picture parts
 * together so that their names agree. The survey and each option keep a picture as a loaded image,
 * a local path or a server path, with a flag for removal. Option rows live in OptionsContainer,
 * and options() is the way to the ones still in use.
 */
#include "AddSurvey.h"
#include "AddMessage.h"
#include "ComposerHost.h"
#include "ComposerPost.h"
#include "SelectMember.h"
#include "activities/CalendarPicker.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "messages/DetailsManager.h"
#include "platform/Platform.h"
#include "shell/ScreenHeader.h"
#include "ui/ComposerTemplates.h"
#include "ui_AddSurvey.h"
#include "ui_SurveyPreview.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zuvo {

QPointer<AddSurvey> AddSurvey::s_instance;

namespace {
// Decides how a picked picture is held: on iOS it is loaded at once and kept as an image,
// elsewhere only its path is kept and the file is read for the preview or the send. Without a
// device service the answer is false.
bool isIOS() {
    return platform().device && platform().device->kind() == PlatformKind::IOS;
}
// Given to loadImage for iOS picks and for previews. A picture sent from its path does not pass
// through it.
constexpr int kPictureSide = 1024;
} // namespace

namespace {
const PostTexts kSentTexts{{QStringLiteral("Your survey has been sent"),
                            QStringLiteral("問卷已送出"), QStringLiteral("问卷已送出")},
                           {QStringLiteral("Your survey has been submitted for review"),
                            QStringLiteral("問卷送審中"), QStringLiteral("问卷送审中")}};
} // namespace

// The extension is compared in lower case, so "IMG.JPG" passes while ".jpeg" is refused with a
// warning. Callers return on false before they store the path.
bool acceptedPicture(ComposerHost& host, const QString& path) {
    const QString ext = extensionOf(path).toLower();
    if (ext == u".jpg" || ext == u".png") return true;
    host.showWarning(QStringLiteral("image"));
    return false;
}

// The row is the parent, so this object is deleted together with its row, and DeleteButton() can
// reach the row through parent().
OptionClass::OptionClass(ComposerHost& host, QWidget* row) : QObject(row), m_host(host) {
    setObjectName(QStringLiteral("OptionClass"));
}

// Finds the helper by the object name set in the constructor, among direct children only. A null
// row, or a widget without a helper, gives null.
OptionClass* OptionClass::of(QWidget* row) {
    return row ? row->findChild<OptionClass*>(QStringLiteral("OptionClass"),
                                              Qt::FindDirectChildrenOnly)
               : nullptr;
}

// An empty path from the gallery takes the option's picture away: the mark goes, both local
// sources are dropped and the flag stays set, which BuildRecord() turns into "delete". An accepted
// picture clears the flag again.
void OptionClass::GetImage() {
    OptImageClciked = true;
    platform().gallery->pickTitled(
        GalleryKind::Image, QStringLiteral("選擇相片"), this, [this](const QString& path) {
            if (path.isEmpty()) {
                OptionImageCheck->hide();
                Imagepath.clear();
                OptionTexture = QImage();
                return;
            }
            if (!acceptedPicture(m_host, path)) return;
            OptImageClciked = false;
            // Just one of the two sources is filled, depending on the platform, so a later pick
            // replaces the earlier one in the same field.
            if (isIOS())
                OptionTexture = platform().gallery->loadImage(path, kPictureSide);
            else
                Imagepath = path;
            OptionImageCheck->show();
        });
}

namespace {
// The row goes at once for the user and for the option count; the widget itself is deleted
// after the tap that removed it has been handled.
void removeRow(QWidget* row) {
    row->setProperty("deleted", true);
    row->hide();
    row->deleteLater();
}
} // namespace

// A row that exists only in the form goes at once. One the server knows goes only after the server
// has confirmed the deletion; when the request fails, or there is no controller to give the
// address, the row stays.
void OptionClass::DeleteButton() {
    QWidget* row = qobject_cast<QWidget*>(parent());
    if (!ExistOnServer) {
        removeRow(row);
        return;
    }
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appMessage/deleteOption/") + OptionId, this,
            [row](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Option not deleted: ") + r.error);
                    return;
                }
                removeRow(row);
            });
}

AddSurvey::AddSurvey(ComposerHost& host, QWidget* AddSuvPanel, SelectMember* members)
    : ComposerForm(QStringLiteral("AddSurvey"), host, AddSuvPanel, members, SelectedText,
                   ComposerPage::Survey, kSentTexts, false) {
    s_instance = this;
    Ui::AddSurveyForm ui;
    setUpForm(ui);

    // The preview becomes a sibling of the composer panel where it can, so raise() can bring it
    // over the composer.
    QWidget* previewParent =
        m_panel->parentWidget() ? m_panel->parentWidget() : m_host.screenRoot();
    PreviewPanel = new QWidget(previewParent);
    Ui::SurveyPreviewForm pv;
    pv.setupUi(PreviewPanel);
    attachLocalisers(PreviewPanel);
    restyle(PreviewPanel);
    coverParent(PreviewPanel);
    PreviewPanel->hide();
    // One header per screen (see AddMessage).
    if (ScreenHeader* header = ScreenHeader::of(m_host.screenRoot())) {
        header->adoptBar(m_panel, ui.Header, ui.CancelBtn, ui.ComposerTitle);
        header->adoptBar(PreviewPanel, pv.PreviewHeader, pv.PreviewBackBtn, pv.PreviewCaption);
    }
    PreviewContainer = pv.PreviewContainer;
    previewTitleText = pv.previewTitleText;
    connect(pv.PreviewBackBtn, &QPushButton::clicked, this, &AddSurvey::ClosePreview);

    contentScrollView = ui.contentScrollView;
    TitleText = ui.TitleText;
    ContentText = ui.ContentText;
    SingleToggle = ui.SingleToggle;
    MultiToggle = ui.MultiToggle;
    OptionsContainer = ui.OptionsContainer;
    OptionsBG = ui.OptionsBG;
    ConfirmBtn = ui.ConfirmBtn;
    PreviewBtn = ui.PreviewBtn;
    SelectMemberBtn = ui.SelectMemberBtn;
    PinnedToggle = ui.PinnedToggle;
    ReplyToggle = ui.ReplyToggle;
    ContentImgCheck = ui.ContentImgCheck;
    VoteStartText = ui.VoteStartText;
    VoteEndText = ui.VoteEndText;
    ShowStartText = ui.ShowStartText;
    ShowEndText = ui.ShowEndText;

    connect(ConfirmBtn, &QPushButton::clicked, this, &AddSurvey::SendSurvey);
    connect(PreviewBtn, &QPushButton::clicked, this, &AddSurvey::Preview);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &AddSurvey::Cancel);
    connect(ui.AddOptionBtn, &QPushButton::clicked, this, [this, add = ui.AddOptionBtn] {
        // The new row comes into view once the layout has placed it, with the add button just
        // below it still under the finger.
        QWidget* row = qobject_cast<QWidget*>(AddOptionButton()->parent());
        platform().scheduler->endOfFrame(row, [this, row, add] {
            // The scroll body grows first, so the scroll range has room for the new row.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            contentScrollView->ensureWidgetVisible(row);
            // Comes second so that the add button has the last word when both do not fit in the
            // view.
            contentScrollView->ensureWidgetVisible(add);
        });
    });
    connect(ui.SelectImageBtn, &QPushButton::clicked, this, &AddSurvey::SelectImage);
    connect(SelectMemberBtn, &QPushButton::clicked, this, &AddSurvey::SelectMemberButton);
    const std::pair<QPushButton*, QLabel*> dates[] = {{ui.ShowStartBtn, ShowStartText},
                                                      {ui.ShowEndBtn, ShowEndText},
                                                      {ui.VoteStartBtn, VoteStartText},
                                                      {ui.VoteEndBtn, VoteEndText}};
    // The label is captured through an initialiser because C++17 does not let a lambda capture a
    // structured binding by name.
    for (const auto& [button, label] : dates)
        connect(button, &QPushButton::clicked, this,
                [this, label = label] { DateBtnPressed(label); });
    nameInputs();
}

AddSurvey::~AddSurvey() {
    // Leaves the pointer alone when a composer built later has taken it over.
    if (s_instance == this) s_instance = nullptr;
}

// Skips rows marked as deleted, which remain children of the container until the event loop
// removes them. The order of this list is also the order in which BuildRecord() numbers the
// picture parts.
QList<OptionClass*> AddSurvey::options() const {
    QList<OptionClass*> out;
    for (QWidget* row : directChildren(OptionsContainer))
        if (OptionClass* o = OptionClass::of(row))
            if (!row->property("deleted").toBool()) out << o;
    return out;
}

// Empties the form only: unlike DeleteButton(), it sends no request for options the server holds.
// Old rows may share the container with rows added straight afterwards, and options() tells them
// apart.
void AddSurvey::clearOptions() {
    for (QWidget* row : directChildren(OptionsContainer))
        removeRow(row);
}

// Clears all three picture sources and the removal flag, since any one left over would be carried
// into the next survey's record. Preview and Send are withdrawn until ShowConfirmBtn(true).
void AddSurvey::ResetAll() {
    ContentImageClicked = false;
    ContentImgCheck->hide();
    ContentImagePath.clear();
    ContentImage = QImage();
    ServerContentImgPath.clear();
    clearInputs();
    SingleToggle->setChecked(true);
    MultiToggle->setChecked(false);
    clearOptions();
    // Two blank rows, the least StatusCheck() accepts.
    AddOptionButton();
    AddOptionButton();
    for (QLabel* l : {VoteStartText, VoteEndText, ShowStartText, ShowEndText})
        l->clear();
    PreviewBtn->hide();
    ConfirmBtn->setEnabled(false);
    nowEditedId.clear();
    m_correction = false;
    contentScrollView->verticalScrollBar()->setValue(0);
}

// Has to cover each widget StatusCheck() can mark, so that a corrected entry loses its outline on
// the next check.
void AddSurvey::OutlineReset() {
    for (QWidget* w :
         {static_cast<QWidget*>(TitleText), OptionsBG, VoteStartText->parentWidget(),
          VoteEndText->parentWidget(), ShowStartText->parentWidget(), ShowEndText->parentWidget()})
        setOutline(w, false);
}

void AddSurvey::init() {
    ResetAll();
    OutlineReset();
    // A preview left open earlier would otherwise lie over the fresh form.
    PreviewPanel->hide();
    openForSide();
}

// Preview appears and disappears together with the right to send.
void AddSurvey::ShowConfirmBtn(bool status) {
    ConfirmBtn->setEnabled(status);
    PreviewBtn->setVisible(status);
}

// Returns the helper so that callers can fill the row, as AddServerOption() does, or scroll to it.
OptionClass* AddSurvey::AddOptionButton() {
    const OptionRow r = makeOptionRow(OptionsContainer);
    auto* o = new OptionClass(m_host, r.row);
    o->OptionImageCheck = r.mark;
    o->input = r.input;
    connect(r.pictureButton, &QPushButton::clicked, o, &OptionClass::GetImage);
    connect(r.deleteButton, &QPushButton::clicked, o, &OptionClass::DeleteButton);
    return o;
}

// ExistOnServer and the id go together: with them DeleteButton() asks the server first, and
// BuildRecord() sends the id instead of 0. The mark shows only when the server holds a picture for
// the option.
OptionClass* AddSurvey::AddServerOption(const QString& Id, const QString& title,
                                        const QString& ServerPath) {
    OptionClass* o = AddOptionButton();
    o->ExistOnServer = true;
    o->input->setText(title);
    o->OptionId = Id;
    o->Serverpath = ServerPath;
    o->OptionImageCheck->setVisible(!ServerPath.isEmpty());
    return o;
}

// The removal flag is raised only when the gallery returns an empty path. A refused file changes
// nothing, so the earlier choice and its mark stay.
void AddSurvey::SelectImage() {
    platform().gallery->pickTitled(
        GalleryKind::Image, QStringLiteral("選擇相片"), this, [this](const QString& path) {
            if (path.isEmpty()) {
                ContentImageClicked = true;
                ContentImgCheck->hide();
                ContentImagePath.clear();
                ContentImage = QImage();
                return;
            }
            // Has to come before the flag is cleared, so that a refused file does not undo a
            // removal.
            if (!acceptedPicture(m_host, path)) return;
            ContentImageClicked = false;
            if (isIOS())
                ContentImage = platform().gallery->loadImage(path, kPictureSide);
            else
                ContentImagePath = path;
            ContentImgCheck->show();
        });
}

// Runs all the tests, so one press shows every problem. Besides the required entries, the voting
// period must lie within the display period, with equal days allowed. For a display from
// 2024/05/01 to 2024/05/10, voting from 2024/05/03 to 2024/05/10 passes, while an end on
// 2024/05/12 outlines both end dates.
bool AddSurvey::StatusCheck() {
    OutlineReset();
    bool ok = true;
    // Takes a list because a clash between the two periods is marked on both dates involved.
    auto fail = [&ok](std::initializer_list<QWidget*> outlines, const char* line) {
        for (QWidget* w : outlines)
            setOutline(w, true);
        logInfo(QString::fromLatin1(line));
        ok = false;
    };
    QWidget* voteStart = VoteStartText->parentWidget();
    QWidget* voteEnd = VoteEndText->parentWidget();
    QWidget* showStart = ShowStartText->parentWidget();
    QWidget* showEnd = ShowEndText->parentWidget();
    const QString vs = VoteStartText->text(), ve = VoteEndText->text();
    const QString ss = ShowStartText->text(), se = ShowEndText->text();
    if (TitleText->text().isEmpty()) fail({TitleText}, "TitleText must not be empty");
    // Rows already removed do not count, even while their widgets still exist.
    if (options().size() < 2) fail({OptionsBG}, "Option must be more than 1");
    if (vs.isEmpty()) fail({voteStart}, "VoteStartText must not be empty");
    if (ss.isEmpty()) fail({showStart}, "ShowStartText must not be empty");
    if (ve.isEmpty()) fail({voteEnd}, "EndText must not be empty");
    if (se.isEmpty()) fail({showEnd}, "ShowEndText must not be empty");
    // This and the next three comparisons wait until both dates are present, so an empty date is
    // reported once, as missing.
    if (!vs.isEmpty() && !ve.isEmpty() && labelDate(vs) > labelDate(ve))
        fail({voteEnd}, "VoteEndText lower than VoteStartText");
    if (!ss.isEmpty() && !se.isEmpty() && labelDate(ss) > labelDate(se))
        fail({showEnd}, "ShowEndText lower than ShowStartText");
    if (!vs.isEmpty() && !ss.isEmpty() && labelDate(vs) < labelDate(ss))
        fail({voteStart, showStart}, "VoteStartText should higher than ShowStartText");
    if (!ve.isEmpty() && !se.isEmpty() && labelDate(ve) > labelDate(se))
        fail({voteEnd, showEnd}, "VoteEndText should lower than ShowEndText");
    return ok;
}

// Shows the survey from the form's present state and sends nothing. It is refused under the same
// rules as a send.
void AddSurvey::Preview() {
    if (!StatusCheck()) return;
    DetailsManager* details = DetailsManager::instance();
    // Clears the lines of an earlier preview, which would otherwise stand above the new ones.
    DetailsManager::ClearLines(PreviewContainer);
    m_host.setPage(ComposerPage::Preview);
    m_host.setProfilePicShown(true);
    PreviewPanel->show();
    PreviewPanel->raise();
    previewTitleText->setText(TitleText->text());
    // The panel is already open by now, so without the detail builder it shows the title alone.
    if (!details) {
        logWarning(QStringLiteral("Survey preview without the detail builder"));
        return;
    }
    details->InitDetailContent(PreviewContainer, ContentText->toPlainText());
    // Takes the first source that exists: the loaded image, then the local file, then the server's
    // picture unless it was removed. A new pick therefore hides the picture it replaces.
    auto picture = [this, details](const QImage& loaded, const QString& local,
                                   const QString& server, bool removed) {
        if (!loaded.isNull())
            details->InitDetailImage(PreviewContainer, loaded);
        else if (!local.isEmpty())
            details->InitDetailImage(PreviewContainer,
                                     platform().gallery->loadImage(local, kPictureSide));
        else if (!server.isEmpty() && !removed)
            details->InitDetailImage(PreviewContainer, server);
    };
    picture(ContentImage, ContentImagePath, ServerContentImgPath, ContentImageClicked);
    for (OptionClass* o : options()) {
        details->InitDetailCheckBox_UnChecked(PreviewContainer, o->input->text(), 0,
                                              SingleToggle->isChecked());
        // Follows its option's check box line, so the picture stands below the option it belongs
        // to.
        picture(o->OptionTexture, o->Imagepath, o->Serverpath, o->OptImageClciked);
    }
    if (auto* scroll = PreviewPanel->findChild<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(0);
}

// Takes back the page and the profile picture state set by Preview(); the form keeps its entries.
void AddSurvey::ClosePreview() {
    m_host.setPage(ComposerPage::AddSurvey);
    m_host.setProfilePicShown(false);
    PreviewPanel->hide();
}

// Fills the record and, in the same pass, adds the picture parts to the given form. Without a form
// the parts go into a scratch one and are dropped. An unreadable file sets readable to false but
// does not stop the work, so a caller that sends must test it before using the result.
MsgDatas AddSurvey::BuildRecord(Form* parts, bool* readable) const {
    if (readable) *readable = true;
    MsgDatas d;
    fillRecord(d, 1);
    message& m = d.mainMessage;
    m.isSingle = SingleToggle->isChecked() ? 1 : 0;
    Form scratch;
    Form& form = parts ? *parts : scratch;
    int pictures = 0;
    for (OptionClass* o : options()) {
        messageOptionDTO dto;
        dto.option.title = o->input->text();
        // A new option goes out with id 0; an id text that is not a number also becomes 0.
        dto.option.Id = o->ExistOnServer ? o->OptionId.toInt() : 0;
        if (o->OptImageClciked) {
            dto.option.filePath.clear();
            dto.fileType = QStringLiteral("delete");
        } else {
            dto.option.filePath = o->Serverpath;
        }
        // Comes after the removal case, so that a new picture overrides the path and the type set
        // there.
        if (o->hasNewPicture()) {
            // The number rises only for options with a new picture. With three options of which
            // the second and third have one, these become "optionFile1" and "optionFile2". The
            // same name goes into filePath, which ties the option to its form part.
            const QString field = QStringLiteral("optionFile") + QString::number(++pictures);
            dto.option.filePath = field;
            if (!o->OptionTexture.isNull()) {
                addPicturePart(form, field, o->OptionTexture);
                dto.fileType = QStringLiteral(".png");
            } else {
                if (!addFilePart(form, field, o->Imagepath) && readable) *readable = false;
                dto.fileType = extensionOf(o->Imagepath);
            }
        }
        d.options << dto;
    }
    // Unlike an option's, the survey's own filePath keeps the server path even when a new picture
    // is added; that picture always travels as "fileUpload".
    m.filePath = ServerContentImgPath;
    if (!ContentImage.isNull()) {
        addPicturePart(form, QStringLiteral("fileUpload"), ContentImage);
        d.fileType = QStringLiteral(".png");
    } else if (!ContentImagePath.isEmpty()) {
        if (!addFilePart(form, QStringLiteral("fileUpload"), ContentImagePath) && readable)
            *readable = false;
        d.fileType = extensionOf(ContentImagePath);
    }
    // Set last, so a removal overrides a type set above.
    if (ContentImageClicked) d.fileType = QStringLiteral("delete");
    // The display period fills the general dates and the voting period the survey dates. Apply()
    // reads them back in the same pairing, so both places must change together.
    d.startDate = ShowStartText->text();
    d.endDate = ShowEndText->text();
    d.surveyStartDate = VoteStartText->text();
    d.surveyEndDate = VoteEndText->text();
    return d;
}

void AddSurvey::SendSurvey() {
    if (m_uploading) return; // one send per survey at a time
    if (!StatusCheck()) return;
    Form form;
    bool readable = true;
    const MsgDatas d = BuildRecord(&form, &readable);
    // One unreadable picture stops the whole send before Upload(). The form has not been changed,
    // so the pictures are still held for another try.
    if (!readable) {
        reportPostFailure(m_host, QStringLiteral("a survey picture cannot be read"));
        return;
    }
    form.add(QStringLiteral("PostData"), QString::fromUtf8(toJson(d)));
    Upload(form);
}

// init() runs first, so nothing of an earlier survey is left while the reply is awaited.
void AddSurvey::Apply(const QString& id) {
    init();
    loadForCorrection(id, ComposerPage::AddSurvey, QStringLiteral("survey"),
                      [this](const JsonNode& one) {
                          const JsonNode main = one["main"];
                          // The server answered, so its reply is the survey to correct: one without
                          // its entry holds no options and no fields.
                          if (!main.exists())
                              logWarning(QStringLiteral("Declined survey reply has no main entry"));
                          nowEditedId = main["Id"].text();
                          showPost(main);
                          ServerContentImgPath = main["filePath"].text();
                          ContentImgCheck->setVisible(!ServerContentImgPath.isEmpty());
                          // The two blank rows from init() make way for the server's options, so
                          // the form holds exactly as many rows as the reply lists.
                          clearOptions();
                          const JsonNode opts = one["options"];
                          for (int i = 0; i < opts.count(); ++i)
                              AddServerOption(opts[i]["Id"].text(), opts[i]["title"].text(),
                                              opts[i]["filePath"].text());
                          // Any value other than 1 selects multiple choice. Both toggles are set,
                          // so they stay opposite.
                          const bool single = main["isSingle"] == 1;
                          SingleToggle->setChecked(single);
                          MultiToggle->setChecked(!single);
                          // The labels must be in the form labelDate() parses, or the date
                          // comparisons in StatusCheck() would work on invalid dates.
                          ShowStartText->setText(dateLabelText(main["startDate"].text()));
                          ShowEndText->setText(dateLabelText(main["endDate"].text()));
                          VoteStartText->setText(dateLabelText(main["surveyStartDate"].text()));
                          VoteEndText->setText(dateLabelText(main["surveyEndDate"].text()));
                      });
}

} // namespace zuvo

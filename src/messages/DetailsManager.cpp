#include "DetailsManager.h"
#include "StudentMsgManager.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/ZLabel.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/AdvanceInput.h"
#include "shell/MyScrollView.h"
#include "ui/MessageTemplates.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace zuvo {

QPointer<DetailsManager> DetailsManager::s_instance;

namespace {
ControllerSystem* session() {
    return ControllerSystem::instance();
}
bool isStudent() {
    return session() && session()->Status_ID == 9;
}
bool onAndroid() {
    return platform().device && platform().device->kind() == PlatformKind::Android;
}
} // namespace

DetailsManager::DetailsManager(const Parts& p)
    : QObject(p.screen), toolBar(p.toolBar), promptImage(p.promptImage), promptText(p.promptText),
      ProfilePic(p.ProfilePic), Loading(p.Loading), m_screen(p.screen) {
    setObjectName(QStringLiteral("DetailsManager"));
    s_instance = this;
    if (p.profilePicture && session()) {
        const QImage& photo =
            session()->HeadShot.isNull() ? session()->DefalutImage : session()->HeadShot;
        p.profilePicture->setPixmap(roundPhoto(photo, p.profilePicture->minimumWidth()));
    }
    const msgui::Notice multi = msgui::makeMultiPopOut(p.screen);
    MultiPopOut = multi.panel;
    connect(multi.confirm, &QPushButton::clicked, this, &DetailsManager::ConfirmSend);
    connect(multi.cancel, &QPushButton::clicked, this, &DetailsManager::CancelSend);
    const msgui::Notice download = msgui::makeDownloadPopOut(p.screen);
    DownloadPopOut = download.panel;
    DownloadPopOutText = download.text;
    CheckMemeberBox = new QWidget(p.screen);
    CheckMemeberBox->setObjectName(QStringLiteral("CheckMemeberBox"));
    CheckMemeberBox->hide();
    for (QWidget* w : {MultiPopOut.data(), DownloadPopOut.data()})
        w->setGeometry(p.screen->rect());
}

DetailsManager::~DetailsManager() {
    if (s_instance == this) s_instance = nullptr;
}

QString DetailsManager::apiBase() const {
    return session() ? session()->GetApiPath() : QString();
}

void DetailsManager::showLoading(bool on) {
    if (!Loading) return;
    Loading->setVisible(on);
    if (on) Loading->raise();
}

// ---- text functions -------------------------------------------------------------------------

QString DetailsManager::SplitDate(const QString& rawDate) {
    return datePart(rawDate);
}

QString DetailsManager::TopicDeleteSpace(const QString& OriTopic, bool addPrefix) {
    qsizetype i = 0;
    while (i < OriTopic.size() && OriTopic.at(i) == QLatin1Char(' '))
        ++i;
    QString topic = OriTopic.mid(i);
    if (addPrefix) {
        const int lang = sessionLanguage();
        const QString mark = lang == 0   ? QStringLiteral("【Survey】")
                             : lang == 1 ? QStringLiteral("【問卷】")
                                         : QStringLiteral("【问卷】");
        topic.prepend(mark);
    }
    return topic;
}

QString DetailsManager::TopicShorten(const QLabel* textComponent, const QString& OriTopic) {
    if (!textComponent || OriTopic.isEmpty()) return OriTopic;
    const QRect box = textComponent->contentsRect();
    const bool wrap = textComponent->wordWrap();
    QTextLayout layout(OriTopic, textComponent->font());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                            : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype visible = 0;
    qreal y = 0;
    for (int lines = 0;; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        // A one-line label shows its first line whatever its height; a wrapping one the lines
        // that fit.
        if (wrap ? y + line.height() > box.height() : lines >= 1) break;
        y += line.height();
        visible = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (visible > 0 && visible < OriTopic.size())
        return OriTopic.left(visible) + QStringLiteral("...");
    return OriTopic;
}

QString DetailsManager::AnchorsToLinks(QString content) {
    content.replace(QStringLiteral("<a href="), QStringLiteral("<link="));
    content.replace(QStringLiteral("</a>"), QStringLiteral("</link>"));
    return content;
}

DetailsManager::LineKind DetailsManager::kindOf(const QString& filePath) {
    const qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return LineKind::None;
    const QString ext = filePath.mid(dot).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".png")) return LineKind::Picture;
    if (ext == QLatin1String(".mp3")) return LineKind::Sound;
    if (ext == QLatin1String(".mp4") || ext == QLatin1String(".mov")) return LineKind::Video;
    if (ext == QLatin1String(".pdf")) return LineKind::Document;
    return LineKind::None;
}

void DetailsManager::InitAttachment(QWidget* Container, const QString& filePath,
                                    const QString& uploadName, const QString& postDate) {
    switch (kindOf(filePath)) {
    case LineKind::Picture:
        InitDetailImage(Container, filePath);
        break;
    case LineKind::Sound:
        InitDetailAudio(Container, filePath);
        break;
    case LineKind::Video:
        InitDetailVideo(Container, filePath);
        break;
    case LineKind::Document:
        InitDetailPDF(Container, filePath, uploadName, postDate);
        break;
    case LineKind::None:
        logInfo(QStringLiteral("Attachment of no shown kind: ") + filePath);
        break;
    }
}

// ---- lines ----------------------------------------------------------------------------------

namespace {
// Inputs inside the detail list: a drag that starts on one scrolls the list.
void tieToList(QWidget* input, QWidget* Container) {
    for (QWidget* w = Container; w; w = w->parentWidget())
        if (auto* list = qobject_cast<MyScrollView*>(w)) {
            AdvanceInput::attach(input, list);
            return;
        }
}
} // namespace

void DetailsManager::addLine(QWidget* Container, QWidget* line, Qt::Alignment align) {
    auto* lay = qobject_cast<QBoxLayout*>(Container->layout());
    if (!lay) lay = new QVBoxLayout(Container);
    lay->addWidget(line, 0, align);
    line->show();
}

void DetailsManager::ClearLines(QWidget* Container) {
    if (!Container) return;
    for (QWidget* w : Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    for (QButtonGroup* g :
         Container->findChildren<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
        delete g;
}

QLabel* DetailsManager::InitDetailContent(QWidget* Container, const QString& text) {
    QLabel* l = msgui::makeContentLine(Container);
    l->setText(QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    addLine(Container, l);
    return l;
}

ZLabel* DetailsManager::InitDetailContent_Mesh(QWidget* Container, const QString& text) {
    ZLabel* l = msgui::makeMeshLine(Container);
    l->setStoredText(QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    addLine(Container, l);
    return l;
}

void DetailsManager::sizePicture(QLabel* line, const QImage& picture) {
    if (picture.isNull()) return;
    // Whole-number arithmetic: in floating point a square 517 picture would come out 489 high.
    if (picture.width() >= 490)
        line->setFixedSize(490, int(490LL * picture.height() / picture.width()));
    else
        line->setFixedSize(picture.size());
    line->setPixmap(QPixmap::fromImage(picture));
}

QLabel* DetailsManager::InitDetailImage(QWidget* Container, const QString& path) {
    QLabel* line = msgui::makeImageLine(Container);
    addLine(Container, line, Qt::AlignHCenter);
    const QString url = apiBase() + path;
    logInfo(QStringLiteral("Picture: ") + url);
    downloadTexture(url, line, [line, url](const Reply& r) {
        if (r.failed || r.picture.isNull()) {
            logWarning(QStringLiteral("Picture not loaded: ") + url + QStringLiteral(" ") +
                       r.error);
            return;
        }
        sizePicture(line, r.picture);
    });
    return line;
}

QLabel* DetailsManager::InitDetailImage(QWidget* Container, const QImage& tex) {
    QLabel* line = msgui::makeImageLine(Container);
    sizePicture(line, tex);
    addLine(Container, line, Qt::AlignHCenter);
    return line;
}

QPushButton* DetailsManager::InitDetailAudio(QWidget* Container, const QString& path) {
    QPushButton* button = msgui::makeAudioLine(Container);
    SoundPlayer* player = platform().media->createSoundPlayer(button);
    player->setObjectName(QStringLiteral("SoundPlayer"));
    addLine(Container, button, Qt::AlignLeft);
    const QString url = apiBase() + path;
    downloadAudio(url, button, [player, url](const Reply& r) {
        if (r.failed || !r.sound) {
            logWarning(QStringLiteral("Sound not loaded: ") + url + QStringLiteral(" ") + r.error);
            return;
        }
        player->setClip(r.sound);
    });
    connect(button, &QPushButton::clicked, player, [player] {
        if (!player->clip()) {
            logInfo(QStringLiteral("The sound has not arrived yet"));
            return;
        }
        if (player->isPlaying())
            player->pause();
        else
            player->play();
    });
    return button;
}

QWidget* DetailsManager::InitDetailVideo(QWidget* Container, const QString& path) {
    const msgui::VideoLine v = msgui::makeVideoLine(Container);
    addLine(Container, v.line, Qt::AlignHCenter);
    ForgetVideo(); // one video line is tracked: the last one created
    videoScreen = v.line;
    media = v.player;
    playBtn = v.playSign;
    isIn = false;
    const QString url = escapeUrl(apiBase() + path);
    const bool android = onAndroid();
    if (android) {
        // The Android player needs one real start before it shows a frame.
        v.player->hide();
        v.playSign->hide();
        v.loadingSign->show();
    }
    auto finished = std::make_shared<bool>(false);
    VideoPlayer* player = v.player;
    QLabel* playSign = v.playSign;
    QLabel* loadingSign = v.loadingSign;
    QPushButton* button = v.button;
    auto prepared = [this, player, playSign, loadingSign, button, android] {
        if (player != media) return; // no longer the tracked line
        if (!android || isIn) {
            button->setEnabled(true);
            return;
        }
        isIn = true;
        player->play();
        platform().scheduler->after(1.0, player, [this, player, playSign, loadingSign, button] {
            player->pause();
            player->seek(0);
            platform().scheduler->after(1.0, player, [player, playSign, loadingSign, button] {
                player->show();
                playSign->show();
                loadingSign->hide();
                button->setEnabled(true);
            });
        });
    };
    connect(player, &VideoPlayer::ready, this, prepared);
    connect(player, &VideoPlayer::firstFrame, this, prepared);
    connect(player, &VideoPlayer::finishedPlaying, this, [playSign, finished] {
        *finished = true;
        playSign->show();
        logInfo(QStringLiteral("Finished"));
    });
    connect(player, &VideoPlayer::errorOccurred, this, [url](const QString& m) {
        logWarning(QStringLiteral("Video error: ") + m + QStringLiteral(" ") + url);
    });
    connect(button, &QPushButton::clicked, player, [player, playSign, finished, android] {
        if (!playSign->isHidden()) {
            playSign->hide();
            if (*finished) player->seek(0);
            *finished = false;
            player->play();
            if (android) {
                // The first start on Android may be ignored: ask again until it plays.
                auto retries = std::make_shared<int>(10);
                std::shared_ptr<std::function<void()>> again =
                    std::make_shared<std::function<void()>>();
                *again = [player, retries, again] {
                    if (player->isPlaying() || --*retries <= 0) return;
                    player->play();
                    platform().scheduler->after(0.2, player, *again);
                };
                platform().scheduler->after(0.2, player, *again);
            }
        } else {
            playSign->show();
            player->pause();
        }
    });
    player->open(url, false);
    return v.line;
}

void DetailsManager::ForgetVideo() {
    if (media) disconnect(media, nullptr, this, nullptr);
    isIn = false;
    playBtn = nullptr;
    videoScreen = nullptr;
    media = nullptr;
}

void DetailsManager::CleanUp() {
    ForgetVideo();
    // A sound or video left playing on a closed page would go on with nothing to stop it.
    if (!m_screen) return;
    for (SoundPlayer* p : m_screen->findChildren<SoundPlayer*>())
        if (p->isPlaying()) p->pause();
    for (VideoPlayer* p : m_screen->findChildren<VideoPlayer*>())
        if (p->isPlaying()) p->pause();
}

QPushButton* DetailsManager::InitDetailPDF(QWidget* Container, const QString& path,
                                           const QString& name, const QString& date) {
    QPushButton* button = msgui::makeDocumentLine(Container, name);
    addLine(Container, button, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this,
            [this, path, name, date] { OpenDocument(path, name, date); });
    return button;
}

QString DetailsManager::DocumentFolder() {
    const QString root = platform().files ? platform().files->deviceRoot() : QString();
    return QDir::cleanPath(root + QStringLiteral("/storage/emulated/0/ZuvoApp")) + QLatin1Char('/');
}

namespace {
// A plain file name: no folder parts, no characters a phone's file system refuses.
QString plainFileName(QString s) {
    const qsizetype cut =
        std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) s = s.mid(cut + 1);
    QString out;
    for (const QChar c : std::as_const(s)) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c)) continue;
        out += c;
    }
    return out.trimmed();
}
} // namespace

QString DetailsManager::StoredDocumentName(const QString& uploadName, const QString& postDate,
                                           const QString& filePath) {
    QString date = postDate;
    for (const char* c : {"-", "T", ":", "."})
        date.remove(QLatin1String(c));
    date = plainFileName(date);
    // A date too short to shorten by five characters leaves no date part.
    date = date.size() > 5 ? date.left(date.size() - 5) : QString();

    const QString name = plainFileName(uploadName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? name : name.left(dot);
    QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    if (ext.isEmpty()) {
        // No extension in the upload name: keep the one of the file on the server.
        const qsizetype pdot = filePath.lastIndexOf(QLatin1Char('.'));
        if (pdot >= 0) ext = plainFileName(filePath.mid(pdot + 1));
    }
    if (base.isEmpty() && date.isEmpty()) base = QStringLiteral("document");
    QString stored = base + (date.isEmpty() ? QString() : QLatin1Char('_') + date) +
                     (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    if (stored == QLatin1String(".") || stored == QLatin1String(".."))
        stored = QStringLiteral("document");
    return stored;
}

void DetailsManager::OpenDocument(const QString& path, const QString& name, const QString& date) {
    showLoading(true);
    if (platform().device && platform().device->kind() == PlatformKind::IOS) {
        platform().device->openUrl(escapeUrl(apiBase() + path));
        showLoading(false);
        return;
    }
    const QString folder = DocumentFolder();
    const QString file = folder + StoredDocumentName(name, date, path);
    if (QFileInfo(file).absolutePath() != QFileInfo(folder + QStringLiteral("x")).absolutePath()) {
        logError(QStringLiteral("Document name refused: ") + name);
        showLoading(false);
        return;
    }
    if (platform().files->exists(file)) {
        platform().device->openUrl(QUrl::fromLocalFile(file).toString());
        showLoading(false);
        return;
    }
    httpGet(apiBase() + path, this, [this, file](const Reply& r) {
        bool saved = false;
        if (r.failed)
            logWarning(QStringLiteral("Document download failed: ") + r.text);
        else if (!(saved = platform().files->write(file, r.bytes)))
            logError(QStringLiteral("Document could not be saved: ") + file);
        if (DownloadPopOutText) {
            // The notice says what happened: a failed download is never reported as saved.
            const Tri text =
                saved
                    ? Tri{QStringLiteral("The document is saved in the ZuvoApp folder.\\nTap it "
                                         "again to open it."),
                          QStringLiteral("文件已儲存在 ZuvoApp 資料夾。\\n再點一次即可開啟。"),
                          QStringLiteral("文件已保存在 ZuvoApp 文件夹。\\n再点一次即可打开。")}
                    : Tri{QStringLiteral("The document could not be downloaded. Please try again."),
                          QStringLiteral("文件下載失敗，請再試一次。"),
                          QStringLiteral("文件下载失败，请再试一次。")};
            if (auto* loc = SetLanguage::of(DownloadPopOutText))
                loc->setTexts(text.English, text.TWChinese, text.CNChinese);
            DownloadPopOutText->setProperty("saved", saved);
        }
        if (DownloadPopOut) {
            DownloadPopOut->setGeometry(m_screen ? m_screen->rect() : DownloadPopOut->geometry());
            DownloadPopOut->show();
            DownloadPopOut->raise();
        }
        showLoading(false);
    });
}

QByteArray DetailsManager::GetBytes(const QString& path) {
    const auto data = platform().files ? platform().files->read(path) : std::nullopt;
    if (!data) logWarning(QStringLiteral("Could not read ") + path);
    return data.value_or(QByteArray());
}

QWidget* DetailsManager::InitDetailLine(QWidget* Container) {
    QWidget* line = msgui::makeSeparator(Container);
    addLine(Container, line);
    return line;
}

QWidget* DetailsManager::InitDetailMessageBox(QWidget* Container, const QString& name,
                                              const QString& date, const QString& content,
                                              const QString& Account, const QString& statusId,
                                              bool reply, const QString& replyId) {
    const msgui::ReplyBox b = msgui::makeReplyBox(Container, true);
    b.box->setProperty("replyId", replyId);
    b.name->setText(name);
    b.date->setText(SplitDate(date));
    b.text->setText(content);
    b.photo->setPixmap(roundPhoto(defaultProfilePicture(), msgui::PhotoSize));
    if (reply) {
        b.input->setPlaceholderText(tr3(QStringLiteral("Answer this reply…"),
                                        QStringLiteral("回覆這則留言…"),
                                        QStringLiteral("回复这则留言…")));
        b.input->setAccessibleName(b.input->placeholderText());
        b.input->show();
        tieToList(b.input, Container);
        QLineEdit* input = b.input;
        connect(input, &QLineEdit::editingFinished, this, [this, input, replyId] {
            const QString text = input->text();
            if (text.isEmpty()) return;
            input->clear(); // editing also ends on focus loss: send once
            ReplyTyped(text, replyId);
        });
    }
    addLine(Container, b.box);
    if (!Account.isEmpty()) LoadSenderPhoto(b.photo, Account, statusId, false);
    return b.box;
}

QWidget* DetailsManager::InitDetailRepliedBox(QWidget* Container, const QString& name,
                                              const QString& date, const QString& content,
                                              const QString& Account, const QString& statusId) {
    const msgui::ReplyBox b = msgui::makeReplyBox(Container, false);
    b.name->setText(name);
    b.date->setText(SplitDate(date));
    b.text->setText(content);
    b.photo->setPixmap(roundPhoto(defaultProfilePicture(), msgui::PhotoSize));
    addLine(Container, b.box);
    if (!Account.isEmpty()) LoadSenderPhoto(b.photo, Account, statusId, true);
    return b.box;
}

void DetailsManager::LoadSenderPhoto(QLabel* photo, const QString& Account, const QString& statusId,
                                     bool answerBox) {
    const QString base = apiBase();
    const QString url =
        base + QStringLiteral("/api/appLogin/getPhoto/") + Account + QLatin1Char('/') + statusId;
    downloadTexture(url, photo, [photo, url, base, answerBox](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Photo path failed: ") + r.error);
            return;
        }
        if (r.text == QLatin1String("\"no photo\"")) {
            logInfo(
                (answerBox ? QStringLiteral("Sub no photo...") : QStringLiteral("no photo...")) +
                url);
            return;
        }
        if (r.text.size() < 2) return;
        const QString picturePath = r.text.mid(1, r.text.size() - 2);
        downloadTexture(base + picturePath, photo, [photo](const Reply& pic) {
            if (!pic.failed && !pic.picture.isNull())
                photo->setPixmap(roundPhoto(pic.picture, msgui::PhotoSize));
        });
    });
}

// ---- survey ---------------------------------------------------------------------------------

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
    } else if (platform().clock->today() > QDate::fromString(d, QStringLiteral("yyyy-MM-dd")) &&
               QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid()) {
        text = Tri{QStringLiteral("<color=#656565FF>Vote Ended</color>"),
                   QStringLiteral("<color=#656565FF>投票結束</color>"),
                   QStringLiteral("<color=#656565FF>投票结束</color>")}
                   .pick(lang, QStringLiteral("<color=#656565FF>投票结束</color>"));
    } else {
        text =
            lang == 0 ? QStringLiteral("Expiration Date: ") + d : QStringLiteral("投票截止日:") + d;
    }
    ZLabel* line = msgui::makeDateLine(Container);
    line->setStoredText(text);
    addLine(Container, line);
    return line;
}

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
    o.line->setProperty("optionId", Id);
    o.title->setText(title);
    o.toggle->setAccessibleName(title);
    msgui::setStyleRole(o.line, "check", QStringLiteral("brown"));
    QWidget* line = o.line;
    connect(o.toggle, &QCheckBox::toggled, line, [line](bool on) {
        msgui::setStyleRole(line, "check", on ? QStringLiteral("yellow") : QStringLiteral("brown"));
    });
    if (isSingle) {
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

QList<QWidget*> DetailsManager::optionLines(QWidget* Container) {
    QList<QWidget*> out;
    if (!Container || !Container->layout()) return out;
    for (int i = 0; i < Container->layout()->count(); ++i) {
        QWidget* w = Container->layout()->itemAt(i)->widget();
        if (w && w->objectName() == QLatin1String("DetailCheckBox")) out << w;
    }
    return out;
}

void DetailsManager::lockOptions(QWidget* Container) {
    for (QWidget* line : optionLines(Container))
        if (auto* t = line->findChild<QCheckBox*>()) t->setEnabled(false);
}

QPushButton* DetailsManager::InitDetailSendButton(QWidget* Container, bool active) {
    QPushButton* button = msgui::makeSendButton(Container);
    button->setEnabled(active);
    addLine(Container, button);
    connect(button, &QPushButton::clicked, this, [this, Container, button] {
        bool any = false;
        for (QWidget* line : optionLines(Container))
            if (auto* t = line->findChild<QCheckBox*>(); t && t->isChecked()) any = true;
        if (!any) {
            logInfo(QStringLiteral("Please Select At Least One Option"));
            return;
        }
        SendResult(Container);
        button->hide();
        lockOptions(Container);
    });
    return button;
}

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
                     logWarning(QStringLiteral("Survey answer failed: ") + r.text);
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
    v.VoteSlider->setRange(0, maxMember);
    v.VoteSlider->setValue(int(nameList.size()));
    auto* tags = static_cast<QGridLayout*>(v.NameDisplayContent->layout());
    for (int i = 0; i < nameList.size(); ++i) {
        QLabel* tag = msgui::makeNameTag(v.NameDisplayContent);
        tag->setText(nameList.at(i));
        tags->addWidget(tag, i / 3, i % 3);
    }
    tags->activate();
    addLine(Container, v.box);
    QWidget* names = v.NameDisplay;
    QLabel* mark = v.Mark;
    platform().scheduler->endOfFrame(names, [names] { names->hide(); });
    connect(v.header, &QPushButton::clicked, names, [names, mark, Container] {
        const bool open = names->isHidden();
        names->setVisible(open);
        mark->setVisible(!open);
        if (Container->layout()) Container->layout()->activate();
    });
    v.header->setAccessibleName(title);
    return v.box;
}

QWidget* DetailsManager::InitSchoolDetailVoteBox(QWidget* Container, const QString& title,
                                                 int TotalCount, int SingleCount) {
    const msgui::VotedClass v = msgui::makeVoteBox(Container);
    v.TitleText->setText(title);
    v.TotalVoteText->setText(QString::number(SingleCount));
    v.SliderVoteText->setText(QString::number(SingleCount));
    v.VoteSlider->setRange(0, TotalCount);
    v.VoteSlider->setValue(SingleCount);
    v.Mark->hide();
    v.NameDisplay->hide();
    v.header->setAccessibleName(title);
    addLine(Container, v.box);
    return v.box;
}

QPushButton* DetailsManager::InitDetailVoteButton(QWidget* Container) {
    QPushButton* button = msgui::makeVoteButton(Container);
    addLine(Container, button, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, [this] {
        QWidget* panel =
            m_screen ? m_screen->findChild<QWidget*>(QStringLiteral("CheckVotePanel")) : nullptr;
        if (!panel) {
            logWarning(QStringLiteral("No voters panel on this screen"));
            return;
        }
        panel->show();
        panel->raise();
    });
    return button;
}

// ---- replies --------------------------------------------------------------------------------

QWidget* DetailsManager::InitDetailField(QWidget* Container) {
    const msgui::ReplyField f = msgui::makeReplyField(Container);
    f.input->setAccessibleName(f.input->placeholderText());
    tieToList(f.input, Container);
    QLineEdit* input = f.input;
    connect(f.send, &QPushButton::clicked, this, [this, input] {
        nowReplyId = QStringLiteral("0");
        if (input->text().isEmpty()) return;
        ReplyTyped(input->text(), QStringLiteral("0"));
    });
    addLine(Container, f.line);
    return f.line;
}

void DetailsManager::ReplyTyped(const QString& text, const QString& replyId) {
    nowReplyId = replyId;
    message = text;
    if (isStudent()) {
        ConfirmSend();
        return;
    }
    if (MultiPopOut) {
        MultiPopOut->setGeometry(m_screen ? m_screen->rect() : MultiPopOut->geometry());
        MultiPopOut->show();
        MultiPopOut->raise();
    }
}

void DetailsManager::CancelSend() {
    message.clear();
    if (MultiPopOut) MultiPopOut->hide();
}

void DetailsManager::ConfirmSend() {
    if (MultiPopOut) MultiPopOut->hide();
    showLoading(true);
    ControllerSystem* s = session();
    Form form;
    form.add(QStringLiteral("messageId"), QString::number(nowClickedId.toLongLong()))
        .add(QStringLiteral("userName"), s ? s->EnglishName : QString())
        .add(QStringLiteral("userId"), s ? s->Account : QString())
        .add(QStringLiteral("content"), message)
        .add(QStringLiteral("replayId"), QString::number(nowReplyId.toLongLong()))
        .add(QStringLiteral("empStatus"), QString::number(isStudent() ? 9 : 3));
    const QString sentFor = nowClickedId;
    formPost(apiBase() + QStringLiteral("/api/appMessage/addReply"), form, this,
             [this, sentFor](const Reply& r) {
                 if (r.failed) {
                     logWarning(QStringLiteral("Reply failed: ") + r.text);
                 } else {
                     logInfo(QStringLiteral("Reply Uploaded!"));
                     message.clear();
                 }
                 // The page is rebuilt only while the same item is still open.
                 if (sentFor == nowClickedId) ReopenDetail();
                 showLoading(false);
             });
}

void DetailsManager::ReopenDetail() {
    if (isStudent()) {
        StudentMsgManager* list = StudentMsgManager::instance();
        if (!list || list->nowSectionIndex != 3) return;
        list->nowSectionIndex -= 1;
        list->GetDetails(nowTypeId, nowClickedId);
        return;
    }
    QObject* teacher =
        m_screen ? m_screen->findChild<QObject*>(QStringLiteral("teacherManager")) : nullptr;
    if (!teacher ||
        !QMetaObject::invokeMethod(teacher, "GetDetails", Q_ARG(QString, nowTypeId),
                                   Q_ARG(QString, nowClickedId), Q_ARG(QString, nowStatusId)))
        logWarning(QStringLiteral("No teacher controller to reopen the detail"));
}

} // namespace zuvo

/*
 * Common ground of the student and teacher pages: it binds the shared labels and buttons by object
 * name, draws the photo, switches the language and uploads a picked photo. A pick passes a check
 * of its file name and then a decode; after that the picture goes into the session, onto the page
 * and into the menu, and last the file's own bytes are posted. The language lives in the session:
 * UpdateLanguage copies it to the toggles, SetLanguage copies the toggles back to it. Both pages
 * may share one wait view, which can also be null.
 */
#include "PersonalInfoPage.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "photoDTO.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace zuvo {

PersonalInfoPage::PersonalInfoPage(QWidget* page, QWidget* screen, QWidget* loading)
    : QObject(page), LoadingImage(loading), m_page(page), m_screen(screen) {
    HeadshotImage = need<QLabel>(page, QStringLiteral("HeadshotImage"));
    NameText = need<QLabel>(page, QStringLiteral("NameText"));
    NameText2 = need<QLabel>(page, QStringLiteral("NameText2"));
    NowLanguageText = need<QLabel>(page, QStringLiteral("NowLanguageText"));
    // The index in LanguageToggle is the language number itself: 0 English, 1 Traditional, 2
    // Simplified. SetLanguage and UpdateLanguage both rely on this order.
    for (int i = 0; i < 3; ++i) {
        auto* t = need<QPushButton>(page, QStringLiteral("LanguageToggle%1").arg(i));
        LanguageToggle << t;
        // The handler carries no index. Qt updates a checkable button's state before it emits
        // clicked, so SetLanguage can look for the checked toggle.
        connect(t, &QPushButton::clicked, this, [this] { SetLanguage(); });
    }
    FormatPopOut = need<QWidget>(page, QStringLiteral("FormatPopOut"));
    FormatPopOut->hide();
    connect(need<QPushButton>(page, QStringLiteral("FormatOk")), &QPushButton::clicked,
            FormatPopOut, &QWidget::hide);
    auto* photoBtn = need<QPushButton>(page, QStringLiteral("PhotoBtn"));
    connect(photoBtn, &QPushButton::clicked, this, [this] { PickProfilePict(); });
    connect(need<QPushButton>(page, QStringLiteral("SignOutBtn")), &QPushButton::clicked, this,
            [this] { SignOut(); });
}

QString PersonalInfoPage::formatNotice(int language) {
    switch (language) {
    case 0:
        return QStringLiteral("jpg, png only.");
    case 1:
        return QStringLiteral("■檔案類型不符合\n支援格式為jpg、png");
    default:
        return QStringLiteral("■档案类型不符合\n的支援格式为jpg、png");
    }
}

bool PersonalInfoPage::acceptedPhotoType(const QString& path, QString* ext) {
    const QString name = QFileInfo(path).fileName();
    // Only the last dot counts: "trip.old.jpg" gives ".jpg", and "photo" gives an empty extension
    // and is refused. The comparison is case-sensitive, so "A.PNG" is refused as well.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString e = dot < 0 ? QString() : name.mid(dot);
    if (ext) *ext = e;
    return e == QLatin1String(".jpg") || e == QLatin1String(".png");
}

QString PersonalInfoPage::languageName(int language) {
    switch (language) {
    case 0:
        return QStringLiteral("English");
    case 1:
        return QStringLiteral("繁體中文");
    case 2:
        return QStringLiteral("简体中文");
    default:
        return {};
    }
}

void PersonalInfoPage::showWait() {
    if (!LoadingImage) return;
    LoadingImage->show();
    LoadingImage->raise();
}

void PersonalInfoPage::hideWait() {
    if (LoadingImage) LoadingImage->hide();
}

void PersonalInfoPage::showFailure() {
    // A wait view without a LoadingStatus has no way to tell of a failure, so it is hidden instead
    // of staying up for good.
    if (LoadingStatus* status = LoadingStatus::of(LoadingImage))
        status->showFailure();
    else
        hideWait();
}

void PersonalInfoPage::showHeadShot(const QImage& picture) {
    const ControllerSystem* s = ControllerSystem::instance();
    // A null picture stands for "no photo yet" and gives the session's default image. Without a
    // session the null picture itself is passed on.
    const QImage& shown = picture.isNull() && s ? s->DefalutImage : picture;
    // The size comes from the label's minimum width, which does not depend on the layout having
    // run yet.
    HeadshotImage->setPixmap(roundPhoto(shown, HeadshotImage->minimumWidth()));
    HeadshotImage->setProperty("photoKey", shown.cacheKey());
}

// Session to toggles, the reverse of SetLanguage. setChecked does not emit clicked, so this never
// runs SetLanguage in turn. A language outside 0 to 2 matches no toggle and empties the name
// label.
void PersonalInfoPage::UpdateLanguage() {
    const int lang = sessionLanguage();
    for (int i = 0; i < LanguageToggle.size(); ++i)
        LanguageToggle[i]->setChecked(i == lang);
    NowLanguageText->setText(languageName(lang));
}

void PersonalInfoPage::SetLanguage() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    for (int i = 0; i < LanguageToggle.size(); ++i) {
        if (!LanguageToggle[i]->isChecked()) continue;
        s->Language = i;
        if (platform().prefs) platform().prefs->setInt(QStringLiteral("Language"), i);
        NowLanguageText->setText(languageName(i));
        break;
    }
    // This call names no language, so the choice is stored in the session first.
    applyLanguage(m_screen);
}

void PersonalInfoPage::PickProfilePict() {
    if (!platform().gallery) return;
    platform().gallery->pickTitled(
        GalleryKind::Image, QStringLiteral("選擇相片"), this, [this](const QString& path) {
            // Nothing picked: the photo stays.
            if (path.isEmpty()) return;
            // Only .jpg and .png pictures, and only files that can be read.
            QString ext;
            // Both refusals, wrong type and unreadable picture, show the same notice in the
            // session's language; `why` goes to the log only.
            const auto refuse = [this](const QString& why) {
                setTextOf(need<QLabel>(FormatPopOut, QStringLiteral("FormatText")),
                          formatNotice(sessionLanguage()));
                FormatPopOut->show();
                FormatPopOut->raise();
                logInfo(why);
            };
            // The name is checked before anything is decoded, and `ext` is filled even on a
            // refusal, so the log can name the type.
            if (!acceptedPhotoType(path, &ext)) {
                refuse(QStringLiteral("Photo refused: type \"%1\"").arg(ext));
                return;
            }
            // Shown at most 1024 px on its longer side; the session copy is what every
            // later screen (and this screen's menu bar) shows.
            const QImage picture = platform().gallery->loadImage(path, 1024);
            if (picture.isNull()) {
                // Named .jpg or .png but no readable picture: the same notice, nothing sent.
                refuse(QStringLiteral("Photo refused: the file is not a readable picture"));
                return;
            }
            ControllerSystem* s = ControllerSystem::instance();
            // The new photo is on show before the file is read for sending; a failed read or
            // upload below only logs and leaves it there.
            s->HeadShot = picture;
            showHeadShot(picture);
            if (GoSenceTool* menu = GoSenceTool::instane())
                menu->HeadShot->setIcon(QIcon(QPixmap::fromImage(picture)));
            // The file as picked goes up, not the scaled picture.
            const std::optional<QByteArray> bytes =
                platform().files ? platform().files->read(path) : std::nullopt;
            if (!bytes) {
                logWarning(QStringLiteral("The picked photo could not be read"));
                return;
            }
            // The upload record.
            photoDTO dto;
            dto.userId = s->Account;
            // Any kind other than "Teacher", an unknown one included, is sent as 9.
            dto.empStatus = s->Status == QLatin1String("Teacher") ? 3 : 9;
            dto.fileType = ext;
            // Each byte travels as a number from 0 to 255. A JPEG starts with the bytes FF D8,
            // which become 255 and 216, not negative values.
            dto.fileUpload = photoDTO::bytesOf(*bytes);
            UploadPhoto(toJson(dto));
        });
}

void PersonalInfoPage::UploadPhoto(const QByteArray& postData) {
    const ControllerSystem* s = ControllerSystem::instance();
    showWait();
    filepath = s->GetApiPath() + QStringLiteral("/api/appLogin/setPhoto");
    jsonPost(filepath, postData, this, [this](const Reply& r) {
        if (r.failed)
            logWarning(QStringLiteral("Photo upload failed: ") + r.error + QStringLiteral(" ") +
                       r.text());
        else
            logInfo(QStringLiteral("Photo uploaded: ") + r.text());
        // Reached after success and failure alike, to match the showWait above.
        hideWait();
    });
}

void PersonalInfoPage::SignOut() {
    if (GoSenceTool* menu = GoSenceTool::instane())
        menu->GoToSence(QString::fromLatin1(ScreenName::Login));
    else if (platform().screens)
        platform().screens->loadInBackground(QString::fromLatin1(ScreenName::Login), {});
}

} // namespace zuvo

#pragma once
#include "app/ui/Photo.h"
// What the student and the teacher page of personal info share: the photo, the language
// choice, the file-type notice and the photo upload.
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

class PersonalInfoPage : public QObject {
    Q_OBJECT
  public:
    // `page` holds the view's widgets; `screen` is the whole screen (its labels follow the
    // language); `loading` is the wait view.
    PersonalInfoPage(QWidget* page, QWidget* screen, QWidget* loading);

    void PickProfilePict();
    // The language toggles.
    void SetLanguage();
    void UpdateLanguage();
    void SignOut();

    QWidget* view() const { return m_page; }

    QLabel* HeadshotImage = nullptr;
    QLabel* NameText = nullptr;
    QLabel* NameText2 = nullptr;
    QLabel* NowLanguageText = nullptr;
    QList<QPushButton*> LanguageToggle;
    QWidget* FormatPopOut = nullptr;
    QWidget* LoadingImage = nullptr;
    QString filepath;

  protected:
    void showWait();
    void hideWait();
    void showFailure();
    void showHeadShot(const QImage& picture);
    void UploadPhoto(const QByteArray& postData);

    QWidget* m_page;
    QWidget* m_screen;

  private:
    // The texts of the file-type notice; language 2 and any other get the Simplified text.
    static QString formatNotice(int language);
    // ".jpg" and ".png" (lower case) only; `ext` gets the extension with its dot as picked.
    static bool acceptedPhotoType(const QString& path, QString* ext = nullptr);
    // The name of a language as shown beside the toggles.
    static QString languageName(int language);
};

} // namespace zuvo

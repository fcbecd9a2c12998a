#pragma once
// The login screen's controller: restores the last login, shows the school bulletin, gates
// sign-in on the app version, signs in and hands over to the selection screen.
#include "TestLoginInput.h"
#include "app/JsonNode.h"
#include "platform/Http.h"
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <optional>

namespace zuvo {

class LoadingStatus;
class SetLanguage;
class ZLabel;

class LoginSystem : public QObject {
    Q_OBJECT
  public:
    // `screen` is the built "Login" layout; its widgets are looked up once here.
    explicit LoginSystem(QWidget* screen);

    QString StatusType = QStringLiteral("Student");
    QString Account;
    QString Password;
    JsonNode UserJson;
    QString filepath;
    bool CheckVerOnLogin = false;
    TestLoginInput AutoInput;

    void init();
    void ChangeType(const QString& Type);
    void LoginCheck();
    void LoadBulletin(const Reply& reply);
    void OnBulletinClosed();
    void CheckAgainBtn();
    void JumpToAppStore();
    void OpenFAQ();
    void SetLanguage();
    void UpdateLanguage();
    void CheckIsIphoneX();
    void CheckVersion();

    // Widgets.
    QLineEdit* AccountInput;
    QLineEdit* PasswordInput;
    QWidget* PasswordInputObj;
    QPushButton* TeacherBtn;
    QPushButton* StudentBtn;
    QWidget* TeacherBtnBG;
    QWidget* StudentBtnBG;
    // The panels below exist once the screen's first frame is drawn (or one is shown).
    QWidget* BulletinPage = nullptr;
    QLabel* TitleText = nullptr;
    QLabel* DateText = nullptr;
    QLabel* ContentText = nullptr;
    ZLabel* ContentText_Mesh = nullptr;
    QLabel* NowLanguageText;
    std::array<QPushButton*, 3> LanguageToggle{};
    QList<zuvo::SetLanguage*> AllText;
    LoadingStatus* LoadingImage;
    QWidget* NoInternetPage = nullptr;
    QWidget* WarringImage = nullptr;
    QWidget* UpdatePanel = nullptr;
    QWidget* UpdateFailedPanel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Versions compare as decimal numbers; nullopt when either is not one.
    static std::optional<bool> isOlder(const QString& appVersion, const QString& minimum);
    // The tall-menu verdict for a device model: nullopt when the model is neither an iPhone
    // nor an iPad (the session value then stays as it was).
    static std::optional<bool> isTallMenuModel(const QString& model);
    void restorePassword();
    void signIn();
    void OnLoginReply(const Reply& reply);
    void SuccessLogin(const JsonNode& user);
    void OnVersionReply(const Reply& reply);
    void showPanel(QWidget* LoginSystem::*which); // which panel: built first when need be
    void buildPanelsAfterFirstFrame();
    void ensurePanels(); // builds the panels into the screen, once
    void showWait(bool on);
    void applyInputTexts();

    QWidget* m_screen;
    QLabel* m_version;
};

} // namespace zuvo

#pragma once
// The one session object of the run: who is signed in, the rights, the chosen school, class
// and course, the UI language, the server mode, and the values one screen hands to the next.
#include "JsonNode.h"
#include "Rights.h"
#include "platform/Http.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace zuvo {

// A field that tells its owner when it is assigned, so `session->IsLogin = true` also starts
// the stay-time count without a separate call.
template <class T> class Observed {
  public:
    explicit Observed(T v, std::function<void(const T&)> changed = {})
        : m_value(v), m_changed(std::move(changed)) {}
    Observed& operator=(const T& v) {
        m_value = v;
        if (m_changed) m_changed(m_value);
        return *this;
    }
    operator T() const { return m_value; }
    T get() const { return m_value; }

  private:
    T m_value;
    std::function<void(const T&)> m_changed;
};

// Seconds signed in and not yet reported. Read from the platform's foreground clock when
// asked, so nothing wakes up while the app is idle; it counts only while running, and time the
// app spends suspended or hidden is not counted.
class StayTimer {
  public:
    StayTimer& operator=(double seconds);
    operator double() const { return seconds(); }
    double seconds() const;
    void run(bool on);

  private:
    static double foregroundNow();
    double m_banked = 0;
    double m_since = 0;
    bool m_running = false;
};

class ControllerSystem : public QObject {
    Q_OBJECT
  public:
    // Creates the session carried by `carrier`. If a session already lives, the new one removes
    // itself together with its carrier and the old one stays in charge; returns the live one.
    static ControllerSystem* Create(QObject* carrier);
    static ControllerSystem* instance() { return s_instance.data(); }
    ~ControllerSystem() override;

    // Official API base (no trailing slash) or test API base (ends with "/").
    QString GetApiPath() const;
    static QString ApiPath(bool official);
    // The API bases are build settings, overridable for development runs and tests.
    static void SetApiBases(const QString& official, const QString& test);

    void UpLoadLoginTime();
    void UpLoadTimeOK(const Reply& reply);

    // Fields in declaration order; a null QString is "no value".
    bool IsOfficial = true;
    bool CheckVerDone = false;
    Observed<bool> IsLogin;
    StayTimer StayTime;
    QString SenceName;
    QString Name;
    QString EnglishName;
    QString Account;
    QString Password;
    QString Status;
    int Status_ID = 0;
    Rights UserRights;
    JsonNode UserJSON;
    QImage HeadShot;
    QString NowSubject;
    QString NowUnit;
    QString OldSubject;
    int Language = 1;
    bool RecordOpenReward_Bool = false;
    int AnimType = 0;
    int skipUnitIndex = 0;
    bool skipUnitSelect = false;
    int NowSchoolIndex = 0;
    QString NowSchoolName;
    QString NowSchoolCode;
    QString NowClassName;
    QString NowClassCode;
    bool Progress_IsReturn = false;
    int Progress_GameType = 0;
    bool Progress_AudioToBook = false;
    QString Progress_AudioName = QStringLiteral("");
    int Progress_AudioCourse = 0;
    int Progress_AudioBook = 0;
    int Progress_AudioClip = 0;
    int Progress_UnitIndex = 0;
    int Progress_LessonIndex = 0;
    int Progress_PageIndex = 0;
    const QImage DefalutImage;
    QString MsgCount;
    bool IsIphoneXDevice = false;

  private:
    explicit ControllerSystem(QObject* parent);
    void loginChanged(bool on);

    static QPointer<ControllerSystem> s_instance;
};

// The default profile picture that ships with the app.
QImage defaultProfilePicture();

} // namespace zuvo

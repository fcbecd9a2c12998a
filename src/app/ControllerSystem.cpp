/*
 * Keeps the single session object and measures signed-in time for it. Assigning IsLogin calls
 * loginChanged, which starts or stops StayTime; UpLoadLoginTime sends the total, and the reply
 * handler sets it back to zero. The API bases are shared by the whole process, and IsOfficial
 * picks between them each time GetApiPath is called.
 */
#include "ControllerSystem.h"
#include "apiCalling.h"
#include "platform/Platform.h"
#include <QPainter>
#include <cmath>

namespace zuvo {

QPointer<ControllerSystem> ControllerSystem::s_instance;

namespace {
QString g_officialBase = QStringLiteral(ZUVO_API_BASE);
QString g_testBase = QStringLiteral(ZUVO_TEST_API_BASE);
} // namespace

QImage defaultProfilePicture() {
    // Drawn in code, so the core library needs no picture resource: a plain round silhouette.
    QImage out(128, 128, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0xE8, 0xEC, 0xF0));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xA0, 0xAA, 0xB4));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 48), 24, 24);
    // Centred on the bottom edge, so only the upper half shows, as shoulders from y = 88 down.
    p.drawEllipse(QPointF(64, 128), 44, 40);
    return out;
}

ControllerSystem::ControllerSystem(QObject* parent)
    : QObject(parent), IsLogin(false, [this](const bool& on) { loginChanged(on); }),
      DefalutImage(defaultProfilePicture()) {}

ControllerSystem* ControllerSystem::Create(QObject* carrier) {
    if (s_instance) {
        // A return to the first screen must never yield a second session.
        if (carrier) carrier->deleteLater();
        return s_instance;
    }
    auto* s = new ControllerSystem(carrier);
    s_instance = s;
    return s;
}

ControllerSystem::~ControllerSystem() {
    // Clears the pointer before the members go; QPointer alone would do so only later, in the
    // QObject destructor.
    if (s_instance == this) s_instance = nullptr;
}

void ControllerSystem::SetApiBases(const QString& official, const QString& test) {
    if (!official.isEmpty()) g_officialBase = official;
    if (!test.isEmpty()) g_testBase = test;
}

QString ControllerSystem::ApiPath(bool official) {
    return official ? g_officialBase : g_testBase;
}

QString ControllerSystem::GetApiPath() const {
    return ApiPath(IsOfficial);
}

double StayTimer::foregroundNow() {
    const Clock* c = platform().clock;
    return c ? c->foregroundSeconds() : 0;
}

StayTimer& StayTimer::operator=(double seconds) {
    m_banked = seconds;
    m_since = foregroundNow();
    return *this;
}

// Started at 100 and stopped at 160, the timer banks 60; started again at 200 and read at 230, it
// gives 60 + 30 = 90.
double StayTimer::seconds() const {
    return m_banked + (m_running ? foregroundNow() - m_since : 0);
}

void StayTimer::run(bool on) {
    // A repeated start must not move m_since, or the seconds since the first start would be lost.
    if (on == m_running) return;
    if (on) {
        m_since = foregroundNow();
    } else {
        m_banked = seconds();
    }
    m_running = on;
}

void ControllerSystem::loginChanged(bool on) {
    StayTime.run(on);
}

void ControllerSystem::UpLoadLoginTime() {
    if (StayTime == 0) return;
    // Whole seconds go out: 90.7 is sent as 90.
    const qint64 whole = qint64(std::trunc(StayTime));
    const QString url = GetApiPath() + QStringLiteral("/api/applogin/setLogTime/") + Account + "/" +
                        QString::number(whole);
    apiCalling* api = apiCalling::instance();
    if (!api) {
        logWarning(QStringLiteral("No requester for the stay-time report"));
        // The total is not reset here, so a later report still includes it.
        return;
    }
    api->Get(
        url, [this](const Reply& r) { UpLoadTimeOK(r); }, this);
}

void ControllerSystem::UpLoadTimeOK(const Reply& reply) {
    StayTime = 0;
    const JsonNode n = readReply(reply, QStringLiteral("setLogTime"));
    logInfo(QStringLiteral("Signed-in time total: ") + n["totalTime"].text());
}

} // namespace zuvo

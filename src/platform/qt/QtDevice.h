#pragma once
#include "platform/Device.h"
#include <QRandomGenerator>

namespace zuvo {

// Desktop counts as the development environment; a setting can make it act as an Android or
// iOS device (with a model text) so phone-only behaviour can be tried.
class QtDevice : public Device {
  public:
    QtDevice(PlatformKind kind, const QString& model, const QString& version);
    PlatformKind kind() const override { return m_kind; }
    QString model() const override { return m_model; }
    QString appVersion() const override { return m_version; }
    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return m_orientation; }
    bool hasBackKey() const override { return m_kind != PlatformKind::IOS; }
    void openUrl(const QString& url) override;
    void openStorePage() override;
    // The app's one random source (question and option order); a fixed seed repeats a run.
    int randomInt(int lo, int hi) override;
    void seedRandom(quint32 seed) { m_random.seed(seed); }

  private:
    PlatformKind m_kind;
    QString m_model;
    QString m_version;
    Orientation m_orientation = Orientation::Portrait;
    QRandomGenerator m_random{QRandomGenerator::system()->generate()};
};

} // namespace zuvo

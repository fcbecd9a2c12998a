#pragma once
#include "platform/Prefs.h"
#include <QSettings>
#include <memory>

namespace zuvo {

class QtPrefs : public Prefs {
  public:
    // An empty `file` uses the platform's standard location for the app.
    explicit QtPrefs(const QString& file = {});
    bool contains(const QString& key) const override { return m_s->contains(key); }
    QString getString(const QString& key, const QString& fallback) const override;
    int getInt(const QString& key, int fallback) const override;
    void setString(const QString& key, const QString& value) override;
    void setInt(const QString& key, int value) override;
    void remove(const QString& key) override;

  private:
    std::unique_ptr<QSettings> m_s;
};

} // namespace zuvo

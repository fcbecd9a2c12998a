/*
 * Abstract store of settings under text keys; a caller reading one passes along the fallback it
 * wants, an empty text or 0 unless it says otherwise.
 */
#pragma once
#include <QString>

namespace zuvo {

// Key-value preferences (text and integer values).
class Prefs {
  public:
    virtual ~Prefs() = default;
    virtual bool contains(const QString& key) const = 0;
    virtual QString getString(const QString& key, const QString& fallback = {}) const = 0;
    virtual int getInt(const QString& key, int fallback = 0) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace zuvo

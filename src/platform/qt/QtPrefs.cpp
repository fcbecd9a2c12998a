/*
 * Keeps string and integer preferences in one QSettings store, chosen at construction: an INI file
 * for a given path, the default store otherwise.
 */
#include "QtPrefs.h"

namespace zuvo {

QtPrefs::QtPrefs(const QString& file)
    : m_s(file.isEmpty() ? std::make_unique<QSettings>()
                         : std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

QString QtPrefs::getString(const QString& key, const QString& fallback) const {
    return m_s->value(key, fallback).toString();
}

int QtPrefs::getInt(const QString& key, int fallback) const {
    // A missing key or a text such as "abc" leaves ok false and gives the fallback.
    bool ok = false;
    const int v = m_s->value(key).toInt(&ok);
    return ok ? v : fallback;
}

void QtPrefs::setString(const QString& key, const QString& value) {
    m_s->setValue(key, value);
}
void QtPrefs::setInt(const QString& key, int value) {
    m_s->setValue(key, value);
}
void QtPrefs::remove(const QString& key) {
    m_s->remove(key);
}

} // namespace zuvo

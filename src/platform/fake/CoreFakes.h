/*
 * Keeps preferences, stored secrets, log lines and device answers in plain public members instead
 * of a real device or disk. A test fills these members before the code under test runs and reads
 * them afterwards. Calls take effect at once on the calling thread, with no lock around the shared
 * members.
 */
#pragma once
// Small test adapters for the core services: they need no more than a map or a list.
#include "platform/Credentials.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace zuvo {

class FakePrefs : public Prefs {
  public:
    QMap<QString, QVariant> values;
    bool contains(const QString& key) const override { return values.contains(key); }
    // The fallback serves only a missing key: a stored empty text is returned as it is, and a
    // number stored by setInt comes back as its digits.
    QString getString(const QString& key, const QString& fallback) const override {
        return values.contains(key) ? values[key].toString() : fallback;
    }
    // A missing key yields an invalid QVariant, which fails toInt just as unreadable text does, so
    // both end in the fallback. A stored text "12" still reads as 12.
    int getInt(const QString& key, int fallback) const override {
        bool ok = false;
        const int v = values.value(key).toInt(&ok);
        return ok ? v : fallback;
    }
    void setString(const QString& key, const QString& value) override { values[key] = value; }
    void setInt(const QString& key, int value) override { values[key] = value; }
    void remove(const QString& key) override { values.remove(key); }
};

class FakeCredentials : public Credentials {
  public:
    QMap<QString, QString> store;
    bool available = true; // false: a device without a protected store
    // `done` runs before read() returns, and the context is ignored, so callers must be ready for
    // the answer at once. A missing key and an unavailable store look the same: false with an
    // empty text.
    void read(const QString& key, QObject*,
              std::function<void(bool, const QString&)> done) override {
        if (available && store.contains(key))
            done(true, store[key]);
        else
            done(false, {});
    }
    void write(const QString& key, const QString& value) override {
        if (available) store[key] = value;
    }
    void remove(const QString& key) override { store.remove(key); }
};

class FakeLog : public Log {
  public:
    struct Line {
        Level level;
        QString text;
    };
    QList<Line> lines;
    void write(Level level, const QString& line) override { lines.append({level, line}); }
    bool contains(const QString& part) const {
        for (const auto& l : lines)
            if (l.text.contains(part)) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding `part` twice adds one.
    int count(const QString& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.text.contains(part) ? 1 : 0;
        return n;
    }
    QString all() const {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out.join('\n');
    }
};

class FakeDevice : public Device {
  public:
    PlatformKind platformKind = PlatformKind::Development;
    QString deviceModel = QStringLiteral("Desktop");
    QString version = QStringLiteral("1.9");
    Orientation current = Orientation::Portrait;
    bool backKey = false; // a back key off Android (a Linux phone's gesture or Escape)
    QStringList openedUrls;
    int storeOpened = 0;
    QList<int> randoms; // next random answers; the low bound when empty
    PlatformKind kind() const override { return platformKind; }
    QString model() const override { return deviceModel; }
    QString appVersion() const override { return version; }
    void setOrientation(Orientation o) override { current = o; }
    Orientation orientation() const override { return current; }
    bool hasBackKey() const override { return backKey || platformKind == PlatformKind::Android; }
    void openUrl(const QString& url) override { openedUrls << url; }
    void openStorePage() override { ++storeOpened; }
    int randomInt(int lo, int hi) override {
        if (randoms.isEmpty()) return lo;
        const int v = randoms.takeFirst();
        // `hi` is exclusive, so with bounds 0 and 5 a queued 9 comes out as 4.
        return qBound(lo, v, hi - 1);
    }
};

} // namespace zuvo

#pragma once
#include <QString>

namespace zuvo {

enum class PlatformKind { Android, IOS, Development };
enum class Orientation { Portrait, Landscape };

class Device {
  public:
    virtual ~Device() = default;
    virtual PlatformKind kind() const = 0;
    virtual QString model() const = 0;
    virtual QString appVersion() const = 0;
    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;
    // Whether the device has a back key: Android's own; on a Linux phone the back gesture (a
    // swipe in from the left edge) or Escape stand for it (the app window sends them to the
    // screen as the back key). iOS has none.
    virtual bool hasBackKey() const { return kind() == PlatformKind::Android; }
    virtual void openUrl(const QString& url) = 0;
    virtual void openStorePage() = 0;
    virtual int randomInt(int lowInclusive, int highExclusive) = 0;
};

} // namespace zuvo

#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace zuvo {

// The design canvas every screen is laid out on (portrait; landscape swaps them).
inline constexpr int CanvasWidth = 750;
inline constexpr int CanvasHeight = 1334;

// Screens are loaded by name; a factory builds the widget tree and its controllers under
// `parent` (the host), so the tree is styled and fitted once, not again when it is adopted.
using ScreenFactory = std::function<QWidget*(QWidget* parent)>;

class Screens {
  public:
    virtual ~Screens() = default;
    virtual void registerScreen(const QString& name, ScreenFactory factory) = 0;
    virtual bool hasScreen(const QString& name) const = 0;
    // Replaces the current screen at once.
    virtual void load(const QString& name) = 0;
    // Builds the next screen in a later frame and reports progress 0..1; the current screen
    // stays until the new one is ready.
    virtual void loadInBackground(const QString& name,
                                  std::function<void(double)> progress = {}) = 0;
    virtual QWidget* current() const = 0;
    virtual QString currentName() const = 0;
};

} // namespace zuvo

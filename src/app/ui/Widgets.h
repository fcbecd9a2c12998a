#pragma once
#include <QRect>
// Finding a screen's named widgets once, and reading or writing the text a widget holds.
#include "platform/Log.h"
#include <QWidget>

class QLabel;

namespace zuvo {

// Logs and aborts in developer builds when a named widget is missing: a missing name is a
// layout fault that every test of the screen must catch. Release builds get a hidden
// stand-in so the screen keeps working.
void reportMissingWidget(const QObject* root, const QString& name);

template <class T> T* need(QObject* root, const QString& name) {
    if (T* w = root->findChild<T*>(name)) return w;
    reportMissingWidget(root, name);
    if constexpr (std::is_base_of_v<QWidget, T>) {
        auto* stub = new T(qobject_cast<QWidget*>(root));
        stub->setObjectName(name);
        stub->hide();
        return stub;
    } else {
        return nullptr;
    }
}

// The text a widget holds as the app stored it (a rich label's source text, not its HTML).
QString textOf(const QWidget* w);

// The widget at `path` below `root` ("SelectSubject_Content/1/Name"): each part an objectName
// (a shown match first: screens keep hidden templates by the same name) or a number, the
// position among the direct widget children; nullptr when there is none.
QWidget* widgetAtPath(QWidget* root, const QString& path);
void setTextOf(QWidget* w, const QString& text);

// Sets a property the style sheet selects on and re-applies the style sheet when the value
// changes. A widget not yet polished only takes the value: its first polish reads it. With
// `children`, descendants whose rules name the property on an ancestor are re-styled too.
void setStyleProperty(QWidget* w, const char* name, const QVariant& value, bool children = false);

// A form's notice of what is missing, beside the red outlines: "Please fill in: title,
// content." in the session's language; hidden when nothing is (`missing` already localised).
void showMissingFields(QLabel* notice, const QStringList& missing);

// The least touch area of a control: 44 pt on a phone, in canvas units.
constexpr int MinTouch = 88;
// The touch area of a control drawn in `drawn`: that rectangle grown about its middle to at
// least MinTouch each way (the style sheet's margins keep the drawing as it was).
QRect touchArea(const QRect& drawn);

// Sets the accessible name as well, so screen readers and automation read the same text.
void setAccessible(QWidget* w, const QString& name);

} // namespace zuvo

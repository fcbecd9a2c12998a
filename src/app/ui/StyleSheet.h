#pragma once
// The app's one style sheet, applied by scope. A rule whose selector starts with "#Name" can
// only match inside the widget named Name, so it is set on that widget (when a screen is
// built) instead of on the whole app: every widget then matches against the app-wide rules
// and its own screen's rules, not against every screen's. What a rule selects stays the same.
#include <QHash>
#include <QString>

class QFont;
class QWidget;

namespace zuvo {

struct ScopedStyleSheet {
    QString global;                 // rules without a leading "#Name"
    QHash<QString, QString> scoped; // "Name" -> the rules that start with "#Name"
};

// Splits `qss` by the leading "#Name" of each selector (comments dropped, rules kept in order).
ScopedStyleSheet splitStyleSheet(const QString& qss);

// The font the sheet's "QWidget { ... }" rule gives (its family list and pixel size), over the
// application's font; the application's font when the sheet has no such rule.
QFont baseFont(const QString& globalSheet);

// Sets the app-wide part (and its base font) on the application and keeps the scoped parts
// for styleScreen().
void installStyleSheet(const QString& qss);

// Gives the widgets of a newly built screen (the root included) their scoped rules, once: a
// widget already given them keeps what it has.
void styleScreen(QWidget* root);

// The app's whole look: its style, the sheet `qss` and the link colour (which a sheet cannot
// set). The screen host still styles each screen it builds with styleScreen().
void installAppLook(const QString& qss);

} // namespace zuvo

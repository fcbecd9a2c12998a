#pragma once
// What the files of the teacher messages controller share: who the user is and the review
// states of a post, and two small widget helpers.
#include "app/ControllerSystem.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include <QString>
#include <QWidget>

namespace zuvo::teacher_side {

inline ControllerSystem& session() {
    return *ControllerSystem::instance();
}
inline bool isReviewer() {
    return session().Status_ID == 1;
}
inline bool getsUnreadCounts() {
    return session().Status_ID == 2 || session().Status_ID == 3;
}
inline const QString kDeclined = QStringLiteral("1");
inline const QString kApproved = QStringLiteral("2");
inline const QString kPending = QStringLiteral("0");

// Child `index` among the direct child widgets of `w` (the layouts' own order).
inline QWidget* childAt(QWidget* w, int index) {
    const auto kids = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return index < kids.size() ? kids[index] : nullptr;
}

inline void setTexts(QWidget* w, const Tri& t) {
    if (auto* loc = SetLanguage::of(w))
        loc->setTexts(t.English, t.TWChinese, t.CNChinese);
    else
        new SetLanguage(w, t.English, t.TWChinese, t.CNChinese);
}

} // namespace zuvo::teacher_side

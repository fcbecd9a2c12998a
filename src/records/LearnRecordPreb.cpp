/*
 * Looks up a score row's background and labels by object name and attaches itself as the row's
 * child, so the row owns it and of() can find it again.
 */
#include "LearnRecordPreb.h"
#include "app/ui/Widgets.h"

namespace zuvo {

LearnRecordPreb::LearnRecordPreb(QWidget* row) : QObject(row) {
    setObjectName(QStringLiteral("LearnRecordPreb"));
    NormalBg = need<QWidget>(row, QStringLiteral("NormalBg"));
    NameText = need<QLabel>(row, QStringLiteral("NameText"));
    DateText = need<QLabel>(row, QStringLiteral("DateText"));
    ScroeText = need<QLabel>(row, QStringLiteral("ScroeText"));
}

LearnRecordPreb* LearnRecordPreb::of(QWidget* row) {
    return row ? row->findChild<LearnRecordPreb*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace zuvo

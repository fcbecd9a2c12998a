/*
 * Ties a unit button to the unit it stands for. The helper is a child of its button, so it is
 * found through the button and deleted with it; the hub fills it, and a tap passes its values back
 * to the current hub.
 */
#include "LearningUnitPreb.h"
#include "LearningSystem.h"
#include "app/ui/Widgets.h"

namespace zuvo {

LearningUnitPreb::LearningUnitPreb(QPushButton* button) : QObject(button), m_button(button) {
    setObjectName(QStringLiteral("LearningUnitPreb"));
    connect(button, &QPushButton::clicked, this, &LearningUnitPreb::OpenUnit);
}

LearningUnitPreb* LearningUnitPreb::of(QWidget* button) {
    // Only direct children are searched, so a helper deeper inside the widget is not mistaken for
    // this button's own.
    return button ? button->findChild<LearningUnitPreb*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void LearningUnitPreb::Fill(const QString& unitIndex, const QString& unitName) {
    UnitIndex = unitIndex;
    UnitName = unitName;
    // Units are titled "Unit " + number in every language, as the course names them.
    setTextOf(m_button, QStringLiteral("Unit ") + unitName);
}

void LearningUnitPreb::OpenUnit() {
    if (LearningSystem* hub = LearningSystem::instane())
        hub->OpenSelectLearning(UnitName, UnitIndex);
}

} // namespace zuvo

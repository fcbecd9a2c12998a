#pragma once
// The unit a unit button stands for; a tap opens its content menu on the hub.
#include <QObject>
#include <QPushButton>
#include <QString>

namespace zuvo {

class LearningUnitPreb : public QObject {
    Q_OBJECT
  public:
    explicit LearningUnitPreb(QPushButton* button);

    QString UnitIndex = QStringLiteral("1");     // the unit's server id
    QString UnitName = QStringLiteral("Unit 1"); // its 1-based number once the slot is filled

    // Fills the slot: the unit's id and number, and the button's caption.
    void Fill(const QString& unitIndex, const QString& unitName);
    void OpenUnit();

    QPushButton* button() const { return m_button; }
    static LearningUnitPreb* of(QWidget* button);

  private:
    QPushButton* m_button;
};

} // namespace zuvo

#pragma once
// The localiser every static label carries: three texts, applied in the session language.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zuvo {

class SetLanguage : public QObject {
    Q_OBJECT
  public:
    // Attaches to `label` (a label or button); applies at once and whenever it is shown.
    SetLanguage(QWidget* label, const QString& en, const QString& tw, const QString& cn);

    QString English;
    QString TWChinese;
    QString CNChinese;
    QPointer<QWidget> m_Text;
    int NowIndex = 1;

    void SetLanguageText();
    void setTexts(const QString& en, const QString& tw, const QString& cn);

    static SetLanguage* of(QWidget* label);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Creates a localiser for every widget below `root` that carries the dynamic properties
// "English", "TWChinese" and "CNChinese" (as .ui layouts give them); returns them all.
QList<SetLanguage*> attachLocalisers(QWidget* root);
// Re-applies every localiser below `root`.
void applyLanguage(QWidget* root);

} // namespace zuvo

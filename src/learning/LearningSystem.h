#pragma once
// The unit hub "Learning": the course's regular units, and per unit a menu of the activities
// the user's rights allow. Activity screens come back here and the hub reopens their unit.
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace zuvo {

struct Reply;

class LearningSystem : public QObject {
    Q_OBJECT
  public:
    // Looks up the hub's named widgets below `screen`; `wait` is the screen's wait view.
    LearningSystem(QWidget* screen, QWidget* wait);
    ~LearningSystem() override;

    static LearningSystem* instane() { return s_instane.data(); }

    static constexpr int UnitSlots = 15;
    static constexpr int UnitPositions = 50; // positions of the lesson-unit entry looked at

    // Screen open: portrait, unit slots, instane, init, LoadUnit.
    void Open();
    void init();
    void LoadUnit();
    void callEnd(const Reply& result);
    void OpenSelectLearning(const QString& UnitName, const QString& UnitIndex);
    void DowloadOLTPath(const Reply& result);
    void DowloadHOTPath(const Reply& result);
    void ChangeAnimType(int Type);
    void GoToSence(const QString& SceneName);

    QList<QPushButton*> SaveUnit;
    QPushButton* UnitBtnTemp = nullptr;
    QWidget* SelectUnitContent = nullptr;
    QWidget* SelectLearningContent = nullptr;
    QLabel* UnitNameText = nullptr;
    qint32 PathIsDownloadOK = 0;
    QString OLTPath;
    QString HOTPath;
    QString Url;
    QPointer<QWidget> LoadingImage;
    QString filepath;

  private:
    // Whether the session's rights allow the activity screen or link `SceneName`.
    static bool MayOpen(const QString& SceneName);
    void requestLink(const QString& kind);
    void linkArrived(const Reply& result, QString& path);
    void showWait(bool on);
    void openTestLink(const QString& link);

    static QPointer<LearningSystem> s_instane;
    QWidget* m_screen;
    QWidget* m_unitEmpty = nullptr;
    QHash<QString, QPushButton*> m_content; // the content buttons by name
    QString m_openUnit;                     // the unit whose test links are awaited
};

} // namespace zuvo

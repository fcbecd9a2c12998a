#pragma once
// The student view of the learning-record screen: unit by unit the stars of every activity
// kind, the sound books with their starred clips, the e-book cover, the listening-test and
// assessment scores, the star summary, and the star-history sub-page.
#include "RecordTexts.h"
#include "StudentRecord.h"
#include "app/JsonNode.h"
#include "platform/Http.h"
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

namespace zuvo {

class LearnRecStudentSystem : public QObject, public StudentRecord {
    Q_OBJECT
  public:
    // `view` holds the screen's widgets (see LearningRecord.ui); `loading` is the wait view.
    LearnRecStudentSystem(QWidget* view, QWidget* loading);

    // The screen opening: the view by user kind, then the tabs by rights.
    void Open();
    void Init();
    void DownloadUnit();
    void ChangeItem(int TargetUnit) override;
    void LoadUnit(int Indxe) override;
    void ShowRecordOf(const RecordStudent& who) override;
    QWidget* recordView() const override { return StudentView; }
    void OpenRewardRecord();

    // Reply handlers.
    void callEnd(const Reply& result);
    void DownLoadStarsRecord(const Reply& result);
    void DownLoadOnlineAudio(const Reply& result);
    void DownLoadPhonics(const Reply& result);
    void DownLoadConversation(const Reply& result);
    void DownLoadEBook(const Reply& result);
    void DownLoadRhythm(const Reply& result);
    void DownLoadGame(const Reply& result);
    void DownLoadOLT(const Reply& result);
    void DownLoadHOT(const Reply& result);
    // Waiting routines.
    void DownloadPhoto(const QString& Path);
    void DownLoadStars();
    void UpdateRewardRecord();

    ListeningTestDoc xmlDocTest;
    JsonNode UnitJsonAll;
    QString filepath;
    QString UnitPath;
    int UnitAmount = 0;
    QString UnitIndex;
    int LearningDownloadOK = 0;
    QList<QWidget*> AllBook;
    QList<QWidget*> AllAssessment;
    QList<QWidget*> AllHearingTest;
    QList<QWidget*> AllRewardRecordItem;

    // Widgets.
    QList<QPushButton*> AllLearningItem;
    QList<QWidget*> AllLearningImage;
    QList<QWidget*> AllLearningContent;
    QWidget* ShowUnit_View = nullptr;
    QWidget* SelectUnit_View = nullptr;
    QList<QPushButton*> AllUnitBtn;
    QList<QLabel*> UnitBtnText1;
    QList<QLabel*> UnitBtnText2;
    QLabel* UnitText = nullptr;
    QLabel* Phonics_Star = nullptr;
    QLabel* Conversation_Star = nullptr;
    QLabel* Rhythm_Star = nullptr;
    QList<QLabel*> EBook_Star;
    QList<QLabel*> GamePron_Star;
    QList<QLabel*> GameWord_Star;
    QList<QLabel*> GameSentence_Star;
    QWidget* Book_Content = nullptr;
    QLabel* EBookImage = nullptr;
    QWidget* Assessment_Content = nullptr;
    QWidget* HearingTest_Content = nullptr;
    QLabel* StarInfoText = nullptr;
    QWidget* RewardRecord_Sence = nullptr;
    QLabel* StarAmountText = nullptr;
    QWidget* RewardRecord_Content = nullptr;
    QWidget* TeacherSence = nullptr;
    QWidget* StudentView = nullptr;
    QWidget* LoadingImage = nullptr;

    // The unit number on show (1-based), 0 before the first unit.
    int shownUnit() const { return m_shownUnit; }
    const RecordStudent& student() const { return m_who; }

  signals:
    // The screen opened for a teacher: the teacher view takes over.
    void teacherViewShown();

  private:
    void UpdateUnit();
    void ChangeUnit(int n);
    void ClearLesson();
    // Lights the first `count` stars of a row (capped by its length), the rest unlit.
    void DowloadStar(const QList<QLabel*>& row, qint64 count);

    void showWait();
    void hideWait();
    // Each record handler ends here: the wait goes once all six replies have arrived.
    void recordArrived();
    bool readCount(const JsonNode& record, const char* key, const QString& what, qint64* out);
    void addScoreRow(QWidget* list, QList<QWidget*>& rows, const QString& name, const QString& test,
                     const QString& date, const QString& score);

    // Requests of one unit showing carry its ticket; a reply whose ticket is no longer the
    // current one belongs to a unit that was left and is dropped.
    using Handler = void (LearnRecStudentSystem::*)(const Reply&);
    void getForUnit(const QString& url, Handler handler);
    bool isCurrent(int ticket, const QString& unit, const QString& what) const;
    QString listeningTestUrl() const;

    QWidget* m_view;
    QScrollArea* m_tabScroll = nullptr;
    QWidget* m_rewardBtn = nullptr;
    QLabel* m_starTitle = nullptr;
    RecordStudent m_who;
    int m_courseTicket = 0;
    int m_ticket = 0;
    int m_shownUnit = 0;
};

} // namespace zuvo

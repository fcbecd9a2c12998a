#pragma once
// The teacher side of the messages screen: the Class/School switch with the message and survey
// entries and their badges, the lists with review state, read counts and vote state, the
// teacher detail with read and vote tracking, selection and deletion of declined posts, the
// review panel and the review-exempt list. The composers run in `AddMsgPanel` / `AddSuvPanel`
// (ComposerEntry.h). One file per concern: TeacherMsgManager.cpp (the screen, counts,
// selection and leaving), TeacherLists.cpp, TeacherReadVoteTracking.cpp (the detail),
// TeacherReview.cpp and TeacherExemptList.cpp.
#include "TeacherRecords.h"
#include "messages/MessageSeam.h"
#include "platform/Http.h"
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace zuvo {

class CheckRead;
class CheckVote;
class DetailsManager;
class GoSenceTool;
class RefreshControl;
class RowColumn;
class SelectedItem;
class ZLabel;

class TeacherMsgManager : public QObject, public TeacherSide {
    Q_OBJECT
  public:
    enum class StatusSection { Class = 0, School = 1 };
    enum class JumpSection { Main = 0, Message, Survey, Preview, AddMessage, AddSurvey };

    explicit TeacherMsgManager(const TeacherSideParts& parts);
    ~TeacherMsgManager() override;
    static TeacherMsgManager* instance() { return s_instance.data(); }

    // The screen opened for a non-student.
    void Init() override;
    void AddButtonsListner();
    void getMsgCount();
    void getUnInspectCount();
    void GetClassStudents();
    void LoadMessages();
    void LoadSurveys();
    void InitMessageList();
    void InitSurveyList();
    // 0 reloads the current side's messages, 1 its surveys; other values do nothing.
    void ResetList(int type);
    QString CheckingItemStatus(const QString& statusIndex) const;
    // The vote state text of an approved survey by its first and last voting day.
    static QString VoteStateText(const QString& firstDay, const QString& lastDay);
    void ClickedAndRead(const QString& messageId);
    void GetDetails(const QString& type, const QString& id, const QString& msgStatus);
    void AddMessageOrSurvey();
    void SelectShells();
    void SelectAllShells();
    void DeleteShells();
    void Exit();
    void WarningCfmBtn();
    void ShowWarning(const QString& format);
    void CloseDetailBtn();
    void RefreshItems();
    void OnRefreshCallback();
    void OnScrollRectChange(double position);
    void Authentication_ClassView();
    void Authentication_SchoolView();

    // Review queue and review-exempt list.
    void AuthGranted();
    void AuthDenied();
    void UploadAuth(int status);
    void ShowTeacherList();
    void getTeacherList();
    void CloseTeacherList();
    void TeacherSelectCfm();
    void uploadTeacherList(const whiteListDTO& postData);

    // Seam with the detail builder.
    void ReopenDetail(const QString& type, const QString& id, const QString& status) override;
    void ShowVotePanel() override;

    StatusSection statusSection = StatusSection::Class;
    JumpSection jumpSection = JumpSection::Main;
    MessageDatas messageDatas;
    SurveyDatas surveyDatas;
    NameMap ClassList;
    bool Selecting = false;
    bool ExitDenied = false;

    // View objects (the composers use the panels, `ConfirmPopOut`, `ProfilePic` and `details`).
    QWidget* MainSection = nullptr;
    QPushButton* ClassBtn = nullptr;
    QPushButton* SchoolBtn = nullptr;
    QPushButton* ExitButton = nullptr;
    QScrollArea* scrollRect = nullptr;
    QLabel* loadingIcon = nullptr;
    RefreshControl* m_UIRefreshControl = nullptr;
    QPushButton* MessageBtn = nullptr;
    QPushButton* SurveyBtn = nullptr;
    QLabel* ListTitle = nullptr;
    QWidget* ContainerSection = nullptr;
    QWidget* ContainerContent = nullptr;
    QWidget* TopPanel = nullptr;
    // The list's own controls: the select button (its text says "Cancel" while selecting)
    // and the select-all button shown only while selecting.
    QPushButton* SelectButton = nullptr;
    QPushButton* SelectAllButton = nullptr;
    QWidget* BotPanel = nullptr;
    QPushButton* PostButton = nullptr;
    QLabel* ReadUnReadText = nullptr;
    QWidget* FormatPopOut = nullptr;
    QWidget* CheckReadPanel = nullptr;
    QWidget* CheckVotePanel = nullptr;
    QWidget* DetailsPanel = nullptr;
    QWidget* DetailsContainer = nullptr;
    QLabel* DetailsSectionText = nullptr;
    QLabel* DetailsTitleText = nullptr;
    QLabel* DetailsDateText = nullptr;
    QLabel* DetailsSenderText = nullptr;
    QWidget* AddMsgPanel = nullptr;
    QWidget* ConfirmPopOut = nullptr;
    QWidget* AddSuvPanel = nullptr;
    QPushButton* AuthListBtn = nullptr;
    QWidget* AdminAuthPanel = nullptr;
    QWidget* AdminAuthContainer = nullptr;
    QCheckBox* AuthToggle = nullptr;
    QWidget* SelectTeacherPanel = nullptr;
    QWidget* ProfilePic = nullptr;
    QWidget* toolBar = nullptr;
    QWidget* Loading = nullptr;
    DetailsManager* details = nullptr;
    CheckRead* checkRead = nullptr;
    CheckVote* checkVote = nullptr;

    // True once the open list's rows are all built and shown.
    bool rowsShown() const;
    // Rows of the open list in screen order.
    QList<SelectedItem*> rows() const;

  signals:
    void ShowToggles();
    void ToggleOn();
    void ToggleDelete();

  private:
    void adoptListBar();
    bool isClass() const { return statusSection == StatusSection::Class; }
    void switchSide(StatusSection side);
    void showSide(); // the switch's markers follow statusSection
    void fetchCounts();
    void countsArrived(const Reply& reply);
    void openEntry(bool surveys);
    void loadList(bool surveys);
    void listArrived(bool surveys, const Reply& reply);
    void prepareRows(bool surveys);
    void buildNextMessageRow();
    void buildSurveyRows();
    SelectedItem* addRow(int shellType, const QString& id, const QString& status,
                         const QString& title, const QString& sender, const QString& pinned,
                         const QString& read);
    void readStateArrived(SelectedItem* row, const Reply& reply);
    void finishRows();
    void openPost(const QString& type, const QString& id, const QString& status,
                  const QString& title, const QString& date, const QString& senderId,
                  const QString& senderName, SelectedItem* row);
    void detailArrived(const QString& type, const QString& status, const Reply& reply);
    void classVotersArrived(const QString& status, const JsonNode& main, const JsonNode& detail,
                            const Reply& reply);
    void schoolCountsArrived(const QString& status, const JsonNode& main, const JsonNode& detail,
                             const Reply& reply);
    void finishSurvey(const QString& status, const JsonNode& main, const JsonNode& detail);
    void finishDetail(const QString& type, const QString& status, const JsonNode& main,
                      const JsonNode& detail, bool canReply);
    void reviewPanelRule(const QString& type, const QString& status);
    void showPanel(QWidget* panel);
    void setBadge(QPushButton* entry, const JsonNode& count);
    void scrollDetailToTop();
    void showLoading(bool on);
    QList<QPushButton*> postButtonsOfList() const;

    static QPointer<TeacherMsgManager> s_instance;
    TeacherSideParts m_parts;
    GoSenceTool* m_menu = nullptr;
    QWidget* m_view = nullptr;
    QPointer<QObject> m_listCtx;   // replaced by every list load: an old reply never lands
    QPointer<QObject> m_detailCtx; // replaced by every detail opening
    QPointer<QObject> m_whiteCtx;  // replaced by every exempt-list opening
    QScrollArea* m_detailsScroll = nullptr;
    QLabel* m_selectLabel = nullptr;
    QPointer<RowColumn> m_column;         // the rows of the open list
    QList<QPointer<SelectedItem>> m_rows; // in list order; a deleted row reads as null
    int m_nextRow = 0;
    bool m_listSurveys = false;
    bool m_rowsDone = false;
    bool m_waited = false;
};

// Plugs the teacher side into the messages screen (the app wiring calls it once).
void installTeacherMessages();

} // namespace zuvo

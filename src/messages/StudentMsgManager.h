#pragma once
// The student's messages section: a main page with the class and school entries and their
// unread badges, the list of one kind, and the detail of one item. A non-student is handed
// over to the teacher controller when the screen opens.
#include "MessageRecords.h"
#include "MessageSeam.h"
#include "platform/Http.h"
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace zuvo {

class RowColumn;

class DetailsManager;
class RefreshControl;

class StudentMsgManager : public QObject, public MessageDetailHost {
    Q_OBJECT
  public:
    struct Parts {
        QWidget* screen = nullptr;
        QWidget* studentMain = nullptr;
        QPushButton* classBtn = nullptr;
        QPushButton* schoolBtn = nullptr;
        QWidget* classSection = nullptr;
        QWidget* schoolSection = nullptr;
        QWidget* classContent = nullptr;
        QWidget* schoolContent = nullptr;
        QScrollArea* ClassScrollRect = nullptr;
        QScrollArea* SchoolScrollRect = nullptr;
        QLabel* classEmpty = nullptr;
        QLabel* schoolEmpty = nullptr;
        QWidget* detailsPanel = nullptr;
        QLabel* detailTitle = nullptr;
        QLabel* detailDate = nullptr;
        QWidget* DetailsContainer = nullptr;
        QScrollArea* detailsScroll = nullptr;
        QPushButton* ExitButton = nullptr;
        QLabel* headerTitle = nullptr;
        QWidget* Loading = nullptr;
        TeacherSideParts teacher; // handed to the teacher side for a non-student
    };
    StudentMsgManager(const Parts& parts, DetailsManager* details);
    ~StudentMsgManager() override;
    static StudentMsgManager* instance() { return s_instance.data(); }

    // When the screen opens: the teacher controller takes over for a non-student.
    void Start();
    void Init();
    void CheckStatus();
    void getMsgCount();
    void LoadClassDatas();
    void LoadSchoolDatas();
    void InitClassContainer();
    void InitSchoolContainer();
    void ClickedAndRead(const QString& messageId);
    void GetDetails(const QString& type, const QString& id);
    // After a reply: rebuilds the detail while it is still the open page.
    void ReopenDetail(const QString& type, const QString& id, const QString& status) override;
    void Exit();
    void OnScrollRectChange(double position);
    void RefreshItems();
    void OnRefreshCallback();

    QList<ShellInfo> ClassList;
    QList<ShellInfo> SchoolList;
    QPointer<QWidget> nowSection;
    int nowSectionIndex = 1;

    // Widgets the screen hands in.
    QPixmap pinnedTexture;
    QWidget* studentMain;
    QPushButton* classBtn;
    QPushButton* schoolBtn;
    QWidget* classSection;
    QWidget* schoolSection;
    QWidget* classContent;
    QWidget* schoolContent;
    QScrollArea* ClassScrollRect;
    QScrollArea* SchoolScrollRect;
    QLabel* ClassloadingIcon = nullptr;
    QLabel* SchoolloadingIcon = nullptr;
    RefreshControl* ClassRefreshControl = nullptr;
    RefreshControl* SchoolRefreshControl = nullptr;
    QWidget* detailsPanel;
    QWidget* DetailsContainer;
    QPushButton* ExitButton;
    QWidget* Loading;

    // Rows are built in frame-sized bursts; true once the open list shows its rows.
    bool rowsShown(int kind) const;
    static constexpr double RowBudgetSeconds = 0.008;

  private:
    // The main page entries.
    void OpenClassSection();
    void OpenSchoolSection();
    struct Section {
        int kind = 0; // 0 class, 1 school
        QWidget* page = nullptr;
        QWidget* content = nullptr;
        QScrollArea* scroll = nullptr;
        QLabel* empty = nullptr;
        QLabel* pullIcon = nullptr;
        RefreshControl* refresh = nullptr;
        QList<ShellInfo>* list = nullptr;
        QPointer<QObject> requestCtx; // replaced by every load: an old reply never lands
        int built = 0;                // rows built so far
        QPointer<RowColumn> column;   // the rows, in pages that show once the list does
        bool waited = false;          // the 1.5 s wait is over
        bool failed = false;
    };
    Section& sectionOf(const QWidget* page);
    Section* openSection();
    void LoadDatas(Section& s);
    void ListArrived(Section& s, const Reply& reply);
    void InitContainer(Section& s);
    void BuildRows(Section& s);
    void BuildOneRow(Section& s, int index, int width);
    void FinishRows(Section& s);
    void RevealRows(Section& s);
    void setEmptyText(Section& s);
    void OpenItem(Section& s, int index, QWidget* row);
    void OpenSection(Section& s);
    bool mayView(int kind, const JsonNode& type) const;
    void setHeader(int level);
    void showBadge(QWidget* badge, const QString& text, bool on);

    // The detail flow.
    void DetailArrived(const QString& type, const QString& id, const Reply& reply);
    void SurveyListArrived(const QString& type, const JsonNode& main, const JsonNode& detail,
                           const Reply& reply);
    void AddReplyBlock(const JsonNode& main, const JsonNode& detail, bool canReply);
    void ScrollDetailToTop();
    bool openIsClass() const;

    static QPointer<StudentMsgManager> s_instance;
    DetailsManager* m_details;
    QWidget* m_screen;
    QLabel* m_detailTitle;
    QLabel* m_detailDate;
    QScrollArea* m_detailsScroll;
    QLabel* m_headerTitle;
    TeacherSideParts m_teacherParts;
    Section m_class;
    Section m_school;
    QPointer<QObject> m_detailCtx; // replaced by every detail opening
};

} // namespace zuvo

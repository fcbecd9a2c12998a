/*
 * Connects the list rows and the two name panels to the manager. Row objects react to the
 * manager's signals, while the panels are called directly with finished name maps. Each object is
 * a child of the widget it serves and is destroyed with it, so its plain widget pointers own
 * nothing.
 */
#pragma once
// The state object of each teacher list row (selection and deletion), and the who-read and
// who-voted panels.
#include "TeacherRecords.h"
#include <QObject>
#include <QPointer>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zuvo {

class RowChip;
class RowDot;
class RowPart;
class RowText;
class TeacherMsgManager;
class TeacherRow;

class SelectedItem : public QObject {
    Q_OBJECT
  public:
    SelectedItem(TeacherRow* row, TeacherMsgManager* host, const QString& id,
                 const QString& status);
    ~SelectedItem() override;

    int shellType = 0;
    // Null on a row that cannot be selected; test it before use.
    QCheckBox* toggle;
    RowPart* essential;
    RowText* TitleText;
    RowText* DateText;
    RowText* StatusText;
    QPushButton* mainButton;
    RowChip* ReadUnreadButton;
    QString mainID;
    QString status;
    RowDot* ReadDot;
    TeacherRow* row;

    void Start(); // follows the host's three notifications
    void Showed();
    void TurnOn();
    void Delete();
    void OnDisable();
    void OnDestroy(); // stops following them
    void Deletion();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Weak, so that Start can tell a missing host from a live one.
    QPointer<TeacherMsgManager> m_host;
    std::array<QMetaObject::Connection, 3> m_follows;
};

// The who-read panel ("CheckReadPanel").
class CheckRead : public QObject {
    Q_OBJECT
  public:
    explicit CheckRead(QWidget* panel);
    QLabel* UnReadText;
    QLabel* UnReadPopOutText;
    QWidget* UnReadContainer;
    QLabel* ReadText;
    QLabel* ReadPopOutText;
    QWidget* ReadContainer;
    // Fills both lists and also brings the panel to the front.
    void Init(const NameMap& Read, const NameMap& UnRead);
    void Exit();

  private:
    // True unfolds the readers, false the non-readers.
    void unfold(bool readList);
    QWidget* m_panel;
    QWidget* m_unreadList;
    QWidget* m_readList;
};

// The who-voted panel ("CheckVotePanel").
class CheckVote : public QObject {
    Q_OBJECT
  public:
    explicit CheckVote(QWidget* panel);
    QLabel* votedIndex;
    QWidget* votedContent;
    QLabel* unVotedIndex;
    QWidget* unVotedContent;
    // Only fills the panel; showing it is left to the caller.
    void initSection(const NameMap& VotedDict, const NameMap& UnVotedDict);

  private:
    QWidget* m_panel;
};

} // namespace zuvo

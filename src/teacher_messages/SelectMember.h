#pragma once
// Member selection of the class-side composers: one toggle per student of the class roster;
// confirming tells the composer whether anyone is chosen.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QWidget;

namespace zuvo {

class ComposerHost;

class SelectMember : public QObject {
    Q_OBJECT
  public:
    // Builds the member panel over `cover` (hidden until init()). One selection serves both
    // composers of a screen; each puts the panel over itself before opening it (coverOver), so
    // the panel goes away with the composer that showed it.
    SelectMember(ComposerHost& host, QWidget* cover);
    static SelectMember* instance() { return s_instance.data(); }

    void coverOver(QWidget* composerPanel);

    void init();
    void SelectedConfirm();
    void SelectedCancel();
    void SelectAllMembers();
    void CleanUp();

    QWidget* panel() const { return m_panel; }
    QList<QCheckBox*> rows() const { return m_rows; }

    QPushButton* SelectAllBtnText = nullptr;
    QWidget* SelectMemberContent = nullptr;
    QStringList IdList;
    QStringList nameList;
    QList<bool> CheckList;
    bool SelectAll = false;

  signals:
    void memberSelected(bool anyone);

  private:
    void setSelectAllLabel(bool cancelAll);
    ComposerHost& m_host;
    QPointer<QWidget> m_panel; // may sit in either composer's panel, which may go first
    QList<QCheckBox*> m_rows;
    static QPointer<SelectMember> s_instance;
};

// Keeps `panel` covering its parent, whatever size the parent takes.
void coverParent(QWidget* panel);

} // namespace zuvo

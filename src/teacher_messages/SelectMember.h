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
    // Builds the member panel over `cover` (hidden until init()).
    SelectMember(ComposerHost& host, QWidget* cover);
    static SelectMember* instance() { return s_instance.data(); }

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
    QWidget* m_panel = nullptr;
    QList<QCheckBox*> m_rows;
    static QPointer<SelectMember> s_instance;
};

// Keeps `panel` covering its parent, whatever size the parent takes.
void coverParent(QWidget* panel);

} // namespace zuvo

#pragma once
// The teacher view stacks several holders of pages in one grid cell.
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace zuvo {

// Shows the holder of stacked pages only while one of its pages is shown: an empty holder
// left visible lies over the pages below it (the roster) and takes their taps and clicks.
class PagesHolder : public QObject {
  public:
    explicit PagesHolder(QWidget* holder) : QObject(holder), m_holder(holder) {
        for (QWidget* page : pages())
            page->installEventFilter(this);
        follow();
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) follow();
        return false;
    }

  private:
    QList<QWidget*> pages() const {
        return m_holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
    void follow() {
        const QList<QWidget*> all = pages();
        m_holder->setVisible(
            std::any_of(all.cbegin(), all.cend(), [](QWidget* p) { return !p->isHidden(); }));
    }
    QWidget* m_holder;
};

// Makes `holder` follow its pages (see PagesHolder); the follower lives with the holder.
inline void followPages(QWidget* holder) {
    new PagesHolder(holder);
}

} // namespace zuvo

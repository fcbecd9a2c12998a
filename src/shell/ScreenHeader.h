#pragma once
// The header every section screen shows at its top, in one look: the back button at the left
// (where the page has one), the title that says where the user is in the middle, and the
// screen's own actions at the right. The title stays centred whether or not the sides show;
// where the sides leave too little room it moves beside the wider one, and a title still too
// long is drawn smaller until it fits.
//
// Screens keep their own title labels and back buttons (the controllers drive them by name):
// the header takes them into its slots. A title or back button given with a page shows while
// that page shows, so a screen with sub-pages names the page on show; one given without a page
// is the screen's default title, or a back button its controller shows and hides itself. Of the
// pages on show, the one drawn on top names the header, and while it has a back button of its
// own, that one is the only one shown.
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace zuvo {

class ScreenHeader : public QWidget {
    Q_OBJECT
  public:
    explicit ScreenHeader(QWidget* parent = nullptr);

    // Builds a header in the place `old` has in its parent's layout and hides `old` (a screen
    // layout's own header bar); `old` keeps its children that were not taken into the header.
    // The header takes over `old`'s object name.
    static ScreenHeader* replace(QWidget* old);
    // Hides `old` (a header bar the layout has elsewhere) and takes over its object name, so a
    // controller that shows or hides that bar by name shows or hides the header.
    void standFor(QWidget* old);

    void addTitle(QLabel* title, QWidget* page = nullptr);
    // A new title label with its texts in the three languages.
    QLabel* addTitle(const QString& en, const QString& tw, const QString& cn,
                     QWidget* page = nullptr);
    void addBack(QPushButton* back, QWidget* page = nullptr);
    // An action given with a page shows while that page is the top one on show.
    void addAction(QWidget* action, QWidget* page = nullptr);
    // A panel or pop-up drawn over pages with nothing of its own in the header: while it is on
    // top, the actions of the pages under it are not offered (their title and way back stay).
    void addPage(QWidget* page);
    // Takes a page's own bar into the header: its back button, title and actions show while
    // the page is on top, and the bar itself goes (a screen shows one header).
    void adoptBar(QWidget* page, QWidget* bar, QPushButton* back, QLabel* title,
                  const std::vector<QWidget*>& actions = {});
    // The header of the screen `w` is on, if it has one.
    static ScreenHeader* of(QWidget* w);

    // The title label on show now, and the back button on show (nullptr when none).
    QLabel* currentTitle() const;
    QPushButton* currentBack() const;
    // Shows the title and back button of the page on show; runs by itself as pages come and go.
    void follow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    struct Slot {
        QWidget* widget;
        QWidget* page;
    };
    void watch(QWidget* page);
    void balance();
    void placeTitle();
    QWidget* pick(const std::vector<Slot>& entries) const;
    QWidget* topPage() const;
    std::vector<QWidget*> pagesOnShow() const; // the top one first

    QWidget* m_left;
    QWidget* m_middle;
    QWidget* m_right;
    QHBoxLayout* m_rightRow;
    std::vector<Slot> m_titles;
    std::vector<Slot> m_backs;
    std::vector<Slot> m_actions;
    std::vector<QWidget*> m_pages;      // every page given
    std::vector<QWidget*> m_shownBacks; // page-less backs their controller wants shown
    bool m_following = false;
    bool m_placing = false;
};

} // namespace zuvo

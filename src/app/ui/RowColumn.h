#pragma once
// The rows of a long list, placed by hand in pages of a few rows.
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zuvo {

// The rows of a list, one under another, in pages of a few rows, placed by hand. Adding a row
// places that row and grows its page: nothing else in the list is laid out again, and Qt's
// work for a moved or shown widget stays with its page's few siblings. A row shown, hidden or
// removed re-places the rows once, on the loop's next turn. The list is as tall as its pages
// that show.
class RowColumn : public QWidget {
    Q_OBJECT
  public:
    // WhenFull: a page below the first shows once it is full, or when the list is done, so
    // rows added below the screen do not repaint the list one by one. WhenAsked: every page
    // waits hidden until showNextPage() (a list that shows only once it is complete, a few
    // pages a frame).
    enum class PagesShow { WhenFull, WhenAsked };
    RowColumn(QWidget* parent, int spacing, PagesShow pagesShow = PagesShow::WhenFull);
    // The widget a new row is created in; add() then places it.
    QWidget* nextPage();
    void add(QWidget* row);
    void finish();
    // Shows the first page still hidden; false once every page shows.
    bool showNextPage();
    bool allPagesShown() const { return m_pagesShown >= int(m_pages.size()); }
    void relayoutSoon();
    QSize sizeHint() const override { return {0, m_height}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    static constexpr int RowsPerPage = 16;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void relayout();
    void setHeight(int h);
    void showPage(QWidget* page);
    std::vector<QPointer<QWidget>> m_rows;  // in list order, page by page
    std::vector<QPointer<QWidget>> m_pages; // in list order
    int m_spacing;
    PagesShow m_pagesShow;
    int m_height = 0;
    QWidget* m_page = nullptr;
    int m_pageRows = 0;
    int m_pagesShown = 0; // WhenAsked: the pages from the top that showNextPage() showed
    bool m_relayoutPosted = false;
    bool m_adding = false;
};

} // namespace zuvo

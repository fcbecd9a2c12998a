#pragma once
// A scrolling list over many records that keeps only enough row widgets for what is visible:
// rows are reused for other records as the list scrolls, and `update(row, index)` fills a row
// whenever it is given a record.
#include <QAbstractScrollArea>
#include <QList>
#include <functional>

namespace zuvo {

class RecyclingList : public QAbstractScrollArea {
    Q_OBJECT
  public:
    using RowFactory = std::function<QWidget*(QWidget* parent)>;
    using RowUpdate = std::function<void(QWidget* row, int index)>;

    explicit RecyclingList(QWidget* parent = nullptr);

    // Rows come from `make`; `spacing` design units between rows; starts at position 0.
    void setUp(RowFactory make, RowUpdate update, int spacing = 5);
    void setCount(int count); // the number of records; keeps the position when it can
    int count() const { return m_count; }
    // Back to no records and position 0; the row widgets are destroyed.
    void reset();
    // Refills the rows on screen (after the records they show changed).
    void refresh();
    // Moves so that record `index` is at the top, animated over `seconds` of frames.
    void moveTo(int index, double seconds);
    void stopMovement();
    bool moving() const { return m_anim >= 0; }
    // The row widgets that exist now (a handful, however many records there are).
    QList<QWidget*> rows() const { return m_rows; }
    // The record shown by a row, -1 when the row is idle.
    int indexOf(const QWidget* row) const;
    int firstVisible() const;
    int rowPitch() const { return m_rowHeight + m_spacing; }

  protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;

  private:
    void layoutRows();
    void updateRange();
    RowFactory m_make;
    RowUpdate m_update;
    QList<QWidget*> m_rows;
    QList<int> m_shown; // record index per row
    int m_count = 0;
    int m_spacing = 5;
    int m_rowHeight = 0;
    int m_anim = -1;
};

} // namespace zuvo

/*
 * Declares the model that owns the grid table and stands between it and the views. Readers get the
 * table by const reference, and changes go through the setters, so the signals stay in step with
 * the data. Row arguments of the setters count fixed rows, while Qt indexes do not; gridRow
 * converts from the second to the first.
 */
#pragma once
// 表格数据给 QTableView 的模型。固定行不在模型里（由表头画出），模型第 0 行是表格的第一个非固定行。
// 关掉刷新时只改数据、不发通知，视图看到的行列数不变；再打开刷新时一次重置或整体刷新。
#include "platform/grid/gridtable.h"
#include <QAbstractTableModel>

namespace platform {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    const GridTable& table() const { return t_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // 视图看到的固定行数；表格行号 = 模型行号 + shownFixedRows()
    int shownFixedRows() const { return shownFixed_; }
    int gridRow(int modelRow) const { return modelRow + shownFixed_; }

    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // 改数据都经过这里，好发对应的通知
    void setText(int r, int c, const QString& s);
    void setValue(int r, int c, const QString& shown, qint64 raw);
    void addItem(const QString& tabbed, int index);
    void appendRow(QStringView text, std::span<const int> ends, std::span<const std::pair<int, qint64>> values);
    void removeItem(int index);
    void setRows(int n);
    void setCols(int n);
    void setFixedRows(int n);
    void setFixedCols(int n);
    void clear();
    void setColAlignment(int c, int code);
    // Only the stored width changes; no signal goes out.
    void setColWidth(int c, int twips) { t_.setColWidth(c, twips); }
    void setCellBackColor(int r, int c, const QColor& color);
    void setCellForeColor(int r, int c, const QColor& color);
    void setMergeCells(bool on);
    void setMergeRow(int r, bool on);
    void setMergeCol(int c, bool on);
    void sort(int row1, int row2, int col1, int col2, int code);
    void sortWith(int row1, int row2, const std::function<bool(int, int)>& less);

signals:
    void mergesChanged();                 // 合并要全部重算
    void cellMergeChanged(int r, int c);  // 只改了一格：只重算它所在的行与列里相连的一段

private:
    void cellChanged(int r, int c);
    void rangeChanged(int r1, int r2);     // 表格行 r1..r2 的全部列
    void resetShape();                     // 行列或固定行变了
    template <class Insert>
    void insertRow(int index, const Insert& insert);   // insert() 在 index 处加一行
    void publish();

    GridTable t_;
    bool redraw_ = true;
    // Set while redraw is off and cleared when it is switched back on; shapeDirty_ takes
    // precedence because a reset covers both.
    bool dataDirty_ = false, shapeDirty_ = false;
    // The counts last published to the view. They can differ from those of t_ while redraw is off,
    // so signals and index shifts use these.
    int shownRows_ = 0, shownCols_ = 0, shownFixed_ = 0;
};

} // namespace platform

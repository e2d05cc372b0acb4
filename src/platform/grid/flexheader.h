/*
 * Declares a horizontal header whose height, hit testing and painting follow the fixed rows of the
 * model it points to.
 */
#pragma once
// 表格的固定行：画在水平表头里，一行一条，合并的单元格跨列或跨行画成一块。
#include <QHeaderView>

namespace platform {

class FlexGridModel;

class FlexHeader : public QHeaderView {
    Q_OBJECT
public:
    FlexHeader(FlexGridModel* model, QWidget* parent);

    int lineHeight() const { return lineHeight_; }
    void setLineHeight(int px);
    int lineAt(int y) const;                 // 表头里 y 处是第几个固定行
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Must be non-null and stay alive while the header is measured or painted.
    FlexGridModel* model_;
    int lineHeight_ = 18;
};

} // namespace platform

#pragma once
// 日历 frmdate：日期框旁的日历图片按下时在图片下面弹出，选中的日期以长日期文字（如 2024年01月01日）
// 写进日期框。确定、双击日期写入并关掉；返回、Esc、或程序的另一个窗口成了活动窗口时关掉，不写。
// 日历打开在日期框里的日子（月份框为那个月的第一天）；框里不是日期时在今天。
#include <QDialog>
#include <QPoint>
#include <QPointer>

class QCalendarWidget;
class QPushButton;

class frmdate : public QDialog {
    Q_OBJECT
public:
    explicit frmdate(QWidget* parent = nullptr);

    QCalendarWidget* mvw;
    QPushButton* cmdok;
    QPushButton* cmdexit;

    void get_obj(QWidget* txt) { target_ = txt; }
    void take_date();                 // 选中的日期写进目标框，关掉
    void open_on(const QString& text);  // 选中框里的日子；读不成时今天

    // 日历图片的单击（调用窗口的约定）：焦点到日期框（离开的框不查对），载入，get_obj，放在图片下面，模态显示。
    // topOffset 为纵向偏移（缇，多数窗口 1500，几个查询窗口 600）；rightEdgeTest 为假时不管右边界；
    // bottomMargin 为超出下边时离下边的距离；frame 不空时图片的位置从 frame 算起（选项卡上的图片），否则从窗口算起
    static void popup(QWidget* img, QWidget* target, int topOffset = 1500, bool rightEdgeTest = true,
                      int bottomMargin = 100, const QWidget* frame = nullptr);

protected:
    void changeEvent(QEvent* e) override;

private:
    QPointer<QWidget> target_;
};

// 弹出的位置（缇）：调用窗口的 Left/Top 加图片的 Left/Top 加 100（纵向再加 topOffset）；
// 超出屏幕右边时左移到离右边 200，超出下边时上移到离下边 bottomMargin
QPoint frmdate_position(QPoint callerTwips, QPoint imgTwips, QSize popupTwips, QSize screenTwips, int topOffset,
                        bool rightEdgeTest, int bottomMargin = 100);

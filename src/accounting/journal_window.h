/*
 * Declares the common base of the journal windows. Its constructor is protected, so it is used
 * through derived windows, which supply the titles and the layout and call the protected helpers.
 */
#pragma once
// 两个现金银行日记帐窗口（汇总表、明细表）的底子：标题 lbmain、工号，起止日期框（今天）与日历图片，
// 刷新与打印按钮，表格 msf；改变大小时表格跟着窗口；打印把表格交给打印窗口，副标题为两个日期框的文字。
#include "platform/window/childwindow.h"
#include <QDate>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FlexGrid;
}

class JournalWindow : public platform::ChildWindow {
    Q_OBJECT
public:
    QLineEdit* txtsj1;
    QLineEdit* txtsj2;
    QToolButton* imgsj1;
    QToolButton* imgsj2;
    // The base creates this button but does not connect its click; that is left to the derived
    // window.
    QPushButton* cmdref;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;

    void cmdprn_Click();

protected:
    struct Layout {
        // The positions here are in twips and are converted when the controls are placed.
        int datesLeft;          // 日期一行的左边（缇）；一行占 6550 缇
        int cmdrefLeft, cmdprnLeft;
        int width;              // 窗口宽
    };
    JournalWindow(const QString& name, const QString& title, const QString& printTitle, const Layout& at,
                  QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;

    // 两个日期框的期间；有一个不是日期时提示“请先输入需汇总的时间段。”，无值；起始日期落在年结存删掉的
    // 日子里时说明原因（common/year_end.h），无值
    std::optional<std::pair<QDate, QDate>> period_or_refuse();
    // 表格头：texts 与 widths（缇）一列一个，firstRight 起的各列靠右
    void init_grid(const QStringList& texts, const QList<int>& widths, int firstRight);
    // 表格头之后放 lines，从 colouredFrom 行起的各格着合计色，当前格停在最后一格
    void fill_grid(const QList<QStringList>& lines, int colouredFrom);

private:
    // Heading passed to the print window; it is given separately from the window title, so the two
    // may differ.
    QString printTitle_;
};

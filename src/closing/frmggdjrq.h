#pragma once
// 更改单据日期：列出导入时落在已结帐月份的单据，选中的几行（单击、Ctrl 加减、Shift 连选）“更 改”为框里的
// 日期（键入或从日历选），“保存修改”把改过日期的行写进数据库（ggdjrq.h），列表可打印、导出。
// 从别的子窗口换回来时重新列出；表格随窗口变大变小。
#include "closing/ggdjrq.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class FlexGrid;
}

class frmggdjrq : public QWidget {
    Q_OBJECT
public:
    frmggdjrq();

    QLabel* lbmain;
    QLabel* txtdqgh;
    QComboBox* cmbdjlb;
    QLineEdit* txtsj;
    QToolButton* imgsj1;
    QPushButton* cmdok;
    QPushButton* cmdsave;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;

    void init_djlb();
    void init_ggdr_msf();
    void load_ggdrrq();
    void msf_Click(Qt::KeyboardModifiers keys);
    void cmdok_Click();
    void cmdsave_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void paint(int row, bool selected);
    std::vector<closing::GgdjrqRow> rows_;      // 列出的日志行，与表格的数据行一一对应
    std::vector<bool> selected_;
    std::vector<bool> changed_;
    int anchor_ = 0;
};

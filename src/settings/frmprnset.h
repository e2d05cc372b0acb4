/*
 * Declares the dialog in which a row's position in rows is the argument of select, run and runJob,
 * so that order decides which print job a button starts; the constructor fills the list once.
 */
#pragma once
// 打印设置：五种打印业务（批发单、进货单、转仓单、标价签、查询报表）的模板文件。
// 选中的文件名只在“保存”时写进 [打印格式文件表]；预览与修改格式先临时写进去，任务做完写回原来的名字。
// 只有一个实例，非模态。
#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QLabel;

class frmprnset : public QDialog {
    Q_OBJECT
public:
    frmprnset();

    struct Row {
        QString kind;
        QLineEdit* txtfn;
        QPushButton *cmdselect, *cmdpre, *cmdchg;
    };
    QLabel* lbmain;
    QList<Row> rows;             // 批发单、进货单、转仓单、标价签、查询报表
    QPushButton *cmdhelp, *cmdsave, *cmdclose;

    void cmdsave_Click();
    void select(int row);
    // 预览（edit 为假）或修改格式
    void run(int row, bool edit);

private:
    void runJob(int row, bool edit);
};

// 文件对话框选中的模板：程序文件夹里有这个名字的文件时给出名字，否则为空；取消时为空
QString select_prn_mb();

/*
 * Declares the help window: its widgets and page index are public, while link handling stays
 * internal.
 */
#pragma once
// 打印修改格式说明：五页文字与图片（导出为文件的方法、纸张大小的设置），上一页、下一页翻看。
// 打印格式设置窗口模态打开它。
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QWidget;

class frmprnset_readme : public QDialog {
    Q_OBJECT
public:
    explicit frmprnset_readme(QWidget* parent = nullptr);
    // Call it after each change of page; page must be 0 to 4, or no page is visible.
    void cmd_disp();                 // 显示第 page 页

    QPushButton* cmdup;
    QPushButton* cmdnext;
    QPushButton* cmdclose;
    QLabel* imgwww;
    QLabel* lbdown_prnhelp;
    QList<QWidget*> pic;             // 五页
    int page = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString videoAddress() const;
};

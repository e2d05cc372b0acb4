/*
 * Declares two list dialogs that share no base of their own but follow the same pattern: an init
 * method lays out the grid and a load method fills it from a cached list.
 */
#pragma once
// 仓库信息与货架号信息：只读的列表窗口（表由前台导入写），表格可打印、导出。
// 表格在载入时由缓存列表填好，开着时不刷新。
#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmckxx : public QDialog {
    Q_OBJECT
public:
    frmckxx();

    QLabel* lbmain;
    QLabel* txtdqgh;
    platform::FlexGrid* msfck;
    QPushButton* cmdckprn;
    QPushButton* cmdclose;

    void init_msfck();
    void load_msfck();
};

class frmhjhxx : public QDialog {
    Q_OBJECT
public:
    frmhjhxx();

    QLabel* lbmain;
    QLabel* txtdqgh;
    platform::FlexGrid* msfhjh;
    QPushButton* cmdhjhprn;

    void init_msfhjh();
    void load_msfhjh();
};

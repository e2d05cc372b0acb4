#pragma once
// 库存单据窗口读单据各行：单据表的行按 [id]，带商品的名称、规格型号（没有 [商品信息] 行时 [有商品] 为空）
// 与 [商品数量] 的单位1（没有时为空）。
#include "platform/dao/dao.h"

class QLabel;
class QPushButton;
namespace platform {
class ChildWindow;
}

dao::Recordset open_doc_lines(dao::Database& db, const QString& table, qint64 djbh);
// 行的商品不在 [商品信息] 里：提示“不能找到商品：…的信息！”，返回真（载入就此停止）
bool doc_line_goods_missing(const dao::Recordset& rs);

// 单据窗口的上部：窗口大小、标题 lbmain、工号标签、“&P打印、导出为文件”与“&C关 闭”（关闭前让事件跑一跑；
// escCloses 时 Esc 也关闭）
struct DocTop {
    QLabel* lbmain;
    QPushButton* cmdprn;
    QPushButton* cmdclose;
};
DocTop build_doc_top(platform::ChildWindow* w, const QString& title, int titleWidth, bool escCloses);

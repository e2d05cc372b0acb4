/*
 * Declares how a copy is named and how grid lines are copied, with column numbers passed in so
 * that different grid layouts can share it.
 */
#pragma once
// 复制商品/单据到文件：把窗口表格里的各行（格里的值：折算后的数量、单价）交给 copy_spdj；
// 复制书籍信息类型为“远程”时问过再上传。批发单与进货单各用自己的列与名字前缀。
#include <QString>

namespace platform {
class FlexGrid;
}

struct DocCopyColumns {
    int code, q1, q2, q3, price;
};

// 名字：前缀、往来单位流水号与当日流水号的数值（不带前导零），如 xs_12_3
QString doc_copy_name(const QString& prefix, const QString& partnerSerial, const QString& dailySerial);
void copy_doc_lines(const platform::FlexGrid* msf, const DocCopyColumns& cols, const QString& name);
